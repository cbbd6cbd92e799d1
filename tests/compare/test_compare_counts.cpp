// The compare game's decimal count-up and count-down: the remainders after each
// call, the number of calls a count takes, and that nothing is gained or lost
// on the way.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "compare/CompareFixture.h"
#include "platform/Audio.h"
#include "platform/NumberFormat.h"
#include "slot_core/Settings.h"

using compare_test::CompareFixture;

namespace {

// Drives AddScore and SubScore directly on an open compare screen, without playing a turn, so a
// count can be checked call by call. The tests load the amount into win and NeedAddScore, then
// call the method until it returns true, which marks the end of the count. AddScore moves the
// amount into Vorn_Data::WinScore, while SubScore takes it out of WinScore and into JP_Score.
// These totals are shared state, so cases that reuse one screen set WinScore again before each
// count.
class CompareCounts : public CompareFixture {};

TEST_F(CompareCounts, CountUpRemaindersAfterEachCall) {
    struct Case {
        int64_t amount;
        std::vector<int64_t> remainders;  // after the first calls
    };
    const Case cases[] = {
        {25, {14, 3, 2, 1, 0}}, {100, {89}}, {1000000, {988879}}, {11, {0}}, {12, {1, 0}}, {123456789, {112345668}},
    };
    Open(10);
    for (const Case& c : cases) {
        game->win = game->NeedAddScore = c.amount;
        Vorn_Data::WinScore = 10;
        for (size_t i = 0; i < c.remainders.size(); ++i) {
            const bool done = game->AddScore();
            EXPECT_EQ(game->NeedAddScore, c.remainders[i]) << c.amount << " after call " << i + 1;
            EXPECT_EQ(done, c.remainders[i] == 0) << c.amount << " after call " << i + 1;
            // Each call moves the same number out of NeedAddScore and into WinScore, so their sum
            // stays fixed. For 25 the first call moves 11, giving 21 + 14 = 35.
            EXPECT_EQ(Vorn_Data::WinScore + game->NeedAddScore, 10 + c.amount) << c.amount;
        }
    }
}

TEST_F(CompareCounts, ReducedMotionMovesEachCountWholeInOneCall) {
    Settings::Current().reducedMotion = true;
    Open(1000);
    game->win = game->NeedAddScore = 123456;
    EXPECT_TRUE(game->AddScore());
    EXPECT_EQ(Vorn_Data::WinScore, 1000 + 123456);
    EXPECT_EQ(game->NeedAddScore, 0);
    const int32_t jackpot = Vorn_Data::JP_Score;
    Vorn_Data::WinScore = 1000;
    game->win = game->NeedAddScore = 500;
    EXPECT_TRUE(game->SubScore());
    EXPECT_EQ(Vorn_Data::WinScore, 500);
    EXPECT_EQ(Vorn_Data::JP_Score, jackpot + 500);
    // The fixture's TearDown resets Vorn_Data and GsData but does not itself touch Settings, so
    // the test puts back what it changed.
    Settings::Reset();
}

TEST_F(CompareCounts, CallsPerCount) {
    struct Case {
        int64_t amount;
        int calls;
    };
    const Case cases[] = {{1000000, 280}, {1000, 60}, {25, 5}, {1, 1}, {0, 1}, {100000000, 440}};
    Open(10);
    for (const Case& c : cases) {
        game->win = game->NeedAddScore = c.amount;
        Vorn_Data::WinScore = 0;
        int calls = 0;
        while (!game->AddScore() && calls < 100000) ++calls;
        // The loop counts just the calls that returned false, so the finishing call is added here.
        // For 25 the remainders 14, 3, 2 and 1 give four, and the call that reaches 0 makes five;
        // an amount of 0 finishes on its first call.
        ++calls;
        EXPECT_EQ(calls, c.calls) << c.amount;
        EXPECT_EQ(Vorn_Data::WinScore, c.amount);
        EXPECT_EQ(Label("Txt_Tip"), "00");
        EXPECT_EQ(Label("Txt_Bet"), "Score:" + NumberFormat::Grouped(c.amount));
    }
}

TEST_F(CompareCounts, CountDownMovesTheStakeIntoTheJackpotStepByStep) {
    Open(2000);
    game->win = game->NeedAddScore = 1000;
    Vorn_Data::WinScore = 2000;
    int calls = 0;
    bool done = false;
    while (!done && calls < 1000) {
        done = game->SubScore();
        ++calls;
        EXPECT_EQ(Vorn_Data::WinScore + Vorn_Data::JP_Score, 3000) << "after call " << calls;
        // Stake and remainder fall together, so their gap stays at the 1000 that is not being
        // counted down.
        EXPECT_EQ(Vorn_Data::WinScore - game->NeedAddScore, 1000) << "after call " << calls;
    }
    EXPECT_EQ(calls, 60);
    EXPECT_EQ(Vorn_Data::WinScore, 1000);
    EXPECT_EQ(Vorn_Data::JP_Score, 2000);
    EXPECT_EQ(Label("Txt_JP"), "Bonus JP:2,000");
    EXPECT_EQ(SavedJackpot(), 2000) << "saved once the count ends";
}

TEST_F(CompareCounts, CoinSoundStartsOnTheFirstCallOnly) {
    Open(10);
    game->win = game->NeedAddScore = 25;
    // Cleared after Open so that the log holds just what the count itself plays.
    AudioSystem::ClearPlayLog();
    while (!game->AddScore()) {
    }
    const std::vector<std::string> expected = {"play coin_count loop", "stop coin_count"};
    EXPECT_EQ(AudioSystem::PlayLog(), expected);
}

TEST_F(CompareCounts, AStakeNearTheLimitStopsThereInsteadOfWrapping) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    Open(10);
    Vorn_Data::WinScore = kMax - 3;
    // Only 3 of the 500 fit below the limit. AddScore must still return true in the end, or the
    // loop below would never finish.
    game->win = game->NeedAddScore = 500;
    while (!game->AddScore()) {
    }
    EXPECT_EQ(Vorn_Data::WinScore, kMax);
    EXPECT_EQ(Label("Txt_Bet"), "Score:" + NumberFormat::Grouped(kMax));
}

}  // namespace
