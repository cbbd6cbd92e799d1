// The compare screen: what it shows on entry, its first flow changes, the
// drawing of a turn's symbols, the guards on picks and exit, the hand-back to
// the table, the input it takes from the table beneath, and the sound rule.
#include <gtest/gtest.h>

#include <algorithm>

#include "compare/CompareFixture.h"
#include "compare/LineRates.h"
#include "platform/Audio.h"
#include "platform/NumberFormat.h"
#include "platform/UI.h"
#include "slot_core/GameNames.h"
#include "table/Cs_RollVorn.h"

using compare_test::CompareFixture;

namespace {

// Plays the compare screen through its buttons and watches PlayFlow_B, the labels and the shared
// Vorn_Data values. A pick takes the flow from Play to Rolling; once the four cells have stopped,
// a won turn goes through AddScore and back to Play, while a lost turn without a line ends in
// Over. The stake lives in Vorn_Data::WinScore throughout, so a win doubles it in place and the
// same value is what the table finds after the exit sets Conpare_OK. Draws are scripted as house,
// cells 1 to 3, then r, which makes each outcome exact.
class CompareScreen : public CompareFixture {};

TEST_F(CompareScreen, EntryShowsStakeJackpotPromptAndFixedLinePrizes) {
    Open(500);
    EXPECT_EQ(Label("Txt_Bet"), "Score:500");
    EXPECT_EQ(Label("Txt_JP"), "Bonus JP:1,000");
    EXPECT_EQ(Label("Txt_Tip"), "Please Select");
    for (size_t k = 0; k < 10; ++k) {
        // The rate is widened to int64_t first, so the product is computed in 64 bits like the
        // prize it is compared with.
        EXPECT_EQ(game->LineWin[k], int64_t{kLineRates[k]} * 500) << "line " << k;
        EXPECT_EQ(game->Txt_Line[k]->text, NumberFormat::Grouped(int64_t{kLineRates[k]} * 500)) << "line " << k;
    }

    // A won turn doubles the stake; the prizes stay those of the entry stake.
    ASSERT_TRUE(Pick(0, {2, 5, 0, 1, 50}));
    // Cell 1 drew 5 against the house's 2, so the turn is won and the count takes the stake from
    // 500 to 1000.
    ASSERT_TRUE(FinishTurn());
    ASSERT_EQ(Vorn_Data::WinScore, 1000);
    for (size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(game->LineWin[k], int64_t{kLineRates[k]} * 500) << "line " << k;
        EXPECT_EQ(game->Txt_Line[k]->text, NumberFormat::Grouped(int64_t{kLineRates[k]} * 500)) << "line " << k;
    }
}

TEST_F(CompareScreen, ChineseTextsWhenLanguageIsZero) {
    GsData::LanguageMode = 0;
    // Set before Open because the labels are read right after the first frame. A one-digit jackpot
    // is shown with two digits, 5 as "05".
    Vorn_Data::JP_Score = 5;
    Open(1234567);
    EXPECT_EQ(Label("Txt_Bet"), "分數:1,234,567");
    EXPECT_EQ(Label("Txt_JP"), "比倍彩金:05");
    EXPECT_EQ(Label("Txt_Tip"), "請選擇");
}

TEST_F(CompareScreen, FirstFrameMovesNothingToIniToPlayWithPicksEnabled) {
    Open(500);
    const auto flow = h.FlowLines();
    // Both changes happen within the single frame that Open runs; the size is asserted first
    // because the lines below index into the list.
    ASSERT_GE(flow.size(), 2u) << h.LogTail();
    EXPECT_EQ(flow[0], "Nothing-->PB_Ini");
    EXPECT_EQ(flow[1], "PB_Ini-->PB_Play");
    EXPECT_EQ(game->PlayFlow_B, CompareFlow::Play);
    for (::Button* b : {game->BTN_Slt, game->BTN_Slt01, game->BTN_Slt02}) EXPECT_TRUE(b->interactable);
    for (Image* marker : game->Img_Slt) EXPECT_FALSE(marker->gameObject()->activeSelf());
    EXPECT_FALSE(Vorn_Data::Conpare_OK);
}

TEST_F(CompareScreen, EachPickShowsItsMarkerDrawsFourSymbolsAndStartsEveryCell) {
    struct Case {
        int pick;
        std::initializer_list<int> draws;
        std::array<int32_t, 4> expected;
    };
    // Index 0 of the expected array is the house and 1 to 3 are the player cells. The second case
    // uses r = 1, the closest value to 0 that must still leave the drawn cells alone.
    const Case cases[] = {
        {0, {4, 1, 2, 3, 99}, {4, 1, 2, 3}},
        {1, {0, 8, 7, 6, 1}, {0, 8, 7, 6}},
        // r = 0: the three player cells all take v in [0, 5); the house keeps its draw.
        {2, {6, 8, 7, 1, 0, 3}, {6, 3, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("pick " + std::to_string(c.pick));
        Open(100);
        ASSERT_TRUE(Pick(c.pick, c.draws));
        EXPECT_EQ(game->Roll_Type, c.expected);
        // Slt_type counts from 1 while the pick index counts from 0.
        EXPECT_EQ(game->Slt_type, c.pick + 1);
        EXPECT_EQ(game->PlayFlow_B, CompareFlow::Rolling);
        EXPECT_EQ(Label("Txt_Tip"), "Lucky Go!");
        for (int k = 0; k < 3; ++k) EXPECT_EQ(game->Img_Slt[k]->gameObject()->activeSelf(), k == c.pick);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(game->Cs_Roll[i]->Roll_PA, "Roll_0") << "cell " << i;
            EXPECT_EQ(game->Cs_Roll[i]->Roll_Type, c.expected[i]) << "cell " << i;
            EXPECT_FALSE(game->Cs_Roll[i]->Roll_Ok) << "cell " << i;
        }
        // The screen is a child of the table, so destroying the table removes both before the next
        // case opens a new pair.
        Object::Destroy(table);
        h.Frame();
    }
}

TEST_F(CompareScreen, TurnWaitsUntilAllFourCellsHaveStopped) {
    Open(100);
    h.FixedSteps(5);  // leave the frame-time clock running on whole fixed steps
    ASSERT_TRUE(Pick(0, {2, 5, 0, 1, 50}));
    // Cells stop 101, 117, 133 and 149 fixed steps after Go.
    h.FixedSteps(148);
    // After 148 steps the cells due at 101, 117 and 133 have stopped and the one due at 149 has
    // not, so the turn must still be rolling with the stake untouched.
    EXPECT_EQ(game->CkeckRoll_OK(), 3);
    EXPECT_EQ(game->PlayFlow_B, CompareFlow::Rolling);
    EXPECT_EQ(Vorn_Data::WinScore, 100);
    h.FixedSteps(1);
    EXPECT_EQ(game->CkeckRoll_OK(), 4);
    EXPECT_EQ(game->PlayFlow_B, CompareFlow::AddScore);
}

TEST_F(CompareScreen, PickIsRefusedUnlessTheFlowWaitsForOne) {
    Open(1000);
    ASSERT_TRUE(Pick(0, {2, 5, 0, 1, 50}));
    // A copy, so later changes to Roll_Type would show up against it. An accepted second pick
    // would put the house at 8 and Slt_type at 2.
    const auto drawn = game->Roll_Type;
    const size_t flowBefore = h.FlowLines().size();

    // While spinning, and later while counting, a pick would restart the turn.
    Pick(1, {8, 0, 0, 0, 50});
    EXPECT_EQ(game->PlayFlow_B, CompareFlow::Rolling);
    EXPECT_EQ(game->Slt_type, 1);
    EXPECT_EQ(game->Roll_Type, drawn);
    EXPECT_EQ(h.FlowLines().size(), flowBefore);

    ASSERT_TRUE(RunToState(CompareFlow::AddScore));
    h.Frames(100);  // into the count
    // The two bounds prove that the count is partly done: a win on 1000 has 1000 to add, so a
    // remainder strictly between 0 and 1000 means the next pick lands in the middle of it.
    ASSERT_LT(game->NeedAddScore, 1000);
    ASSERT_GT(game->NeedAddScore, 0);
    Pick(2, {8, 0, 0, 0, 50});
    EXPECT_EQ(game->PlayFlow_B, CompareFlow::AddScore);
    EXPECT_EQ(game->Roll_Type, drawn);

    ASSERT_TRUE(FinishTurn());
    EXPECT_EQ(Vorn_Data::WinScore, 2000) << "the whole count was moved";
}

TEST_F(CompareScreen, ExitIsRefusedWhileTheTurnIsBusyAndHandsBackTheStakeOtherwise) {
    Open(500);
    ASSERT_TRUE(Pick(0, {2, 5, 0, 1, 50}));
    for (CompareFlow::Name state : {CompareFlow::Rolling, CompareFlow::AddScore}) {
        ASSERT_TRUE(RunToState(state));
        // The longer wait in AddScore lets the exit be tried after the state has been running for
        // a while, not just as it begins.
        h.Frames(state == CompareFlow::AddScore ? 95 : 1);
        h.Press("BTN_Exit");
        // An accepted exit sets Conpare_OK during the press, but the screen is checked for removal
        // only after a frame, so this frame is needed for the alive check to mean anything.
        h.Frame();
        EXPECT_TRUE(Engine::Instance().IsAlive(screen)) << "exit taken in " << state;
        EXPECT_FALSE(Vorn_Data::Conpare_OK) << "exit taken in " << state;
    }
    ASSERT_TRUE(FinishTurn());
    ASSERT_EQ(game->PlayFlow_B, CompareFlow::Play);
    ASSERT_TRUE(h.Press("BTN_Exit"));
    EXPECT_TRUE(Vorn_Data::Conpare_OK);
    h.Frame();
    EXPECT_FALSE(Engine::Instance().IsAlive(screen));
    EXPECT_EQ(Vorn_Data::WinScore, 1000);
}

TEST_F(CompareScreen, ExitAfterTwoWonTurnsHandsBackFourTimesTheStake) {
    Open(750);
    for (int turn = 0; turn < 2; ++turn) {
        // The pick follows the turn number: cell 1 with 6, then cell 2 with 7, both against a
        // house of 1. The stake goes from 750 to 1500 to 3000.
        ASSERT_TRUE(Pick(turn, {1, 6, 7, 2, 50}));  // picked cell beats the house, no line
        ASSERT_TRUE(FinishTurn());
        ASSERT_EQ(game->PlayFlow_B, CompareFlow::Play);
    }
    ASSERT_TRUE(h.Press("BTN_Exit"));
    h.Frame();
    EXPECT_TRUE(Vorn_Data::Conpare_OK);
    EXPECT_EQ(Vorn_Data::WinScore, 3000);
    EXPECT_EQ(h.Find("CompareUI01"), nullptr);
}

TEST_F(CompareScreen, ExitFromOverHandsBackZero) {
    Open(500);
    // The house's 8 beats cell 1's 1, and 1, 2, 3 form no line that could pay, so the whole stake
    // is lost and the flow ends in Over.
    ASSERT_TRUE(Pick(0, {8, 1, 2, 3, 50}));
    ASSERT_TRUE(FinishTurn());
    ASSERT_EQ(game->PlayFlow_B, CompareFlow::Over);
    ASSERT_TRUE(h.Press("BTN_Exit"));
    EXPECT_TRUE(Vorn_Data::Conpare_OK);
    EXPECT_EQ(Vorn_Data::WinScore, 0);
}

TEST_F(CompareScreen, TableBeneathTakesNoPressWhileTheScreenIsOpen) {
    // A stand-in table with a button at the centre and one in a corner.
    table = Build::Object(nullptr, "TableStandIn");
    // Built by hand instead of through Open, because the table's buttons must exist before the
    // compare screen is placed over them.
    Build::AsScreen(*table);
    int tablePresses = 0;
    Build::MakeButton(table, "BTN_Spin", "spin", {0, 0}, {160, 80}, [&] { ++tablePresses; });
    Build::MakeButton(table, "BTN_Corner", "quit", {-300, -460}, {40, 40}, [&] { ++tablePresses; });
    // Shows that the button works while uncovered, so the refusals further down can be put down to
    // the compare screen.
    ASSERT_TRUE(h.Press("BTN_Spin"));
    ASSERT_EQ(tablePresses, 1);

    Vorn_Data::WinScore = 300;
    screen = h.Instantiate(paths::kCompare, table);
    game = screen->GetComponent<Cs_VornCompare>();
    h.Frame();
    EXPECT_FALSE(h.Press("BTN_Spin"));
    EXPECT_FALSE(h.Press("BTN_Corner"));
    // Sends a raw pointer press by position as well, since the presses above look a button up by
    // name. The counter staying at 1 shows that nothing reached the table.
    UIInput::PointerDown({320, 480});
    UIInput::PointerUp({320, 480});
    EXPECT_EQ(tablePresses, 1);
    // The screen's own buttons are on top and reachable.
    for (const char* name : {"BTN_Slt", "BTN_Slt01", "BTN_Slt02", "BTN_Exit"}) {
        EXPECT_TRUE(UIInput::IsReachable(UIInput::FindButton(name))) << name;
    }
    ASSERT_TRUE(h.Press("BTN_Exit"));
    h.Frame();
    EXPECT_TRUE(h.Press("BTN_Spin"));
    EXPECT_EQ(tablePresses, 2);
}

TEST_F(CompareScreen, SoundRuleFollowsTheTableSettingEveryFrame) {
    Open(500);
    EXPECT_FLOAT_EQ(game->Roll_Audio->volume, 0.6f);
    EXPECT_FLOAT_EQ(game->Sound_Audio->volume, 1.0f);
    EXPECT_FLOAT_EQ(game->Sound_Audio1->volume, 1.0f);
    // Changed while the screen is already open: a single frame has to be enough to silence all
    // three sources.
    Vorn_Data::IsSoundOff = true;
    h.Frame();
    EXPECT_FLOAT_EQ(game->Roll_Audio->volume, 0.0f);
    EXPECT_FLOAT_EQ(game->Sound_Audio->volume, 0.0f);
    EXPECT_FLOAT_EQ(game->Sound_Audio1->volume, 0.0f);
    EXPECT_TRUE(Vorn_Data::IsSoundOff) << "the rule applies the setting, never changes it";
    for (AudioSource* s : {game->Roll_Audio, game->Sound_Audio, game->Sound_Audio1}) {
        EXPECT_EQ(s->rolloffMode, AudioRolloffMode::Linear);
    }
}

TEST_F(CompareScreen, WonTurnPlaysSpinEachCellsStopTheWinAndCoinCount) {
    Open(50);
    AudioSystem::ClearPlayLog();
    ASSERT_TRUE(Pick(0, {2, 5, 0, 1, 50}));
    ASSERT_TRUE(FinishTurn());
    // The last cell knocks in the frame after the turn is settled: the
    // screen runs before the cells under it.
    const std::vector<std::string> expected = {"play reel_spin loop", "play cell_stop",       "play cell_stop",
                                               "play cell_stop",      "stop reel_spin",       "play compare_win",
                                               "play cell_stop",      "play coin_count loop", "stop coin_count"};
    // The whole log is compared in order, so an extra, missing or repeated sound fails too. Three
    // cells knock before the spin loop stops, and the coin loop starts and stops once for the
    // entire count.
    EXPECT_EQ(AudioSystem::PlayLog(), expected);
}

}  // namespace
