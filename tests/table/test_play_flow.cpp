// The slot table's play flow driven as a player would: the spins-until-reward
// counter, win routing (compare offer, straight count-in, banners, double
// coins), auto-play delays, rewarded-ad payouts, the compare hand-back, the
// two kinds of exit and the bounded waits for ads that never end.
#include <algorithm>

#include "TableFixture.h"
#include "ads/AdNetAController.h"
#include "ads/AdNetBAgent.h"
#include "content/CompareTemplate.h"
#include "platform/NumberFormat.h"
#include "platform/PlayerPrefs.h"
#include "platform/Tween.h"
#include "platform/adsdk/AdSdkHost.h"
#include "slot_core/GameNames.h"

namespace table_test {
namespace {

// Plays the slot table frame by frame and compares the flow state, the credit, the saved values
// and the labels with what a player should get. A test sets the statics and stored values, calls
// Open(), scripts a window through Spin() or ScriptWindow(), then moves on with RunTo(), frames
// and button presses. Ad outcomes are mostly imitated by writing the flags a network would write;
// the last test runs the simulated networks instead. Flags and flow state are static and outlive a
// table, so the case loops call Relaunch() first.
bool Played(const std::string& line) {
    const auto& log = AudioSystem::PlayLog();
    return std::find(log.begin(), log.end(), line) != log.end();
}

class PlayFlowTest : public TableTest {
protected:
    void TearDown() override {
        // The ad host is static, and the last test configures it and attaches it to the engine;
        // without this reset its settings would outlive that test.
        AdSdkHost::Reset();
        TableTest::TearDown();
    }

    // A network B agent whose interstitial reads as ready. Nothing advances
    // its SDK, so a show reports nothing unless the test writes the outcome.
    AdNetBAgent* FakeNetB(bool interstitial, bool rewarded) {
        GameObject* obj = Engine::Instance().CreateObject("AdsRoot");
        auto* agent = obj->AddComponent<AdNetBAgent>();
        // Both flags are set by hand, so one kind of ad can be ready without the other.
        agent->I_IsReady = interstitial;
        agent->R_IsReady = rewarded;
        Ads::MyAdNetB = agent;
        return agent;
    }

    // Time spent in the current state until it changes; -1 when it never does.
    float TimeInState(int maxFrames = 2000) {
        // Measures simulated time, which moves in whole frames. A wait therefore ends slightly
        // after its limit, and callers accept a result between the limit and the limit plus a
        // small margin, mostly two frames.
        const TableFlow::Name from = Cs_PlayTamsel::Play_Pa;
        const float t0 = Time::time();
        for (int i = 0; i < maxFrames; ++i) {
            h.Frame();
            if (Cs_PlayTamsel::Play_Pa != from) return Time::time() - t0;
        }
        // A negative result fails the callers' lower bounds, so a state that is never left cannot
        // pass as a short wait.
        return -1;
    }

    GameObject* Lobby() const { return h.Find("MyLobby"); }
};

// --- Spins-until-reward counter ------------------------------------------------

TEST_F(PlayFlowTest, StoredCounterOfOnePaysInTheFirstFrameThenReloads) {
    // Opening the table takes one off the counter. A stored 1 becomes 0, which pays 5000 on top of
    // the default 10000 and reloads the counter to 2.
    h.store().SetInt("Ads_cnt", 1);
    Open();
    EXPECT_EQ(Vorn_Data::MyCoins, 15000) << "paid before any spin";
    EXPECT_EQ(SavedCredit(), "15000");
    EXPECT_EQ(Label("Txt_Credit"), "15,000");
    // Credit and counter have to be committed together: if the credit were saved alone and the
    // process ended there, the next launch would find the old 1 and pay again.
    EXPECT_EQ(std::get<int>(h.store().Saved().at("Ads_cnt")), 2) << "reloaded in the commit that paid";
    EXPECT_EQ(Label("Txt_AdsCnt"), "免費金幣送出！");
    EXPECT_TRUE(Shown(table->WaitUI));
    EXPECT_TRUE(h.LogContains("PA_Init-->PA_Ads_cnt02"));
    EXPECT_FALSE(h.Press("BTN_Spin")) << "the wait overlay covers the table";
    // No interstitial anywhere: after 2 s play goes on without a message.
    const float waited = TimeInState();
    // The two bounds pin the wait to 2 s, give or take the frames in which it starts and ends.
    EXPECT_GT(waited, 2.0f);
    EXPECT_LT(waited, 2.0f + 2 * Harness::kDefaultDt);
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play);
    EXPECT_FALSE(Shown(table->WaitUI));
    EXPECT_FALSE(Shown(table->MsgTip));
    EXPECT_EQ(h.store().GetInt("Ads_cnt"), 2);
    EXPECT_EQ(h.store().Saved().count("Ads_cnt"), 1u);
    // The meter shows the reloaded counter, not the 0 that paid.
    EXPECT_EQ(Label("Txt_AdsCnt"), "再轉 2 次送金幣");
}

TEST_F(PlayFlowTest, DefaultReloadPaysAtTheSecondOpeningAndLeavingDuringTheWaitDoesNotPayAgain) {
    // An empty store has no counter, so the reload value 2 applies. The first opening lowers it to
    // 1 and the second to 0, which pays without a spin.
    h.UseStore(std::make_shared<MemoryPreferenceStore>());
    Open();
    EXPECT_EQ(Vorn_Data::MyCoins, 10000);
    EXPECT_EQ(h.store().GetInt("Ads_cnt"), 1);
    Object::Destroy(root);
    h.Frame();
    // Destroying the table directly skips the exit to the lobby, which would have handed the
    // credit over, so the test does it by hand.
    GsData::MyCoins = Vorn_Data::MyCoins;

    const int saves = h.store().SaveCount();
    Open();
    EXPECT_EQ(Vorn_Data::MyCoins, 15000) << "second opening, no spin in between";
    EXPECT_EQ(h.store().SaveCount(), saves + 1) << "the bonus and the reloaded counter in one commit";
    EXPECT_EQ(SavedCredit(), "15000");
    EXPECT_EQ(std::get<int>(h.store().Saved().at("Ads_cnt")), 2);
    h.Frames(30);  // 0.5 s into the 2 s wait
    ASSERT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Ads_cnt02);
    // The program ends here (the table cannot be quit during the wait).
    Object::Destroy(root);
    h.Frame();
    // Takes the credit from the saved text, as a new process would, and not from the statics left
    // in memory.
    GsData::MyCoins = std::stoll(SavedCredit());

    // The third opening finds the saved 2 and lowers it to 1, so nothing is due and the table goes
    // to Play.
    Open();
    EXPECT_EQ(Vorn_Data::MyCoins, 15000) << "the bonus was paid once";
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play);
}

TEST_F(PlayFlowTest, CounterRewardWithAnInterstitialWaitsForItsEndThenShowsTheMessage) {
    struct Case {
        const char* path;
        int lang;
        const char* text;
        const char* ok;
    };
    const Case cases[] = {
        {kTable, 0, "旋轉 2 次完成！\n\n+ 5,000", "確定"},
        {kTableEn, 1, "Spin 2 Complete!\n\n+ 5,000", "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Relaunch();
        GsData::LanguageMode = c.lang;
        h.store().SetInt("Ads_cnt", 1);
        AdNetAInfo::IsAdInterstitial = "Yes";  // only network A has one
        Open(c.path);
        ASSERT_TRUE(RunTo(TableFlow::WaitAD));
        // The table turns "Yes" into "Show" to request the ad. No controller runs in this test to
        // take the request, so the end of the ad is written by hand below.
        EXPECT_EQ(AdNetAInfo::IsAdInterstitial, "Show");
        EXPECT_EQ(table->Ads_mode, 0) << "the bit moves only when both networks are ready";
        h.Frames(10);
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::WaitAD);
        AdNetAInfo::IsAdInterstitial_Close = "Closed";
        h.Frame();
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Ads_cnt);
        ASSERT_TRUE(Shown(table->MsgTip));
        EXPECT_EQ(table->Js_Tip->Tx_Note->text, c.text);
        EXPECT_EQ(table->Js_Tip->Tx_OK->text, c.ok);
        EXPECT_FALSE(Shown(table->Js_Tip->Btn_GO));
        EXPECT_FALSE(Shown(table->Js_Tip->Btn_NO));
        EXPECT_EQ(Label("Txt_Credit"), "15,000");
        EXPECT_EQ(AdNetAInfo::IsAdInterstitial_Close, "Closed") << "read, not cleared";
        h.Frames(100);
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Ads_cnt) << "waits for the button";
        // Calls the handler directly, past the box that covers the button, to check that the
        // handler itself refuses to spin in this state.
        table->Fun_BTN_Spin();
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Ads_cnt);
        ASSERT_TRUE(h.Press("Btn_OK"));
        h.Frame();
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play);
        const auto flow = h.FlowLines();
        // Reading the last two entries needs at least two flow lines; the state changes asserted
        // above have supplied them.
        const std::vector<std::string> tail(flow.end() - 2, flow.end());
        const std::vector<std::string> expected = {"PA_Ads_cnt-->Pa_Ads_cnt01", "Pa_Ads_cnt01-->PA_Play"};
        EXPECT_EQ(tail, expected);
    }
}

TEST_F(PlayFlowTest, InterstitialThatNeverReportsItsEndReleasesTheTableAfterTheBound) {
    h.store().SetInt("Ads_cnt", 1);
    AdNetAInfo::IsAdInterstitial = "Yes";
    Open();
    ASSERT_TRUE(RunTo(TableFlow::WaitAD));
    // Nothing ever reports the end (no controller takes the request).
    const float waited = TimeInState(1000);
    // The 1000 frames allowed are about 16.7 s at 60 frames a second. They have to outlast
    // kAdWaitLimit, or TimeInState would return -1 and this check would fail.
    EXPECT_GT(waited, Cs_PlayTamsel::kAdWaitLimit);
    EXPECT_LT(waited, Cs_PlayTamsel::kAdWaitLimit + 0.1f);
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Ads_cnt);
    EXPECT_TRUE(Shown(table->MsgTip));
    ASSERT_TRUE(h.Press("Btn_OK"));
    h.Frame();
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play);
    // The bonus was paid on opening, so an ad whose end is never reported neither takes it back
    // nor pays it again.
    EXPECT_EQ(Vorn_Data::MyCoins, 15000);
}

// --- Win routing ---------------------------------------------------------------

// The window pays 100 at this bet; the test swaps in amounts no window pays.
TEST_F(PlayFlowTest, WinUpTo100000WaitsForCompareOrTakeLargerCountsStraightIn) {
    struct Case {
        int64_t win;
        bool waits;
    };
    // The two sides of the boundary: 100000 is still offered for compare, one coin more goes
    // straight to the count-up.
    for (const Case c : {Case{100000, true}, Case{100001, false}}) {
        SCOPED_TRACE("win " + std::to_string(c.win));
        Relaunch();
        Open();
        ASSERT_TRUE(Spin(kTopLychees, 50));
        // Replaced after the spin has decided its own win of 100 and before ShowWin puts the
        // amount on the label.
        Vorn_Data::WinScore = c.win;
        ASSERT_TRUE(RunTo(TableFlow::ShowWin));
        EXPECT_EQ(Label("Txt_WinScore"), NumberFormat::Grouped(c.win));
        EXPECT_EQ(Label("Txt_GameTip"), "你贏了！！");
        EXPECT_TRUE(Played("play win"));
        ASSERT_NE(table->FlyCoin, nullptr);
        const float shown = TimeInState();
        EXPECT_GT(shown, 1.5f);
        EXPECT_LT(shown, 1.5f + 2 * Harness::kDefaultDt);
        if (c.waits) {
            EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::WaitCompare);
            EXPECT_TRUE(table->BTN_Compare->interactable && Shown(table->BTN_Compare->gameObject()));
            EXPECT_TRUE(table->BTN_AddSCore->interactable && Shown(table->BTN_AddSCore->gameObject()));
            // 600 frames are 10 s: without auto-play the table waits for the player and does not
            // take the win by itself.
            h.Frames(600);
            EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::WaitCompare);
            ASSERT_TRUE(h.Press("BTN_AddSCore"));
        }
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::AddCoin);
        // NeedAddScore is what remains to be counted, so it starts at the whole win and falls
        // during AddCoin.
        EXPECT_EQ(table->NeedAddScore, c.win);
        // While it counts, the buttons stay on show but disabled; their
        // handlers, called anyway, do nothing.
        h.Frame();
        if (c.waits) {
            EXPECT_TRUE(Shown(table->BTN_Compare->gameObject()) && Shown(table->BTN_AddSCore->gameObject()));
            EXPECT_FALSE(h.Press("BTN_Compare"));
            EXPECT_FALSE(h.Press("BTN_AddSCore"));
            table->Fun_BTN_Compare();
            table->Fun_BTN_AddScore();
            EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::AddCoin);
        }
        ASSERT_TRUE(RunTo(TableFlow::Play));
        // The stake of 80 is gone as well: a win of 100000 ends at 109920, one of 100001 at
        // 109921.
        EXPECT_EQ(Vorn_Data::MyCoins, 10000 - 80 + c.win);
        EXPECT_EQ(SavedCredit(), std::to_string(10000 - 80 + c.win));
        EXPECT_EQ(table->FlyCoin, nullptr);
        EXPECT_FALSE(Shown(table->BTN_Compare->gameObject()));
        EXPECT_FALSE(Shown(table->BTN_AddSCore->gameObject()));
        // Coins that are no longer held in FlyCoin are looked for among the root objects. rfind
        // with position 0 tests for a name prefix, so numbered copies match too. They may still
        // exist but must be switched off.
        for (const auto& r : Engine::Instance().Roots()) {
            if (r->name().rfind("Jp_CoinFly", 0) == 0) {
                EXPECT_FALSE(r->activeSelf()) << r->name();
            }
        }
    }
}

TEST_F(PlayFlowTest, BigWinShowsTheBannerBySizeAndNeverGetsTheDoubleOffer) {
    struct Case {
        int64_t win;
        const char* banner;
    };
    // The two sides of the banner boundary: 49999 still gets the smaller banner, 50000 is the
    // first amount to get the other one.
    for (const Case c : {Case{49999, "BigWin03"}, Case{50000, "BigWin02"}}) {
        SCOPED_TRACE(c.banner);
        Relaunch();
        Open();
        // The offer draw is scripted to 0, which would offer double coins if
        // the table drew for it.
        ASSERT_TRUE(Spin(kTopLychees, 0));
        Vorn_Data::WinScore = c.win;
        // Set by hand together with the amount, because the window itself pays just 100 and takes
        // the ordinary route.
        Vorn_Data::IsBigWin = true;
        ASSERT_TRUE(RunTo(TableFlow::ShowWin));
        ASSERT_NE(table->bigwin, nullptr);
        EXPECT_EQ(table->bigwin->name(), c.banner);
        EXPECT_EQ(table->bigwin->parent(), root);
        EXPECT_EQ(table->bigwin->GetComponent<Cs_BigWin>()->NeedShowScore, c.win);
        EXPECT_TRUE(Played("play win"));
        EXPECT_EQ(Random::ScriptedLeft(), 1u) << "no draw for the offer";
        ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
        ASSERT_TRUE(h.Press("BTN_AddSCore"));
        ASSERT_TRUE(RunTo(TableFlow::Init));
        // Reaching Init is not enough: the banner goes in the frame that runs this state.
        h.Frame();
        EXPECT_EQ(table->bigwin, nullptr);
        EXPECT_EQ(h.Find(c.banner), nullptr) << "PA_Init removes the banner";
        for (const auto& l : h.FlowLines()) EXPECT_EQ(l.find(TableFlow::DelayShowAds.c_str()), std::string::npos);
        // The offer number was left unused, and it would otherwise feed the first draw of the next
        // case.
        Random::ClearScript();
    }
}

TEST_F(PlayFlowTest, RealNineLycheesWindowIsABigWinThatCountsStraightIn) {
    Open();
    // This window needs no swapped amounts. Its 100800 is above 50000, which picks the banner, and
    // above 100000, which skips WaitCompare.
    ASSERT_TRUE(Spin(kNineLychees));
    ASSERT_TRUE(RunTo(TableFlow::ShowWin));
    EXPECT_EQ(Vorn_Data::WinScore, 100800);
    ASSERT_NE(table->bigwin, nullptr);
    EXPECT_EQ(table->bigwin->name(), "BigWin02");
    ASSERT_TRUE(RunTo(TableFlow::AddCoin));
    ASSERT_TRUE(RunTo(TableFlow::Play));
    EXPECT_EQ(Vorn_Data::MyCoins, 10000 - 80 + 100800);
}

TEST_F(PlayFlowTest, LosingSpinStopsWithTheStopClipAndGoesBackToPlay) {
    Open();
    ASSERT_TRUE(Spin(kLosing));
    ASSERT_TRUE(RunTo(TableFlow::Init));
    EXPECT_EQ(Label("Txt_WinScore"), "00");
    // The table's stop clip, then (its cells run after it) the last cell's knock.
    const auto& log = AudioSystem::PlayLog();
    // Guards the size() - 2 index below, which would wrap round to a huge value on a shorter log.
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "play reel_stop");
    EXPECT_EQ(log.back(), "play cell_stop");
    EXPECT_EQ(table->FlyCoin, nullptr);
    h.Frame();
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play);
    EXPECT_EQ(Label("Txt_GameTip"), "下注或旋轉");
    EXPECT_TRUE(Shown(table->BTN_Spin->gameObject()));
    EXPECT_FALSE(Shown(table->BTN_Stop->gameObject()));
    // The first entry has nothing on its left because no state was set before the table opened.
    const std::vector<std::string> flow = {"-->PA_Init", "PA_Init-->PA_Play", "PA_Play-->PA_Roll", "PA_Roll-->PA_Init",
                                           "PA_Init-->PA_Play"};
    EXPECT_EQ(h.FlowLines(), flow);
}

TEST_F(PlayFlowTest, AutoPlayWinWaits15sInShowWinAnd15sInWaitCompare) {
    Open();
    // Scripted before the press, since auto-play starts the spin itself and the reel draws would
    // otherwise be random.
    ScriptWindow(kTopLychees);
    ASSERT_TRUE(h.Press("BTN_AutoPlay"));
    ASSERT_TRUE(RunTo(TableFlow::ShowWin));
    const float showWin = TimeInState();
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::WaitCompare);
    const float waitCompare = TimeInState();
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::AddCoin);
    for (const float t : {showWin, waitCompare}) {
        EXPECT_GT(t, 1.5f);
        EXPECT_LT(t, 1.5f + 2 * Harness::kDefaultDt);
    }
    // Then it spins again by itself, 1.5 s after the count-up ended.
    ASSERT_TRUE(RunTo(TableFlow::Play));
    const float play = TimeInState();
    // The bound is looser than 1.5 because the delay runs from the end of the count-up, while the
    // measurement starts at Play, when part of it has already passed.
    EXPECT_GT(play, 1.4f);
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Roll);
}

// --- Double-coins offer ----------------------------------------------------------

TEST_F(PlayFlowTest, OfferPathStartsNoWinSoundAndShowsThePanelOnlyWhenAnAdCanPlay) {
    for (const bool adReady : {false, true}) {
        SCOPED_TRACE(adReady ? "rewarded video loaded" : "no rewarded ad");
        Relaunch();
        Open();
        if (adReady) AdNetAInfo::IsVideoLoaded = "Yes";
        // Clears what was played while opening, so the two sound checks below speak for this spin.
        AudioSystem::ClearPlayLog();
        // The extra number answers the offer draw. 9 brings the offer here and 0 does so in other
        // tests, while the 50 used elsewhere declines it.
        ASSERT_TRUE(Spin(kTopLychees, 9));  // 9 of [0, 100): the offer
        ASSERT_TRUE(RunTo(TableFlow::DelayShowAds));
        EXPECT_FALSE(Played("play win"));
        EXPECT_FALSE(Played("play reel_stop"));
        const float delay = TimeInState();
        EXPECT_GT(delay, 1.0f);
        EXPECT_LT(delay, 1.0f + 2 * Harness::kDefaultDt);
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::WaitCompare);
        // The amount is already set while the win waits, before the player has pressed anything.
        EXPECT_EQ(table->NeedAddScore, 100);
        GameObject* panel = table->cs_freecoins->gameObject();
        // The flow is the same in both cases, one second in DelayShowAds and then WaitCompare; a
        // loaded video decides just whether the panel appears.
        EXPECT_EQ(Shown(panel), adReady);
        EXPECT_TRUE(UIInput::IsReachable(table->BTN_Compare)) << "the offer leaves compare and take free";
        EXPECT_TRUE(UIInput::IsReachable(table->BTN_AddSCore));
        if (adReady) {
            EXPECT_EQ(table->cs_freecoins->Txt_FreeCoins->text, "100 x 2");
            auto* tween = table->cs_freecoins->Btn_GetCoins->GetComponent<ScaleTween>();
            ASSERT_NE(tween, nullptr);
            EXPECT_EQ(tween->to, (Vector3{1.1f, 1.1f, 1.0f}));
            EXPECT_EQ(tween->loop, LoopType::PingPong);
            EXPECT_EQ(tween->ease, EaseType::EaseInOutExpo);
            EXPECT_FLOAT_EQ(tween->duration, 0.3f);
        }
    }
}

TEST_F(PlayFlowTest, DoubleCoinsRewardDoublesTheWaitingWin) {
    Open();
    AdNetAInfo::IsVideoLoaded = "Yes";
    ASSERT_TRUE(Spin(kTopLychees, 0));
    ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
    ASSERT_TRUE(Shown(table->cs_freecoins->gameObject()));
    ASSERT_TRUE(h.Press("Btn_GetCoins"));
    EXPECT_EQ(AdNetAInfo::IsVideoLoaded, "Show") << "only network A is ready";
    EXPECT_EQ(Ads::Ads_mode, "Double_Coins");
    EXPECT_FALSE(Shown(table->cs_freecoins->gameObject()));
    EXPECT_EQ(table->cs_freecoins->Ads_mode, 1) << "the bit moves only when both are ready";
    h.Frames(5);
    AdNetAInfo::IsVideoShowed = "Show_Ok";  // the reward
    h.Frame();
    EXPECT_EQ(Vorn_Data::WinScore, 200);
    // Nothing has been counted in yet, so the win and the remainder both go from 100 to 200. The
    // count-up test below covers the case where they differ.
    EXPECT_EQ(table->NeedAddScore, 200);
    EXPECT_EQ(Label("Txt_WinScore"), "200");
    // The outcome is cleared when it is paid; left standing, it would double the win again in the
    // next frame.
    EXPECT_EQ(AdNetAInfo::IsVideoShowed, "");
    EXPECT_EQ(SavedCredit(), "9920") << "the doubled win reaches the store with its count-up";
    ASSERT_TRUE(h.Press("BTN_AddSCore"));
    ASSERT_TRUE(RunTo(TableFlow::Play));
    EXPECT_EQ(Vorn_Data::MyCoins, 10000 - 80 + 200);
    EXPECT_EQ(SavedCredit(), "10120");
}

// A doubling that lands while the win is already counting in adds the second
// half to what is left; counting the whole doubled win again would pay the
// counted part twice.
TEST_F(PlayFlowTest, DoubleCoinsRewardDuringTheCountUpPaysExactlyTwiceTheWin) {
    Open();
    ASSERT_TRUE(Spin(kTopLychees, 50));
    Vorn_Data::WinScore = 500;
    ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
    ASSERT_TRUE(h.Press("BTN_AddSCore"));
    h.Frames(3);  // 333 counted
    // The count moves in steps, here 111 a frame: 500 less three steps leaves 167.
    ASSERT_EQ(table->NeedAddScore, 167);
    Ads::Ads_mode = "Double_Coins";
    AdNetBInfo::Ads_Flow = "ShowAds_OK";
    h.Frame();
    EXPECT_EQ(AdNetBInfo::Ads_Flow, "");
    // The remainder grows by the second 500, giving 667 to count from this point. With the 333
    // already in the credit that makes exactly 1000.
    EXPECT_EQ(Vorn_Data::WinScore, 1000);
    ASSERT_TRUE(RunTo(TableFlow::Play));
    EXPECT_EQ(Vorn_Data::MyCoins, 10000 - 80 + 1000);
}

TEST_F(PlayFlowTest, TakingTheWinClosesTheOfferSoNoDoublingCanLandOnACountedWin) {
    Open();
    AdNetAInfo::IsVideoLoaded = "Yes";
    ASSERT_TRUE(Spin(kTopLychees, 0));
    ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
    ASSERT_TRUE(Shown(table->cs_freecoins->gameObject()));
    EXPECT_TRUE(h.Press("BTN_AddSCore")) << "the offer leaves the take button free";
    // Once the panel is hidden its button can no longer be pressed, so no video can be started for
    // a win that is being counted in.
    EXPECT_FALSE(Shown(table->cs_freecoins->gameObject()));
    // Pressing the panel's own button would have set "Double_Coins" here, and a later reward would
    // then have been taken for a doubling.
    EXPECT_EQ(Ads::Ads_mode, "") << "closing the offer sets no purpose";
}

// --- Rewarded-ad payouts --------------------------------------------------------

TEST_F(PlayFlowTest, CoinsRewardIsPaidAtOnceEvenWhileTheReelsSpin) {
    struct Case {
        const char* name;
        bool a, b;
        int64_t paid;
    };
    const Case cases[] = {
        {"network A", true, false, 5000}, {"network B", false, true, 5000}, {"both", true, true, 10000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        Open();
        Ads::Ads_mode = "Coins";
        ASSERT_TRUE(Spin(kLosing));
        // Ten frames put the outcome in the middle of the spin, so the payment must not depend on
        // the table being idle.
        h.Frames(10);
        if (c.a) AdNetAInfo::IsVideoShowed = "Show_Ok";
        if (c.b) AdNetBInfo::Ads_Flow = "ShowAds_OK";
        h.Frame();
        // 10000 less the stake of 80 is 9920; each network with an outcome adds 5000, so the last
        // row reaches 19920.
        EXPECT_EQ(Vorn_Data::MyCoins, 9920 + c.paid);
        EXPECT_EQ(SavedCredit(), std::to_string(9920 + c.paid));
        EXPECT_EQ(Label("Txt_Credit"), NumberFormat::Grouped(9920 + c.paid));
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Roll) << "the spin runs on";
        ASSERT_TRUE(Shown(table->MsgTip));
        EXPECT_EQ(table->Js_Tip->Tx_Note->text, "+ 5,000");
        EXPECT_EQ(table->Js_Tip->Tx_OK->text, "確定");
        EXPECT_EQ(table->Js_Tip->Go_Mode, "Nothing");
        EXPECT_EQ(AdNetAInfo::IsVideoShowed, "");
        // "nothing" is the idle value of network B's flag. It becomes empty only in the rows where
        // B had an outcome to pay.
        EXPECT_EQ(AdNetBInfo::Ads_Flow, c.b ? "" : "nothing");
        // The purpose stays set, so it is the cleared outcome flags that stop these five frames
        // from paying again.
        h.Frames(5);
        EXPECT_EQ(Vorn_Data::MyCoins, 9920 + c.paid) << "paid once per outcome";
        EXPECT_EQ(Ads::Ads_mode, "Coins") << "the purpose stays set";
    }
}

TEST_F(PlayFlowTest, RewardWithoutAPurposePaysNothingAndTheFlagStays) {
    Open();
    AdNetAInfo::IsVideoShowed = "Show_Ok";
    AdNetBInfo::Ads_Flow = "ShowAds_OK";
    // An outcome is consumed only together with a purpose; until one is set, both flags must
    // survive any number of frames.
    h.Frames(5);
    EXPECT_EQ(Vorn_Data::MyCoins, 10000);
    EXPECT_EQ(AdNetAInfo::IsVideoShowed, "Show_Ok");
    EXPECT_EQ(AdNetBInfo::Ads_Flow, "ShowAds_OK");
    EXPECT_FALSE(Shown(table->MsgTip));
    // A purpose set later pays the waiting outcomes.
    Ads::Ads_mode = "Coins";
    h.Frame();
    // Both waiting outcomes are paid in the same frame: 10000 + 5000 + 5000.
    EXPECT_EQ(Vorn_Data::MyCoins, 20000);
}

TEST_F(PlayFlowTest, FreeCoinsButtonPicksANetworkOrSaysNoAdAndAlwaysSetsThePurpose) {
    struct Case {
        const char* name;
        bool a, b;
        int32_t bitBefore, bitAfter;
        const char* aFlag;
        bool message;
    };
    // With both networks ready the bit chooses, 0 for B and 1 for A, and then flips so that they
    // take turns. With a single network ready that one is asked and the bit stays. "Yes" left in
    // A's flag means it had a video but was not asked.
    const Case cases[] = {
        {"none", false, false, 0, 0, "", true},
        {"only A", true, false, 0, 0, "Show", false},
        {"both, bit 0: B", true, true, 0, 1, "Yes", false},
        {"both, bit 1: A", true, true, 1, 0, "Show", false},
        {"only B", false, true, 1, 1, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Relaunch();
        GsData::LanguageMode = 1;
        Open(kTableEn);
        FakeNetB(false, c.b);
        if (c.a) AdNetAInfo::IsVideoLoaded = "Yes";
        // The bit is a member of the table, so it can be set only after Open() has built one.
        table->Ads_mode = c.bitBefore;
        ASSERT_TRUE(h.Press("BTN_FreeCoins"));
        // Holds in the row without an ad as well: the purpose is set even though nothing can be
        // shown.
        EXPECT_EQ(Ads::Ads_mode, "Coins");
        EXPECT_EQ(table->Ads_mode, c.bitAfter);
        EXPECT_EQ(AdNetAInfo::IsVideoLoaded, c.aFlag);
        EXPECT_EQ(Shown(table->MsgTip), c.message);
        if (c.message) {
            EXPECT_EQ(table->Js_Tip->Tx_Note->text, "Sorry! No Ad Video. \nPlease try again later!");
            EXPECT_EQ(table->Js_Tip->Tx_OK->text, "OK");
        }
        // B is asked when it is ready, unless A is ready too and the bit points to A. Both ready
        // with bit 1 gives false, so B's flag must stay idle.
        const bool askedB = c.b && !(c.a && c.bitBefore != 0);
        EXPECT_EQ(AdNetBInfo::Ads_Flow, askedB ? "ShowRewardAds" : "nothing");
    }
}

// --- Compare hand-back -----------------------------------------------------------

TEST_F(PlayFlowTest, CompareGameCoversTheTableAndItsStakeComesBackIntoTheCredit) {
    RegisterCompareTemplates();
    struct Case {
        int64_t handedBack;
        TableFlow::Name next;
    };
    // 100 is the stake handed back unchanged, 400 the stake doubled twice, and 0 a lost stake,
    // which leaves nothing to count and goes straight to Init.
    for (const Case c : {Case{100, TableFlow::AddCoin}, Case{0, TableFlow::Init}, Case{400, TableFlow::AddCoin}}) {
        SCOPED_TRACE("handed back " + std::to_string(c.handedBack));
        Relaunch();
        // The compare screen is built when BTN_Compare is pressed, so its templates have to be
        // registered by then in each launch.
        RegisterCompareTemplates();
        Open();
        ASSERT_TRUE(Spin(kTopLychees, 50));
        ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
        ASSERT_NE(table->FlyCoin, nullptr);
        ASSERT_TRUE(h.Press("BTN_Compare"));
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Compare);
        ASSERT_NE(table->CompareUI, nullptr);
        EXPECT_EQ(table->CompareUI->parent(), root);
        // The flying coins belong to the waiting win and are dropped as soon as the compare game
        // takes it over.
        EXPECT_EQ(table->FlyCoin, nullptr);
        h.Frame();
        EXPECT_FALSE(h.Press("BTN_AddSCore")) << "the compare game covers the table";
        EXPECT_FALSE(h.Press("BTN_Spin"));
        // Calls the handler past the covering screen: the state check inside it has to hold
        // without help from the overlay.
        table->Fun_BTN_AddScore();
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Compare) << "no take while the compare game plays";
        // The compare game's own result, as its turns would leave it.
        Vorn_Data::WinScore = c.handedBack;
        // The condition is the press itself, repeated each frame until the exit button accepts it,
        // for at most 600 frames.
        h.RunUntil([&] { return h.Press("BTN_Exit"); }, 600);
        h.Frame();
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, c.next);
        EXPECT_FALSE(Vorn_Data::Conpare_OK) << "consumed";
        EXPECT_EQ(Label("Txt_WinScore"), NumberFormat::Grouped(c.handedBack));
        ASSERT_TRUE(RunTo(TableFlow::Play));
        // The amount handed back replaces the win and is not added to it: 400 ends at 10320, 100
        // at 10020 and 0 at 9920.
        EXPECT_EQ(Vorn_Data::MyCoins, 9920 + c.handedBack);
        EXPECT_EQ(SavedCredit(), std::to_string(9920 + c.handedBack));
        EXPECT_EQ(h.Find("CompareUI01"), nullptr);
    }
}

TEST_F(PlayFlowTest, TakeInCompareStateWorksOnlyWhenNoCompareGameIsOpen) {
    Open();
    ASSERT_TRUE(Spin(kTopLychees, 50));
    ASSERT_TRUE(RunTo(TableFlow::WaitCompare));
    // As if the compare screen could not be built: the win must not be stuck.
    Cs_PlayTamsel::ChangePlayFlow(TableFlow::Compare);
    // The missing screen is what lets the take button work in this state; in the test above the
    // same handler refuses while a compare game is open.
    table->CompareUI = nullptr;
    ASSERT_TRUE(h.Press("BTN_AddSCore"));
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::AddCoin);
    ASSERT_TRUE(RunTo(TableFlow::Play));
    EXPECT_EQ(Vorn_Data::MyCoins, 10020);
}

// --- Leaving for the lobby -------------------------------------------------------

TEST_F(PlayFlowTest, FirstExitWaitsBehindTheLoadOverlayAndShowsNetworkBsInterstitialSecondLeavesAtOnce) {
    AdNetBAgent* agent = FakeNetB(true, false);
    Open();
    // Set after Open(), which loads the credit from GsData. A value unlike the default shows that
    // the lobby receives the table's current credit.
    Vorn_Data::MyCoins = 4321;
    ASSERT_TRUE(h.Press("BTN_GameQuit"));
    ASSERT_TRUE(h.Press("Btn_GO"));
    h.Frame();
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::GoLobby01);
    // This flag tells the two exits apart: the first one sets it and waits for an ad, the second
    // finds it set, clears it and leaves at once.
    EXPECT_TRUE(GsData::IsNeedShowAds);
    EXPECT_TRUE(Shown(table->LoadWaitUI));
    const float behind = TimeInState();
    EXPECT_GT(behind, 1.5f);
    EXPECT_LT(behind, 1.5f + 2 * Harness::kDefaultDt);
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::ExitGame);
    // The request to network B. The fake agent does not act on it, so the table stays in ExitGame
    // until the test writes an outcome.
    EXPECT_EQ(AdNetBInfo::Ads_Flow, "Video_ShowAds");
    h.Frames(30);
    EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::ExitGame) << "waits for the interstitial";
    // A skipped ad ends the wait too; leaving does not depend on the ad being watched to the end.
    AdNetBInfo::Ads_Flow = "Video_ShowAds_Skipped";
    h.Frame();
    // Asks the engine whether the table still lives, because root must not be dereferenced once
    // the table has been destroyed.
    EXPECT_FALSE(Engine::Instance().IsAlive(root)) << "the table is gone";
    ASSERT_NE(Lobby(), nullptr);
    EXPECT_EQ(GsData::MyCoins, 4321);
    EXPECT_EQ(SavedCredit(), "4321");

    // Second exit of the run: straight to the lobby.
    Object::Destroy(Lobby());
    h.Frame();
    // Ready again, so that the direct exit below cannot be explained by a missing ad.
    agent->I_IsReady = true;
    Open();
    ASSERT_TRUE(h.Press("BTN_GameQuit"));
    ASSERT_TRUE(h.Press("Btn_GO"));
    h.Frame();
    EXPECT_FALSE(Engine::Instance().IsAlive(root));
    EXPECT_NE(Lobby(), nullptr);
    EXPECT_FALSE(GsData::IsNeedShowAds);
    const auto flow = h.FlowLines();
    // The last change goes to PA_GoLobby with no GoLobby01 after it, so the overlay wait was left
    // out.
    EXPECT_EQ(flow.back(), "PA_Play-->PA_GoLobby");
}

TEST_F(PlayFlowTest, ExitWithoutAnInterstitialLeavesAfterTheOverlayWait) {
    Open();
    ASSERT_TRUE(h.Press("BTN_GameQuit"));
    ASSERT_TRUE(h.Press("Btn_GO"));
    h.Frame();
    ASSERT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::GoLobby01);
    h.RunUntil([&] { return !Engine::Instance().IsAlive(root); }, 200);
    EXPECT_NE(Lobby(), nullptr);
    // The overlay takes 1.5 s and the presses a few frames, so staying under 2 s shows that no ad
    // wait was entered.
    EXPECT_LT(Time::time(), 2.0f);
}

TEST_F(PlayFlowTest, ExitInterstitialThatNeverEndsLeavesAfterTheBound) {
    FakeNetB(true, false);
    Open();
    ASSERT_TRUE(h.Press("BTN_GameQuit"));
    ASSERT_TRUE(h.Press("Btn_GO"));
    ASSERT_TRUE(RunTo(TableFlow::ExitGame, 200));
    // The clock starts on reaching ExitGame, which leaves the overlay wait out of the measurement.
    const float t0 = Time::time();
    // This wait ends with the table being destroyed and not with a new state, so the loop watches
    // root where other tests use TimeInState.
    h.RunUntil([&] { return !Engine::Instance().IsAlive(root); }, 1000);
    EXPECT_GT(Time::time() - t0, Cs_PlayTamsel::kAdWaitLimit);
    EXPECT_LT(Time::time() - t0, Cs_PlayTamsel::kAdWaitLimit + 0.1f);
    EXPECT_NE(Lobby(), nullptr);
}

// A reward paid while the table is on its way out still reaches the lobby.
TEST_F(PlayFlowTest, RewardPaidDuringTheExitWaitIsHandedToTheLobby) {
    Open();
    Ads::Ads_mode = "Coins";
    ASSERT_TRUE(h.Press("BTN_GameQuit"));
    ASSERT_TRUE(h.Press("Btn_GO"));
    // Ten frames lie well inside the 1.5 s overlay wait, so the reward below arrives after the
    // exit has begun and before the table is gone.
    h.Frames(10);
    ASSERT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::GoLobby01);
    AdNetAInfo::IsVideoShowed = "Show_Ok";
    h.RunUntil([&] { return !Engine::Instance().IsAlive(root); }, 200);
    // The credit has to be handed over at the moment of leaving. A copy taken when the exit began
    // would still read 10000.
    EXPECT_EQ(GsData::MyCoins, 15000);
    EXPECT_EQ(SavedCredit(), "15000");
}

// --- The real ad stand-ins, end to end -------------------------------------------

TEST_F(PlayFlowTest, WithTheSimulatedNetworksTheExitInterstitialPlaysAndTheTableLeaves) {
    std::string error;
    // Network A is set never to deliver an ad, so the interstitial seen below has to come from B.
    ASSERT_TRUE(AdSdkHost::Configure(AdNetwork::A, "fill=never", &error)) << error;
    ASSERT_TRUE(AdSdkHost::Configure(AdNetwork::B, "latency=0.2,show=2,video.end=completed", &error)) << error;
    AdSdkHost::AttachToEngine();
    GameObject* ads = Engine::Instance().CreateObject("AdsRoot");
    ads->AddComponent<AdNetAController>();
    ads->AddComponent<Ads>();
    Open();
    // The agent appears and loads over several frames, so the pointer is tested before its
    // readiness is read. With a latency of 0.2 s the 600 frames leave ample time.
    ASSERT_TRUE(h.RunUntil([] { return Ads::MyAdNetB && Ads::MyAdNetB->I_IsReady.load(); }, 600));
    ASSERT_TRUE(h.Press("BTN_GameQuit"));
    ASSERT_TRUE(h.Press("Btn_GO"));
    ASSERT_TRUE(RunTo(TableFlow::ExitGame, 200));
    // The table makes its request on the way into ExitGame; the simulated network needs a frame to
    // bring the ad up.
    h.Frame();
    EXPECT_TRUE(AdSdkHost::FullScreenShowing()) << "network B's interstitial is on screen";
    // The ad runs for 2 s, about 120 frames, well within the 1000 allowed here.
    h.RunUntil([&] { return !Engine::Instance().IsAlive(root); }, 1000);
    EXPECT_EQ(AdNetBInfo::Ads_Flow, "Video_ShowAds_OK");
    EXPECT_NE(Lobby(), nullptr);
    // An interstitial is no reward: the credit goes to the lobby unchanged.
    EXPECT_EQ(SavedCredit(), "10000");
}

}  // namespace
}  // namespace table_test
