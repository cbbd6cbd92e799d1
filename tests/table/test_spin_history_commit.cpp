// Each spin enters the history in the very commit that takes its bet and
// owes its win: at no frame does the store hold a bet without its spin in the
// history or a spin without its bet, so a kill at any frame neither loses a
// spin from the history nor counts one twice.
#include <gtest/gtest.h>

#include "TableFixture.h"
#include "slot_core/PendingWin.h"
#include "slot_core/SpinHistory.h"
#include "tools/soak/CoinInvariant.h"

namespace table_test {
namespace {

class SpinHistoryCommit : public TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        SpinHistory::Reset();
    }
    void TearDown() override {
        SpinHistory::Reset();
        TableTest::TearDown();
    }
    std::string Saved(const std::string& key) {
        const auto& saved = h.store().Saved();
        auto it = saved.find(key);
        const auto* s = it == saved.end() ? nullptr : std::get_if<std::string>(&it->second);
        return s ? *s : "";
    }
    int64_t SavedLong(const std::string& key) {
        const std::string s = Saved(key);
        return s.empty() ? 0 : std::stoll(s);
    }
    // The history and figures a process started from the committed store reads.
    void ReadCommitted(std::deque<SpinRecord>& spins, PlayStats& stats) {
        spins.clear();
        stats = PlayStats{};
        const std::string h1 = Saved(SpinHistory::kHistoryKey), s1 = Saved(SpinHistory::kStatsKey);
        if (!h1.empty()) {
            ASSERT_TRUE(SpinHistory::DecodeSpins(h1, spins)) << h1;
        }
        if (!s1.empty()) {
            ASSERT_TRUE(SpinHistory::DecodeStats(s1, stats)) << s1;
        }
    }
};

TEST_F(SpinHistoryCommit, EveryCommittedBetHasItsSpinInTheHistoryAtEveryFrame) {
    GsData::MyCoins = 10000;
    Open();
    ASSERT_TRUE(RunTo(TableFlow::Play));
    ASSERT_TRUE(h.Press("BTN_AutoPlay"));
    std::deque<SpinRecord> before;
    PlayStats was;
    ReadCommitted(before, was);
    int64_t credit = SavedLong("Vorn_Credit");
    for (int frame = 0; frame < 40000 && SpinHistory::Lifetime.spins < 60; ++frame) {
        // Bets up and down now and then, so the spins differ in their bets.
        if (frame % 900 == 450 && Cs_PlayTamsel::Play_Pa == TableFlow::Play) {
            h.Press(frame % 1800 == 450 ? "BTN_BetAdd" : "BTN_BetSub");
        }
        h.Frame();
        std::deque<SpinRecord> spins;
        PlayStats now;
        ReadCommitted(spins, now);
        const int64_t savedCredit = SavedLong("Vorn_Credit");
        ASSERT_EQ(CoinInvariant::Check(CoinInvariant::FromSaved(h.store().Saved()), CoinInvariant::OwnedOnShow()), "")
            << "frame " << frame;
        if (now.spins == was.spins) {
            ASSERT_EQ(spins, before) << "frame " << frame;
            ASSERT_GE(savedCredit, credit) << "a bet committed without its spin, frame " << frame;
        } else {
            ASSERT_EQ(now.spins, was.spins + 1) << "frame " << frame;
            ASSERT_FALSE(spins.empty());
            const SpinRecord& r = spins.back();
            ASSERT_EQ(savedCredit, credit - r.bet) << "frame " << frame;
            ASSERT_EQ(SavedLong(PendingWin::kKey), r.win) << "frame " << frame;
            ASSERT_EQ(r.creditAfter, savedCredit + r.win) << "frame " << frame;
            ASSERT_EQ(now.coinsBet, was.coinsBet + r.bet);
            ASSERT_EQ(now.coinsWon, was.coinsWon + r.win);
        }
        before = spins;
        was = now;
        credit = savedCredit;
    }
    EXPECT_EQ(SpinHistory::Lifetime.spins, 60);
    EXPECT_EQ(was, SpinHistory::Lifetime);
    EXPECT_EQ(before, SpinHistory::Spins);
    // One spin recorded per reel start, none twice.
    int rolls = 0;
    for (const std::string& line : h.FlowLines()) rolls += line == "PA_Play-->PA_Roll";
    EXPECT_EQ(rolls, 60);
}

TEST_F(SpinHistoryCommit, RecordingLeavesTheOutcomesAndTheOtherStoredValuesAsTheyWere) {
    // The same seeded play with the history cleared before every frame reads
    // the same windows, wins and store values besides the history's own keys.
    auto play = [&](bool clearEachFrame) {
        Relaunch();
        SpinHistory::Reset();
        Random::Seed(4242);
        GsData::MyCoins = 10000;
        Open();
        EXPECT_TRUE(RunTo(TableFlow::Play));
        h.Press("BTN_AutoPlay");
        std::vector<std::string> seen;
        for (int frame = 0; frame < 4000; ++frame) {
            h.Frame();
            if (clearEachFrame) SpinHistory::Reset();
            std::string w;
            for (int s : Vorn_Data::Roll_Frame) w += std::to_string(s);
            seen.push_back(w + " " + std::to_string(Vorn_Data::WinScore) + " " + std::to_string(Vorn_Data::MyCoins));
        }
        int rolls = 0;
        for (const std::string& line : h.FlowLines()) rolls += line == "PA_Play-->PA_Roll";
        EXPECT_GE(rolls, 8);
        auto saved = h.store().Saved();
        saved.erase(SpinHistory::kHistoryKey);
        saved.erase(SpinHistory::kStatsKey);
        return std::make_pair(seen, saved);
    };
    const auto recorded = play(false);
    const auto cleared = play(true);
    EXPECT_EQ(recorded.first, cleared.first);
    EXPECT_TRUE(recorded.second == cleared.second);
}

}  // namespace
}  // namespace table_test
