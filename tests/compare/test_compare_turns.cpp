// Settling compare turns against the house cell, the line check on the three
// player cells, and the jackpot: how draws feed it, how a line pays it with the
// line prize, how it is saved, and that it never wraps past the 32-bit range.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "compare/CompareFixture.h"
#include "compare/LineRates.h"
#include "platform/NumberFormat.h"
#include "slot_core/GameNames.h"
#include "slot_core/PendingWin.h"
#include "table/Cs_RollVorn.h"

using compare_test::CompareFixture;

namespace {

// Plays compare turns from scripted draws and checks the stake, the pot, the labels and the flow
// states they leave. A turn goes Open with a stake, then Pick with a cell and its draws, then a
// run that stops when Rolling is left, at a named state, or at the turn's end. The stake and the
// pot live in the static Vorn_Data, not in the table, so loops that play turns on several tables
// reset it for each one. They also destroy the table and run a frame before the next opens.
class CompareTurns : public CompareFixture {};

// One turn from its stake and draws to where it rests. The tip is read once Rolling is left; the
// fields after it are read when the turn has finished.
struct TurnCase {
    const char* name;
    int64_t stake;
    int pick;
    std::initializer_list<int> draws;  // house, cells 1..3, r
    const char* tip;                   // right after the cells stop
    int64_t stakeAfter;
    // Counted from the 1000 a reset leaves in the pot, so 1500 means the draw moved 500.
    int32_t jackpotAfter;
    CompareFlow::Name restState;
};

// Player cells never form a line here.
const TurnCase kTurns[] = {
    {"higher pick doubles", 500, 0, {2, 5, 0, 1, 50}, "Win +500", 1000, 1000, CompareFlow::Play},
    {"blue seven beats red seven", 40, 2, {7, 0, 1, 8, 50}, "Win +40", 80, 1000, CompareFlow::Play},
    {"draw with 1000 moves 500 into the jackpot", 1000, 1, {4, 0, 4, 1, 50}, "DRAW! 1/2", 500, 1500, CompareFlow::Play},
    {"draw with an odd stake keeps the larger half", 7, 0, {3, 3, 0, 1, 50}, "DRAW! 1/2", 4, 1003, CompareFlow::Play},
    {"draw with 1 moves nothing", 1, 0, {3, 3, 0, 1, 50}, "DRAW! 1/2", 1, 1000, CompareFlow::Play},
    {"lower pick loses everything", 500, 2, {6, 7, 8, 5, 50}, "LOSE!!", 0, 1000, CompareFlow::Over},
    {"equal symbols on other cells do not matter", 300, 1, {5, 5, 4, 5, 50}, "LOSE!!", 0, 1000, CompareFlow::Over},
};

// A draw moves half the stake, rounded down, into the pot: a stake of 7 gives 7 / 2 = 3, so the
// pot becomes 1003 and 4 stays. A win doubles the stake and a loss takes it whole.
TEST_F(CompareTurns, SettleAgainstTheHouseCell) {
    for (const TurnCase& c : kTurns) {
        SCOPED_TRACE(c.name);
        // Without this reset a drawn row would hand its larger pot to the next row, whose expected
        // pot is counted from 1000. The sprites are set after the reset and before the table
        // opens.
        Vorn_Data::Reset();
        Vorn_Data::Roll_Tx = compare_test::SymbolSprites();
        Open(c.stake);
        ASSERT_TRUE(Pick(c.pick, c.draws));
        // Stops in the first state after Rolling, before the later states can put another text in
        // Txt_Tip.
        ASSERT_TRUE(h.RunUntil([&] { return game->PlayFlow_B != CompareFlow::Rolling; }));
        EXPECT_EQ(Label("Txt_Tip"), c.tip);
        ASSERT_TRUE(FinishTurn());
        EXPECT_EQ(game->PlayFlow_B, c.restState);
        EXPECT_EQ(Vorn_Data::WinScore, c.stakeAfter);
        EXPECT_EQ(Vorn_Data::JP_Score, c.jackpotAfter);
        EXPECT_EQ(Label("Txt_Bet"), "Score:" + NumberFormat::Grouped(c.stakeAfter));
        // A stake of zero leaves nothing to play with, so the pick buttons must be locked. A draw
        // with 1 keeps its 1 and leaves them usable.
        const bool lost = c.stakeAfter == 0;
        for (::Button* b : {game->BTN_Slt, game->BTN_Slt01, game->BTN_Slt02}) EXPECT_EQ(b->interactable, !lost);
        Object::Destroy(table);
        h.Frame();
    }
}

// Half of a stake of 1 is 1 / 2 = 0, so the pot stays at 1000. The save hangs on the count ending,
// not on an amount having moved: SavedJackpot goes from -1, nothing stored, to 1000.
TEST_F(CompareTurns, DrawSavesTheJackpotWhenItsCountEndsEvenIfNothingMoved) {
    Open(1);
    ASSERT_TRUE(Pick(0, {3, 3, 0, 1, 50}));
    ASSERT_TRUE(RunToState(CompareFlow::SubScore));
    EXPECT_EQ(SavedJackpot(), -1) << "nothing saved before the count";
    ASSERT_TRUE(FinishTurn());
    EXPECT_EQ(SavedJackpot(), 1000);
    EXPECT_EQ(Vorn_Data::WinScore, 1);
    EXPECT_EQ(game->PlayFlow_B, CompareFlow::Play);
}

TEST_F(CompareTurns, DrawShowsTheJackpotGrowingAndStoresIt) {
    Open(1000);
    ASSERT_TRUE(Pick(1, {4, 0, 4, 1, 50}));
    ASSERT_TRUE(FinishTurn());
    EXPECT_EQ(Label("Txt_JP"), "Bonus JP:1,500");
    EXPECT_EQ(SavedJackpot(), 1500);
}

// House 8 beats the picked 1, and 1-2-3 is no line. The stake is zeroed as the cells stop, and one
// more frame takes the line check to Over.
TEST_F(CompareTurns, LostTurnShowsZeroAtOnce) {
    Open(500);
    ASSERT_TRUE(Pick(0, {8, 1, 2, 3, 50}));
    ASSERT_TRUE(h.RunUntil([&] { return game->PlayFlow_B != CompareFlow::Rolling; }));
    EXPECT_EQ(game->PlayFlow_B, CompareFlow::CkLine);
    EXPECT_EQ(Vorn_Data::WinScore, 0);
    // Zero is shown with two digits; the text is spelled out here instead of going through
    // NumberFormat::Grouped.
    EXPECT_EQ(Label("Txt_Bet"), "Score:00");
    EXPECT_EQ(Label("Txt_Tip"), "LOSE!!");
    h.Frame();
    EXPECT_EQ(game->PlayFlow_B, CompareFlow::Over);
    EXPECT_TRUE(h.LogContains("LineType:0"));
}

TEST_F(CompareTurns, LineTypeOfThePlayerCellsOnly) {
    struct Case {
        std::array<int32_t, 4> cells;  // house first
        int32_t type;
    };
    // Three equal cells of value v up to 6 give v + 1, so 6-6-6 is 7. Three 7s give 9, three 8s
    // give 10, and a mix of 7s and 8s gives 8. The house cell never completes or breaks a line: 4
    // | 4 4 5 is 0, while 8 | 3 3 3 is 4.
    const Case cases[] = {
        {{0, 0, 0, 0}, 1},  {{8, 3, 3, 3}, 4}, {{0, 6, 6, 6}, 7}, {{6, 7, 7, 7}, 9},
        {{0, 8, 8, 8}, 10}, {{1, 7, 8, 7}, 8}, {{8, 8, 8, 7}, 8}, {{7, 7, 7, 8}, 8},
        {{0, 6, 7, 8}, 0},  {{7, 7, 7, 0}, 0}, {{5, 1, 2, 3}, 0}, {{4, 4, 4, 5}, 0},
    };
    // One table serves all cases, as no turn is played: the cells are written straight into
    // Roll_Type and Ck_Line is called on them.
    Open(100);
    for (const Case& c : cases) {
        game->Roll_Type = c.cells;
        game->Ck_Line();
        EXPECT_EQ(game->LineType, c.type) << c.cells[0] << " | " << c.cells[1] << c.cells[2] << c.cells[3];
    }
}

TEST_F(CompareTurns, LineOnALostTurnPaysPrizePlusJackpotAndStartsAgain) {
    Open(500);
    ASSERT_TRUE(Pick(0, {8, 3, 3, 3, 50}));  // house 8 beats 3: lost, but 3-3-3 is line type 4
    ASSERT_TRUE(RunToState(CompareFlow::AddScore2));
    EXPECT_TRUE(h.LogContains("LineType:4"));
    // Line type 4 uses rate index 3, one less than the type. The prize is worked out on the 500
    // played, although the loss has already zeroed the stake. The int64_t widens the product
    // before it is formed.
    EXPECT_EQ(game->win, int64_t{kLineRates[3]} * 500 + 1000);
    EXPECT_EQ(Label("Txt_Tip"), "Bonus JP!!");
    EXPECT_EQ(Label("Txt_JP"), "Bonus JP:1,000");
    // The pot has already started again and been stored when the payout count begins, while win
    // still carries the old 1000.
    EXPECT_EQ(Vorn_Data::JP_Score, 1000);
    EXPECT_EQ(SavedJackpot(), 1000);
    ASSERT_NE(game->bigwin, nullptr);
    EXPECT_EQ(game->bigwin->parent(), screen);
    EXPECT_FLOAT_EQ(game->bigwin->position().y, 646.0f);
    auto* banner = game->bigwin->GetComponent<Cs_BigWin>();
    ASSERT_NE(banner, nullptr);
    // The count moves the win from one field to the other, so their sum is the whole win at
    // whichever frame this looks.
    EXPECT_EQ(banner->NeedShowScore + banner->NoScore, game->win);
    // Starts at 1 because cell 0 is the house cell, which takes no part in a line.
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_TRUE(game->Cs_Roll[i]->Roll_Box->gameObject()->activeSelf()) << "cell " << i;
        EXPECT_EQ(game->Cs_Roll[i]->Roll_BoxBG->color, Color::Magenta()) << "cell " << i;
    }

    ASSERT_TRUE(FinishTurn());
    EXPECT_EQ(game->PlayFlow_B, CompareFlow::Play);
    EXPECT_EQ(Vorn_Data::WinScore, int64_t{kLineRates[3]} * 500 + 1000);
    EXPECT_EQ(h.Find("BigWin02"), nullptr) << "banner destroyed with the count's end";
    for (::Button* b : {game->BTN_Slt, game->BTN_Slt01, game->BTN_Slt02}) EXPECT_TRUE(b->interactable);

    // Only the last five changes belong to this turn. The line sends a lost turn back through
    // PB_Ini to PB_Play instead of ending it in Over.
    const auto flow = h.FlowLines();
    const std::vector<std::string> tail(flow.end() - 5, flow.end());
    const std::vector<std::string> expected = {"PB_Play-->PB_Rolling", "PB_Rolling-->PB_CkLine",
                                               "PB_CkLine-->PB_AddScore2", "PB_AddScore2-->PB_Ini", "PB_Ini-->PB_Play"};
    EXPECT_EQ(tail, expected);
}

TEST_F(CompareTurns, NoCommitHoldsTheJackpotStartedAgainBesideAPayoutNotYetOwed) {
    auto store = std::make_shared<compare_test::CommitRecorder>();
    h.UseStore(store);
    // The pot is put in both the store and the running state, at a value other than 1000, so that
    // a stored 1000 can only be the restart.
    store->SetInt("MyVorn_JP_Score", 3000);
    Vorn_Data::JP_Score = 3000;
    Open(500);
    ASSERT_TRUE(Pick(0, {8, 3, 3, 3, 50}));  // lost, with the line 3-3-3
    ASSERT_TRUE(RunToState(CompareFlow::AddScore2));
    const std::string owed = std::to_string(game->win);
    ASSERT_EQ(game->win, int64_t{kLineRates[3]} * 500 + 3000);
    // A kill right after the pot is stored as started again must find the
    // prize and the old pot owed to the player in the same commit.
    int resets = 0;
    for (size_t i = 0; i < store->commits.size(); ++i) {
        const auto& commit = store->commits[i];
        const auto jp = commit.find("MyVorn_JP_Score");
        if (jp == commit.end() || std::get<int>(jp->second) != 1000) continue;
        ++resets;
        const auto pending = commit.find(PendingWin::kKey);
        ASSERT_NE(pending, commit.end()) << "commit " << i;
        EXPECT_EQ(std::get<std::string>(pending->second), owed) << "commit " << i;
    }
    // Without a commit that restarts the pot the loop would check nothing and still pass.
    EXPECT_GT(resets, 0);
}

// The draw moves 500 of the 1000 into the pot first, making 1500, and the line then pays that sum.
// The 500 left of the stake is kept beside the payout.
TEST_F(CompareTurns, DrawnTurnWithALineFeedsTheJackpotFirstThenPaysItWhole) {
    Open(1000);
    ASSERT_TRUE(Pick(1, {3, 3, 3, 3, 50}));  // 3 = 3: drawn, and 3-3-3 is a line
    ASSERT_TRUE(RunToState(CompareFlow::AddScore2));
    EXPECT_EQ(game->win, int64_t{kLineRates[3]} * 1000 + 1500);
    ASSERT_TRUE(FinishTurn());
    EXPECT_EQ(Vorn_Data::WinScore, 500 + int64_t{kLineRates[3]} * 1000 + 1500);
    EXPECT_EQ(Vorn_Data::JP_Score, 1000);
    EXPECT_EQ(SavedJackpot(), 1000);
}

// With 0 as the fifth draw, the sixth value v replaces the drawn 1, 6, 2 in all three player
// cells, giving line type v + 1. House 8 beats every v used here, so the stake is lost and only
// the prize and the pot of 1000 remain.
TEST_F(CompareTurns, ForcedDrawAlwaysGivesTheLowLineOfItsValue) {
    for (int v = 0; v < 5; ++v) {
        SCOPED_TRACE("v = " + std::to_string(v));
        Vorn_Data::Reset();
        Vorn_Data::Roll_Tx = compare_test::SymbolSprites();
        Open(100);
        ASSERT_TRUE(Pick(2, {8, 1, 6, 2, 0, v}));
        ASSERT_TRUE(RunToState(CompareFlow::AddScore2));
        EXPECT_EQ(game->LineType, v + 1);
        ASSERT_TRUE(FinishTurn());
        EXPECT_EQ(Vorn_Data::WinScore, int64_t{kLineRates[static_cast<size_t>(v)]} * 100 + 1000);
        Object::Destroy(table);
        h.Frame();
    }
}

// Half of 1000 is 500, but the pot has room for 100, so 900 stays with the stake. The second draw
// would move 450 and finds no room, so both figures hold.
TEST_F(CompareTurns, FullJackpotStopsGrowingAndTheRestStaysWithTheStake) {
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    Vorn_Data::JP_Score = kMax - 100;
    Open(1000);
    ASSERT_TRUE(Pick(1, {4, 0, 4, 1, 50}));
    ASSERT_TRUE(FinishTurn());
    EXPECT_EQ(Vorn_Data::JP_Score, kMax);
    EXPECT_EQ(Vorn_Data::WinScore, 1000 - 100) << "only what the jackpot could hold left the stake";
    EXPECT_EQ(SavedJackpot(), kMax);
    EXPECT_EQ(Label("Txt_JP"), "Bonus JP:2,147,483,647");

    // A second draw moves nothing more.
    ASSERT_TRUE(Pick(0, {3, 3, 0, 1, 50}));
    ASSERT_TRUE(FinishTurn());
    EXPECT_EQ(Vorn_Data::JP_Score, kMax);
    EXPECT_EQ(Vorn_Data::WinScore, 900);
}

}  // namespace
