// Slot table buttons: the bet ladder and its ceiling, spending the credit,
// presses outside their states, auto-play, pay table, sound and quit.
#include <algorithm>

#include "TableFixture.h"
#include "platform/NumberFormat.h"
#include "platform/PlayerPrefs.h"
#include "slot_core/GameNames.h"

namespace table_test {
namespace {

// Counts the button sounds since the log began, so tests compare the number before and after a
// press instead of expecting a fixed value.
int Clicks() {
    const auto& log = AudioSystem::PlayLog();
    return static_cast<int>(std::count(log.begin(), log.end(), "play button"));
}

class TableControlsTest : public TableTest {};

// Five presses double the bet from 80 to 2560; the sixth and seventh leave it there but still
// sound.
TEST_F(TableControlsTest, BetUpDoublesTo2560AndHoldsThereStillClicking) {
    Open();
    const int expected[] = {160, 320, 640, 1280, 2560, 2560, 2560};
    for (int i = 0; i < 7; ++i) {
        const int before = Clicks();
        ASSERT_TRUE(h.Press("BTN_BetAdd"));
        EXPECT_EQ(Vorn_Data::TotalBet, expected[i]) << "press " << i + 1;
        EXPECT_EQ(Label("Txt_TotalBet"), NumberFormat::Grouped(expected[i]));
        EXPECT_EQ(Clicks(), before + 1) << "every press clicks, press " << i + 1;
    }
    // Halving mirrors the way up: five presses go from 2560 to 80, the lowest bet, and the sixth
    // holds there.
    const int down[] = {1280, 640, 320, 160, 80, 80};
    for (int i = 0; i < 6; ++i) {
        const int before = Clicks();
        ASSERT_TRUE(h.Press("BTN_BetSub"));
        EXPECT_EQ(Vorn_Data::TotalBet, down[i]);
        EXPECT_EQ(Clicks(), before + 1);
    }
}

TEST_F(TableControlsTest, CeilingRisesAboveOneMillionAndOneHundredMillionAndNeverDrops) {
    struct Case {
        int64_t credit;
        int32_t ceiling;
    };
    // Both limits are strict. A credit of exactly 1000000 keeps 2560 and one coin more gives
    // 10240; exactly 100000000 keeps 10240 and one coin more gives 40960.
    const Case cases[] = {
        {999999, 2560}, {1000000, 2560}, {1000001, 10240}, {100000000, 10240}, {100000001, 40960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("credit " + std::to_string(c.credit));
        Relaunch();
        Open();
        Vorn_Data::MyCoins = c.credit;  // after opening, so only the buttons apply the rule
        ASSERT_EQ(Vorn_Data::BetMax, 2560);
        ASSERT_TRUE(h.Press("BTN_BetMax"));
        EXPECT_EQ(Vorn_Data::BetMax, c.ceiling);
        EXPECT_EQ(Vorn_Data::TotalBet, c.ceiling);
        // Bet-up applies the same rule.
        Vorn_Data::BetMax = 2560;
        // Bet and ceiling both go back to 2560, so a raised ceiling afterwards can come only from
        // the bet-up button and not from the press of BTN_BetMax before.
        Vorn_Data::TotalBet = 2560;
        ASSERT_TRUE(h.Press("BTN_BetAdd"));
        EXPECT_EQ(Vorn_Data::BetMax, c.ceiling);
        // Bet-up raises the ceiling first and then doubles once, so the bet becomes 5120 and does
        // not jump to the new ceiling. With the ceiling still at 2560 the bet holds.
        EXPECT_EQ(Vorn_Data::TotalBet, c.ceiling == 2560 ? 2560 : 5120);
        // A falling credit keeps the ceiling.
        Vorn_Data::MyCoins = 500;
        // 500 would earn only the lowest ceiling, yet the one already reached stays. The rule may
        // raise BetMax but not lower it.
        ASSERT_TRUE(h.Press("BTN_BetMax"));
        EXPECT_EQ(Vorn_Data::BetMax, c.ceiling);
    }
}

TEST_F(TableControlsTest, CeilingAtCreationFollowsTheSharedCredit) {
    struct Case {
        int64_t shared;
        int32_t ceiling;
    };
    for (const Case c : {Case{1000000, 2560}, Case{1000001, 10240}, Case{100000001, 40960}}) {
        Relaunch();
        // Set before the table opens, because the table takes its credit and works out its first
        // ceiling from the shared one when it is created.
        GsData::MyCoins = c.shared;
        // The second argument keeps the first frame from running, so the ceiling is seen as
        // creation left it.
        Open(kTable, false);
        EXPECT_EQ(Vorn_Data::BetMax, c.ceiling) << "shared credit " << c.shared << ", before the first frame";
        EXPECT_EQ(Vorn_Data::MyCoins, c.shared);
    }
}

// The bet buttons do not look at the credit: with 500 coins the bet still goes to 2560. Only the
// spin compares the two, and a refusal leaves credit, stored credit and state as they were.
TEST_F(TableControlsTest, BetAboveCreditIsRefusedOnlyWhenSpinning) {
    for (const bool videoLoaded : {false, true}) {
        SCOPED_TRACE(videoLoaded ? "network A video loaded" : "no video");
        Relaunch();
        GsData::MyCoins = 500;
        Open();
        Ads::Ads_mode = "Coins";
        if (videoLoaded) AdNetAInfo::IsVideoLoaded = "Yes";
        ASSERT_TRUE(h.Press("BTN_BetMax"));
        EXPECT_EQ(Vorn_Data::TotalBet, 2560);
        const std::string storedBefore = StoredCredit();
        ASSERT_TRUE(h.Press("BTN_Spin"));
        h.Frames(3);
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play);
        EXPECT_EQ(Vorn_Data::MyCoins, 500);
        EXPECT_EQ(StoredCredit(), storedBefore);
        // The refusal itself asks for the video, turning "Yes" into "Show". Without one the flag
        // stays empty and the message box opens instead, so exactly one of the two answers is
        // given.
        EXPECT_EQ(AdNetAInfo::IsVideoLoaded, videoLoaded ? "Show" : "");
        EXPECT_EQ(Ads::Ads_mode, "Coins") << "the refused spin writes no purpose";
        // With no video to offer, the refusal is explained (the texts are
        // checked with the refused spin's own test) and OK closes it.
        EXPECT_EQ(Shown(h.Find("MsgTip")), !videoLoaded);
        if (!videoLoaded) {
            ASSERT_TRUE(h.Press("Btn_OK"));
        }
        // Lowering the bet lets it spin.
        for (int i = 0; i < 3; ++i) ASSERT_TRUE(h.Press("BTN_BetSub"));
        // Three steps down go 2560, 1280, 640, 320, the first bet that 500 coins cover. The spin
        // then leaves 500 - 320 = 180.
        EXPECT_EQ(Vorn_Data::TotalBet, 320);
        ASSERT_TRUE(Spin(kLosing));
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Roll);
        EXPECT_EQ(Vorn_Data::MyCoins, 180);
    }
}

TEST_F(TableControlsTest, CreditEqualToTheBetSpinsDownToZeroAndStoresIt) {
    // 80 is also the lowest bet, so the spin takes the whole credit. A check that refused a credit
    // equal to the bet would fail here.
    GsData::MyCoins = 80;
    Open();
    ASSERT_TRUE(Spin(kLosing));
    EXPECT_EQ(Vorn_Data::MyCoins, 0);
    EXPECT_EQ(SavedCredit(), "0");
    EXPECT_EQ(Label("Txt_Credit"), "00");
    EXPECT_EQ(Label("Txt_GameTip"), "祝你好運！");
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Roll);
    EXPECT_FALSE(Shown(h.Find("BTN_Spin")));
    EXPECT_TRUE(Shown(h.Find("BTN_Stop")));
    EXPECT_TRUE(table->BTN_Stop->interactable);
    EXPECT_EQ(AudioSystem::PlayLog().back(), "play reel_spin loop");
    // The next spin is refused.
    ASSERT_TRUE(RunTo(TableFlow::Play));
    // The button can be pressed again, so Press succeeds; it is the spin that is refused, with 0
    // coins against a bet of 80.
    EXPECT_TRUE(h.Press("BTN_Spin"));
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play);
}

// Every handler that is bound to particular states, called in states where
// it must do nothing: no bet change, no click, no spin, no flow change.
TEST_F(TableControlsTest, PressesOutsideTheirStatesDoNothing) {
    // Pairs a handler with the states in which it must do nothing. The handlers are called
    // directly, so a disabled or hidden button cannot hide a missing state check in the handler
    // itself.
    struct Handler {
        const char* name;
        void (Cs_PlayTamsel::*fn)();
        std::vector<TableFlow::Name> ignoredIn;
    };
    // Shared by the handlers that act only while the table waits for a spin; Play itself is left
    // out.
    const std::vector<TableFlow::Name> notPlay = {TableFlow::Init,        TableFlow::Roll,    TableFlow::ShowWin,
                                                  TableFlow::WaitCompare, TableFlow::AddCoin, TableFlow::Ads_cnt,
                                                  TableFlow::GoLobby01,   TableFlow::ExitGame};
    // Stop is not listed for Roll, nor compare and take for WaitCompare, because those are the
    // states in which they have work to do.
    const Handler handlers[] = {
        {"spin", &Cs_PlayTamsel::Fun_BTN_Spin, notPlay},
        {"bet max", &Cs_PlayTamsel::Fun_BTN_BetMax, notPlay},
        {"bet up", &Cs_PlayTamsel::Fun_BTN_BetAdd, notPlay},
        {"bet down", &Cs_PlayTamsel::Fun_BTN_BetSub, notPlay},
        {"quit", &Cs_PlayTamsel::Fun_Btn_GameQuit, notPlay},
        {"stop",
         &Cs_PlayTamsel::Fun_BTN_Stop,
         {TableFlow::Play, TableFlow::ShowWin, TableFlow::WaitCompare, TableFlow::AddCoin}},
        {"compare",
         &Cs_PlayTamsel::Fun_BTN_Compare,
         {TableFlow::Play, TableFlow::Roll, TableFlow::ShowWin, TableFlow::AddCoin, TableFlow::Init}},
        {"take",
         &Cs_PlayTamsel::Fun_BTN_AddScore,
         {TableFlow::Play, TableFlow::Roll, TableFlow::ShowWin, TableFlow::AddCoin, TableFlow::Init}},
    };
    Cs_PlayTamsel* const t = Open();
    // 320 lies between the lowest bet 80 and the ceiling 2560, so up, down and max would each
    // change it. At either end a wrongly accepted press could go unnoticed.
    Vorn_Data::TotalBet = 320;
    for (const Handler& hd : handlers) {
        for (TableFlow::Name state : hd.ignoredIn) {
            // The state is written straight into the flow and no frame runs before the checks, so
            // any difference comes from the handler and not from the flow moving on.
            Cs_PlayTamsel::Play_Pa = state;
            const int clicks = Clicks();
            const int64_t credit = Vorn_Data::MyCoins;
            // The first reel's counter shows whether a handler touched the reels even when state
            // and credit stay the same.
            const auto cnt0 = t->Cs_Roll[0]->Roll_Cnt;
            (t->*hd.fn)();
            EXPECT_EQ(Cs_PlayTamsel::Play_Pa, state) << hd.name << " in " << state;
            EXPECT_EQ(Vorn_Data::TotalBet, 320) << hd.name << " in " << state;
            EXPECT_EQ(Vorn_Data::MyCoins, credit) << hd.name << " in " << state;
            EXPECT_EQ(Clicks(), clicks) << hd.name << " in " << state;
            EXPECT_EQ(table->Cs_Roll[0]->Roll_Cnt, cnt0) << hd.name << " in " << state;
            EXPECT_FALSE(Shown(table->MsgTip)) << hd.name << " in " << state;
            EXPECT_EQ(table->CompareUI, nullptr) << hd.name << " in " << state;
        }
    }
}

TEST_F(TableControlsTest, AutoPlaySpinsAtOnceInPlayAndShowsItsIndicator) {
    Open();
    EXPECT_FALSE(Shown(table->Img_IsAuto->gameObject()));
    // The window has to be scripted before the press, since switching auto-play on in Play starts
    // the spin within that same press.
    ScriptWindow(kLosing);
    ASSERT_TRUE(h.Press("BTN_AutoPlay"));
    EXPECT_TRUE(table->IsAutoPlay);
    EXPECT_TRUE(Shown(table->Img_IsAuto->gameObject()));
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Roll) << "switched on in PA_Play it spins at once";
    // Switched off while spinning, it only toggles.
    ASSERT_TRUE(h.Press("BTN_AutoPlay"));
    EXPECT_FALSE(table->IsAutoPlay);
    EXPECT_FALSE(Shown(table->Img_IsAuto->gameObject()));
    ASSERT_TRUE(RunTo(TableFlow::Play));
    // Waits long enough for a run that was still on to start its next spin; the state must remain
    // Play.
    h.Frames(200);
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play) << "without auto-play the table waits for the spin button";
}

TEST_F(TableControlsTest, AutoPlayStopsWhenTheCreditNoLongerCoversTheBet) {
    // 100 coins cover one bet of 80. The 20 left do not cover a second, which is what has to end
    // the run.
    GsData::MyCoins = 100;
    Open();
    ScriptWindow(kLosing);
    ASSERT_TRUE(h.Press("BTN_AutoPlay"));
    ASSERT_TRUE(RunTo(TableFlow::Play));
    EXPECT_EQ(Vorn_Data::MyCoins, 20);
    // A rewarded video loads meanwhile: auto-play must not launch it.
    AdNetAInfo::IsVideoLoaded = "Yes";
    h.Frames(120);
    EXPECT_FALSE(table->IsAutoPlay);
    EXPECT_FALSE(Shown(table->Img_IsAuto->gameObject()));
    EXPECT_EQ(Label("Txt_GameTip"), "自動停止：金幣不足以下注") << "the player is told why it stopped";
    EXPECT_EQ(AdNetAInfo::IsVideoLoaded, "Yes");
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play);
    // The player's own press still asks for it.
    ASSERT_TRUE(h.Press("BTN_Spin"));
    EXPECT_EQ(AdNetAInfo::IsVideoLoaded, "Show");
}

TEST_F(TableControlsTest, AutoPlayHoldsWhileTheSettingsOrHistoryPanelCoversTheTable) {
    for (const char* open : {"BTN_Settings", "BTN_History"}) {
        SCOPED_TRACE(open);
        Relaunch();
        Open();
        ScriptWindow(kLosing);
        ASSERT_TRUE(h.Press("BTN_AutoPlay"));
        ASSERT_TRUE(RunTo(TableFlow::Play));
        const int64_t credit = Vorn_Data::MyCoins;
        ASSERT_TRUE(h.Press(open));
        // Holding differs from stopping: over these frames no bet is taken, yet IsAutoPlay stays
        // on, so closing the panel is enough to go on without a new press of BTN_AutoPlay.
        h.Frames(600);
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play) << "no spin behind the panel";
        EXPECT_EQ(Vorn_Data::MyCoins, credit);
        EXPECT_TRUE(table->IsAutoPlay) << "held, not stopped";
        ASSERT_TRUE(h.Press("Btn_Close"));
        // Scripts the outcome of the next spin before the flow can start it, now that the panel no
        // longer holds it back.
        ScriptWindow(kLosing);
        EXPECT_TRUE(RunTo(TableFlow::Roll)) << "the run goes on once the panel is closed";
    }
}

TEST_F(TableControlsTest, PayTableTogglesWithItsButtonOrCloseAndLeavesTheDeckReachable) {
    Open();
    GameObject* pay = table->PayTableUI->gameObject();
    EXPECT_FALSE(Shown(pay));
    const int clicks = Clicks();
    ASSERT_TRUE(h.Press("BTN_PayTable"));
    EXPECT_TRUE(Shown(pay));
    EXPECT_EQ(Clicks(), clicks + 1);
    EXPECT_TRUE(h.Press("BTN_BetAdd")) << "the control deck stays reachable";
    EXPECT_FALSE(UIInput::IsReachable(UIInput::FindButton("BTN_Compare")));
    ASSERT_TRUE(h.Press("BTN_PayTable"));
    EXPECT_FALSE(Shown(pay));
    // Opened a second time to try the other way out. Btn_Close must also clear IsPayTableUI, or
    // the flag would disagree with the hidden panel.
    ASSERT_TRUE(h.Press("BTN_PayTable"));
    ASSERT_TRUE(h.Press("Btn_Close"));
    EXPECT_FALSE(Shown(pay));
    EXPECT_FALSE(table->IsPayTableUI);
}

TEST_F(TableControlsTest, SoundButtonPausesAllAudioAndTheNextTableKeepsThePause) {
    Open();
    Image* face = table->MyBTN_SoundOff->gameObject()->GetComponent<Image>();
    ASSERT_NE(face, nullptr);
    // Sound_Tx[0] is the face for sound on and Sound_Tx[1] the one for sound off.
    EXPECT_EQ(face->sprite, table->Sound_Tx[0]);
    ASSERT_TRUE(h.Press("MyBTN_SoundOff"));
    EXPECT_TRUE(Vorn_Data::IsSoundOff);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(face->sprite, table->Sound_Tx[1]);
    // The button can draw a sprite other than the image's own, so the drawn one is checked as well
    // as the image.
    EXPECT_EQ(table->MyBTN_SoundOff->CurrentSprite(face->sprite), table->Sound_Tx[1]) << "the drawn face follows";

    // Leave and open a new table: still paused, the template's face shown.
    Object::Destroy(root);
    h.Frame();
    Open();
    EXPECT_TRUE(AudioListener::pause());
    // The old pointer belonged to the destroyed table, so the face must be fetched again from the
    // new one.
    face = table->MyBTN_SoundOff->gameObject()->GetComponent<Image>();
    EXPECT_EQ(face->sprite, table->Sound_Tx[0]);
    // The press goes by the kept IsSoundOff and not by the face on show: the flag is still on, so
    // this press ends the pause.
    ASSERT_TRUE(h.Press("MyBTN_SoundOff"));
    EXPECT_FALSE(Vorn_Data::IsSoundOff);
    EXPECT_FALSE(AudioListener::pause());
    EXPECT_EQ(face->sprite, table->Sound_Tx[0]);
}

TEST_F(TableControlsTest, QuitInPlayHandsTheCreditOverAndAsksInBothLanguages) {
    struct Case {
        const char* path;
        int lang;
        const char* question;
        const char* no;
        const char* yes;
    };
    const Case cases[] = {
        {kTable, 0, "是否返回選單？", "否", "是"},
        {kTableEn, 1, "Back To Menu?", "No", "Yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Relaunch();
        GsData::LanguageMode = c.lang;
        GsData::MyCoins = 7000;
        Open(c.path);
        // Differs from the shared 7000, so the handover can be seen: the shared and the saved
        // credit must both become 12345 with the press, before the question is answered.
        Vorn_Data::MyCoins = 12345;
        ASSERT_TRUE(h.Press("BTN_GameQuit"));
        EXPECT_EQ(GsData::MyCoins, 12345);
        EXPECT_EQ(SavedCredit(), "12345");
        ASSERT_TRUE(Shown(table->MsgTip));
        EXPECT_EQ(table->Js_Tip->Tx_Note->text, c.question);
        EXPECT_EQ(table->Js_Tip->Tx_NO->text, c.no);
        EXPECT_EQ(table->Js_Tip->Tx_GO->text, c.yes);
        EXPECT_FALSE(Shown(table->Js_Tip->Btn_OK));
        EXPECT_EQ(table->Js_Tip->Go_Mode, "GoLobby");
        // The box covers the table.
        EXPECT_FALSE(h.Press("BTN_Spin"));
        // No only closes the box and leaves the state at Play, so the question can be asked again.
        // Yes is what moves the flow to GoLobby.
        ASSERT_TRUE(h.Press("Btn_NO"));
        EXPECT_FALSE(Shown(table->MsgTip));
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play);
        ASSERT_TRUE(h.Press("BTN_GameQuit"));
        ASSERT_TRUE(h.Press("Btn_GO"));
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::GoLobby);
    }
}

// Leaving is possible only while the table waits for a spin, so a spin, a
// win or a count-up in progress can never be cut off by the way out.
TEST_F(TableControlsTest, QuitIsRefusedWhileAnythingIsPending) {
    Open();
    EXPECT_TRUE(table->BTN_GameQuit->interactable);
    ASSERT_TRUE(Spin(kTopLychees, 50));
    // Taken after the bet. The shared credit must keep this value through each pending state,
    // since the handover belongs to an accepted press of quit.
    const int64_t shared = GsData::MyCoins;
    // Pending states, reached in turn; in each the button looks disabled and
    // even a direct call of its handler asks nothing and hands nothing over.
    auto refused = [&](const char* what) {
        // Three layers are checked in turn: the button looks disabled, a press does not get
        // through, and the handler called directly refuses by itself.
        EXPECT_FALSE(table->BTN_GameQuit->interactable) << what;
        EXPECT_FALSE(h.Press("BTN_GameQuit")) << what;
        table->Fun_Btn_GameQuit();
        EXPECT_FALSE(Shown(table->MsgTip)) << what;
        EXPECT_EQ(GsData::MyCoins, shared) << what;
    };
    h.Frame();
    refused("reels spinning");
    ASSERT_TRUE(RunTo(TableFlow::ShowWin));
    refused("a win on show");
    ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
    refused("a win waiting");
    ASSERT_TRUE(h.Press("BTN_AddSCore"));
    h.Frame();
    ASSERT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::AddCoin);
    refused("a win counting in");
    ASSERT_TRUE(RunTo(TableFlow::Play));
    // One more frame after reaching Play lets the table update the button, which was disabled
    // throughout the spin.
    h.Frame();
    EXPECT_TRUE(table->BTN_GameQuit->interactable);
    ASSERT_TRUE(h.Press("BTN_GameQuit"));
    EXPECT_TRUE(Shown(table->MsgTip));
    // Quit now hands over the settled credit: 10000 less the bet of 80 plus the win of 100 is
    // 10020.
    EXPECT_EQ(GsData::MyCoins, 10000 - 80 + 100);
}

TEST_F(TableControlsTest, AutoPlayWaitsWhileTheQuitQuestionIsOpen) {
    Open();
    ScriptWindow(kLosing);
    ASSERT_TRUE(h.Press("BTN_AutoPlay"));
    ASSERT_TRUE(RunTo(TableFlow::Play));
    ASSERT_TRUE(h.Press("BTN_GameQuit"));
    h.Frames(300);
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play) << "no spin under an open question";
    // The press of quit made both credits equal. A spin under the question would take its bet from
    // the table's credit alone and break the match.
    EXPECT_EQ(Vorn_Data::MyCoins, GsData::MyCoins);
    ASSERT_TRUE(h.Press("Btn_NO"));
    // Auto-play was only held, so after No the next spin starts by itself, with no further press.
    ASSERT_TRUE(RunTo(TableFlow::Roll, 200));
}

}  // namespace
}  // namespace table_test
