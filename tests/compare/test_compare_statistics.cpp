// Each settled compare turn counts once as won, drawn or lost, in this
// session's figures and the lifetime ones, and the lifetime count is saved
// in the frame the turn is settled.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compare/CompareFixture.h"
#include "slot_core/PendingWin.h"
#include "slot_core/SpinHistory.h"

using compare_test::CommitRecorder;
using compare_test::CompareFixture;

namespace {

class CompareStatistics : public CompareFixture {
protected:
    void SetUp() override {
        CompareFixture::SetUp();
        SpinHistory::Reset();
    }
    void TearDown() override {
        SpinHistory::Reset();
        CompareFixture::TearDown();
    }
};

TEST_F(CompareStatistics, EverySettledTurnCountsOnceAndIsSaved) {
    struct Case {
        const char* name;
        int pick;
        std::initializer_list<int> draws;  // house, cells 1..3, r
        int64_t won, drawn, lost;          // counts after the turn
    };
    const Case cases[] = {
        {"higher pick", 0, {2, 5, 0, 1, 50}, 1, 0, 0},
        {"equal pick", 1, {4, 0, 4, 1, 50}, 1, 1, 0},
        {"lower pick", 2, {6, 7, 8, 5, 50}, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(1000);
        const int saves = h.store().SaveCount();
        ASSERT_TRUE(Pick(c.pick, c.draws));
        ASSERT_TRUE(h.RunUntil([&] { return game->PlayFlow_B != CompareFlow::Rolling; }));
        for (const PlayStats* s : {&SpinHistory::Session, &SpinHistory::Lifetime}) {
            EXPECT_EQ(s->compareWon, c.won);
            EXPECT_EQ(s->compareDrawn, c.drawn);
            EXPECT_EQ(s->compareLost, c.lost);
        }
        EXPECT_GT(h.store().SaveCount(), saves);
        PlayStats saved;
        ASSERT_TRUE(
            SpinHistory::DecodeStats(std::get<std::string>(h.store().Saved().at(SpinHistory::kStatsKey)), saved));
        EXPECT_EQ(saved, SpinHistory::Lifetime);
        // The count-up and the line check that follow add nothing.
        ASSERT_TRUE(FinishTurn());
        EXPECT_EQ(
            SpinHistory::Lifetime.compareWon + SpinHistory::Lifetime.compareDrawn + SpinHistory::Lifetime.compareLost,
            c.won + c.drawn + c.lost);
        Object::Destroy(table);
        h.Frame();
    }
}

TEST_F(CompareStatistics, NoCommitHoldsATurnCountedBesideTheStakeItSettled) {
    struct Case {
        const char* name;
        int pick;
        std::initializer_list<int> draws;
        const char* owed;  // the stake and payout owed once the turn is settled
    };
    const Case cases[] = {
        {"higher pick", 0, {2, 5, 0, 1, 50}, "2000"},
        {"lower pick", 2, {6, 7, 8, 5, 50}, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpinHistory::Reset();
        auto store = std::make_shared<CommitRecorder>();
        h.UseStore(store);
        Open(1000);
        const std::string before = SpinHistory::EncodeStats(SpinHistory::Lifetime);
        ASSERT_TRUE(Pick(c.pick, c.draws));
        ASSERT_TRUE(FinishTurn());
        // A commit that already counts the turn owes what the turn settled:
        // one still owing the stake played for would hand a relaunch a lost
        // stake back, or take a won payout away.
        for (size_t i = 0; i < store->commits.size(); ++i) {
            const auto& commit = store->commits[i];
            const auto stats = commit.find(SpinHistory::kStatsKey);
            if (stats == commit.end() || std::get<std::string>(stats->second) == before) continue;
            const auto owed = commit.find(PendingWin::kKey);
            ASSERT_NE(owed, commit.end()) << "commit " << i;
            EXPECT_EQ(std::get<std::string>(owed->second), c.owed) << "commit " << i;
        }
        Object::Destroy(table);
        h.Frame();
    }
}

}  // namespace
