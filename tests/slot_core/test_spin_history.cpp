// Spin history and play statistics in the store: what a spin records, the
// window of the last 100, the figures per session and lifetime, and stored
// values that are damaged reading as empty with an error line, never more.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "slot_core/SpinHistory.h"
#include "slot_core/Vorn_Data.h"

namespace {

// Spins are evaluated by the game's own code and recorded, then compared with the lists in memory
// and the text in the store. RecordSpin() adds to the history and to both the session and lifetime
// figures and writes two values, one for the history and one for the lifetime statistics, leaving
// the save to its caller. Load() reads these back and judges each value separately, so damage to
// one leaves the other usable. SpinHistory and Vorn_Data are static, hence the resets on both
// sides of a test.
class SpinHistoryStore : public ::testing::Test {
protected:
    void SetUp() override {
        store_ = std::make_shared<MemoryPreferenceStore>();
        PlayerPrefs::Use(store_);
        SpinHistory::Reset();
        Vorn_Data::Reset();
        Log::SetSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Error) errors_.emplace_back(line);
        });
    }
    void TearDown() override {
        Log::SetSink({});
        PlayerPrefs::Use(nullptr);
        SpinHistory::Reset();
        Vorn_Data::Reset();
    }
    // A spin of `window` at `bet`, evaluated by the game, recorded with the
    // credit left after the bet.
    void Spin(const std::array<int32_t, 9>& window, int32_t bet, int64_t credit) {
        // The order matters: the checks read the window, Get_WinScore() needs their results and
        // the bet, and RecordSpin() is handed only the credit, so it takes window, bet and win
        // from what Vorn_Data holds at that moment.
        Vorn_Data::TotalBet = bet;
        Vorn_Data::Roll_Frame = window;
        Vorn_Data::Check_Line();
        Vorn_Data::Check_RollNum();
        Vorn_Data::Get_WinScore();
        SpinHistory::RecordSpin(credit);
    }
    std::shared_ptr<MemoryPreferenceStore> store_;
    std::vector<std::string> errors_;
};

TEST_F(SpinHistoryStore, ASpinRecordsItsWindowLinesCellsBetWinAndCreditAfter) {
    // Lines 1 (top row) and 5 (left column) of lychees, five lychees in all.
    Spin({0, 0, 0, 0, 1, 2, 0, 3, 4}, 160, 9840);
    ASSERT_EQ(SpinHistory::Spins.size(), 1u);
    const SpinRecord& r = SpinHistory::Spins.back();
    EXPECT_EQ(r.cells, (std::array<uint8_t, 9>{0, 0, 0, 0, 1, 2, 0, 3, 4}));
    EXPECT_EQ(r.lines, (1u << 1) | (1u << 5));
    // Bit n stands for cell n: cells 0, 1, 2, 3 and 6 give 1 + 2 + 4 + 8 + 64 = 79, hex 4f.
    EXPECT_EQ(r.winCells, 0b001001111u);
    EXPECT_EQ(r.bet, 160);
    EXPECT_EQ(r.win, 600);  // 20 x (10 + 10 + 10)
    // The credit passed in already lacks the bet, so only the win is added: 9840 + 600 = 10440.
    EXPECT_EQ(r.creditAfter, 10440);
    // Written for the caller's save, not saved by itself.
    EXPECT_EQ(store_->GetString(SpinHistory::kHistoryKey), "H1;000012034,22,4f,160,600,10440");
    // The fifth figure counts winning spins, and the last three are compare turns won, drawn and
    // lost.
    EXPECT_EQ(store_->GetString(SpinHistory::kStatsKey), "S1;1,160,600,600,1,0,0,0");
    EXPECT_EQ(store_->SaveCount(), 0);
}

TEST_F(SpinHistoryStore, KeepsTheLast100AndCountsEverySpin) {
    for (int i = 0; i < 130; ++i) {
        // Even spins have symbol 0 across the top row and win 100. Odd spins hold three of symbol
        // 3 in cells 0, 2 and 6, which form no line, and win nothing.
        Spin(i % 2 ? std::array<int32_t, 9>{3, 0, 3, 1, 2, 4, 3, 5, 6}
                   : std::array<int32_t, 9>{0, 0, 0, 1, 2, 3, 4, 5, 6},
             80, 1000 + i);
    }
    ASSERT_EQ(SpinHistory::Spins.size(), SpinHistory::kKeep);
    // Spins 0 to 29 have dropped out, so the oldest one kept is spin 30. The newest, 129, is odd,
    // so no win is added to its credit.
    EXPECT_EQ(SpinHistory::Spins.front().creditAfter, 1000 + 30 + 100);  // spin 30 won 100
    EXPECT_EQ(SpinHistory::Spins.back().creditAfter, 1000 + 129);
    for (const PlayStats* s : {&SpinHistory::Session, &SpinHistory::Lifetime}) {
        // The figures cover all 130 spins, not just the 100 kept: 65 wins of 100 make 6500 against
        // 10400 bet, a return of 0.625.
        EXPECT_EQ(s->spins, 130);
        EXPECT_EQ(s->coinsBet, 130 * 80);
        EXPECT_EQ(s->coinsWon, 65 * 100);
        EXPECT_EQ(s->biggestWin, 100);
        EXPECT_DOUBLE_EQ(s->HitRate(), 0.5);
        EXPECT_DOUBLE_EQ(s->MeasuredReturn(), 6500.0 / 10400.0);
    }
    // A new run reads back the same history and lifetime; its session starts at zero.
    const std::deque<SpinRecord> spins = SpinHistory::Spins;
    // Copies, because Reset() empties the originals before they are compared.
    const PlayStats lifetime = SpinHistory::Lifetime;
    SpinHistory::Reset();
    SpinHistory::Load();
    EXPECT_EQ(SpinHistory::Spins, spins);
    EXPECT_EQ(SpinHistory::Lifetime, lifetime);
    EXPECT_EQ(SpinHistory::Session, PlayStats{});
    EXPECT_TRUE(errors_.empty());
}

TEST_F(SpinHistoryStore, CompareTurnsCountInBothAndGoIntoTheCallersCommit) {
    SpinHistory::CountCompareTurn(CompareTurn::Won);
    SpinHistory::CountCompareTurn(CompareTurn::Drawn);
    SpinHistory::CountCompareTurn(CompareTurn::Lost);
    SpinHistory::CountCompareTurn(CompareTurn::Lost);
    for (const PlayStats* s : {&SpinHistory::Session, &SpinHistory::Lifetime}) {
        EXPECT_EQ(s->compareWon, 1);
        EXPECT_EQ(s->compareDrawn, 1);
        EXPECT_EQ(s->compareLost, 2);
    }
    // Written, not saved: the compare game saves them with what the turn settled.
    EXPECT_EQ(store_->SaveCount(), 0);
    // The first five figures stay 0: a compare turn counts neither as a spin nor as a bet or win.
    EXPECT_EQ(PlayerPrefs::GetString(SpinHistory::kStatsKey), "S1;0,0,0,0,0,1,1,2");
    PlayerPrefs::Save();
    // Saved() shows what the save committed, apart from values merely written.
    const auto& saved = store_->Saved();
    ASSERT_TRUE(saved.count(SpinHistory::kStatsKey));
    EXPECT_EQ(std::get<std::string>(saved.at(SpinHistory::kStatsKey)), "S1;0,0,0,0,0,1,1,2");
}

TEST_F(SpinHistoryStore, DamagedValuesReadAsEmptyWithAnErrorLine) {
    const std::string good = "H1;000012034,22,4f,160,600,10440";
    std::string tooMany = "H1";
    // Each of the 101 records is valid by itself, so the number of them alone makes this value
    // damaged.
    for (int i = 0; i < 101; ++i) tooMany += ";000012034,22,4f,160,600,10440";
    struct Case {
        const char* what;
        std::string history;
        std::string stats;
        bool historyBad, statsBad;
    };
    // The two texts of a row are judged apart, each with its own flag. Among the less obvious
    // rows, hex 100 sets bit 8 of the line mask, 2 winning spins out of 1 cannot be, and twenty
    // nines overflow 64 bits. One bad record discards the whole history, including the good record
    // before it.
    const std::vector<Case> cases = {
        {"both good", good, "S1;1,160,600,600,1,0,0,0", false, false},
        {"empty history", "H1", "S1;0,0,0,0,0,0,0,0", false, false},
        {"other tag", "H2;000012034,22,4f,160,600,10440", "S2;1,160,600,600,1,0,0,0", true, true},
        {"symbol 9", "H1;000012039,22,4f,160,600,10440", "S1;1,160,600,600,1,0,0", true, true},
        {"cut short", "H1;000012034,22,4f,160,600", "S1;1,160,600,600,1,0,0,0,", true, true},
        {"bad masks", "H1;000012034,100,4f,160,600,10440", "S1;1,160,600,600,2,0,0,0", true, true},
        {"no bet", "H1;000012034,22,4f,0,600,10440", "S1;-1,160,600,600,0,0,0,0", true, true},
        {"text", "garbage", "x", true, true},
        {"one good, one bad", good + ";0000", "S1;1,160,600,600,1,0,0,0", true, false},
        {"more than 100", tooMany, "S1;99999999999999999999,0,0,0,0,0,0,0", true, true},
    };
    for (const Case& c : cases) {
        errors_.clear();
        store_->SetString(SpinHistory::kHistoryKey, c.history);
        store_->SetString(SpinHistory::kStatsKey, c.stats);
        // Nothing is reset between cases, so Load() has to replace what the previous one left: the
        // spin read for "both good" must be gone after "empty history".
        SpinHistory::Load();
        // A bare "H1" is a valid history without spins, so it reads as empty but must log nothing.
        EXPECT_EQ(SpinHistory::Spins.empty(), c.historyBad || c.history == "H1") << c.what;
        EXPECT_EQ(SpinHistory::Lifetime == PlayStats{}, c.statsBad || c.stats == "S1;0,0,0,0,0,0,0,0") << c.what;
        std::vector<std::string> want;
        if (c.historyBad) want.push_back("Vorn_History: the stored spin history is damaged; it starts empty");
        if (c.statsBad) want.push_back("Vorn_Stats: the stored play statistics are damaged; they start from zero");
        // Comparing the whole list fixes the order, history before statistics, and rules out extra
        // lines, such as one for each bad record.
        EXPECT_EQ(errors_, want) << c.what;
    }
}

}  // namespace
