// Whole spins against the plain reading of the pay rules, and a digest of every
// output over long seeded runs, so that any change to the spin's draws or
// results shows.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Random.h"
#include "slot_core/ReferenceEvaluation.h"
#include "slot_core/Vorn_Data.h"

namespace {

using V = Vorn_Data;

std::string Show(const Reference::Window& w) {
    std::ostringstream out;
    for (int i = 0; i < 9; ++i) out << w[i] << (i % 3 == 2 ? (i < 8 ? " / " : "") : " ");
    return out.str();
}

// FNV-1a over whole values: any changed output changes the digest.
struct Digest {
    uint64_t h = 0xcbf29ce484222325ull;
    void Add(int64_t v) {
        h ^= static_cast<uint64_t>(v);
        h *= 0x100000001b3ull;
    }
    template <class A>
    void AddAll(const A& values) {
        for (auto v : values) Add(v);
    }
};

// Bets the buttons allow: 80 x 2^k up to 40960.
int32_t BetOf(int spin) {
    return 80 << (spin % 10);
}

class SpinReference : public ::testing::Test {
protected:
    void SetUp() override {
        Random::ClearScript();
        V::Reset();
    }
    void TearDown() override {
        Random::ClearScript();
        V::Reset();
    }
};

TEST_F(SpinReference, EveryOutputOfEverySpinMatchesThePlainRulesOnEveryPath) {
    Random::Seed(0xC0FFEEull);
    V::Reset();
    int normal = 0, forced = 0, nineDifferent = 0, allSame = 0;
    for (int spin = 0; spin < 1'000'000; ++spin) {
        V::TotalBet = BetOf(spin);
        const int32_t noWinBefore = V::NoWin_Cnt, playBefore = V::NowPlay_Cnt, dueAt = V::Next_9Type_Cnt;
        V::Get_Roll_Fin();
        const Reference::Window w = V::Roll_Frame;
        const Reference::Result want = Reference::Evaluate(w, V::TotalBet);
        const std::string where = "spin " + std::to_string(spin) + ", window " + Show(w);
        ASSERT_EQ(V::WinScore, want.winScore) << where;
        ASSERT_EQ(V::IsBigWin, want.isBigWin) << where;
        ASSERT_EQ(V::Roll_Win, want.rollWin) << where;
        ASSERT_EQ(V::Roll_Num, want.rollNum) << where;
        ASSERT_EQ(V::LineWin, want.lineWin) << where;
        ASSERT_EQ(V::LineWinMode, want.lineWinMode) << where;
        ASSERT_EQ(V::NoWin_Cnt, want.winScore > 0 ? 0 : noWinBefore + 1) << where;

        // Which path the spin took, from the counters before and after it.
        const bool wasDue = playBefore >= dueAt;
        const bool tookNineDifferent = wasDue && V::NowPlay_Cnt == 1;
        bool equal = true;
        for (int i = 1; i < 9; ++i) equal = equal && w[i] == w[0];
        if (tookNineDifferent) {
            ++nineDifferent;
            ASSERT_GE(V::Next_9Type_Cnt, 20) << where;
            ASSERT_LT(V::Next_9Type_Cnt, 60) << where;
        } else {
            ASSERT_EQ(V::NowPlay_Cnt, playBefore + 1) << where;
            ASSERT_EQ(V::Next_9Type_Cnt, dueAt) << where;
            if (equal) {
                ++allSame;
            } else if (noWinBefore >= 5) {
                ++forced;
                ASSERT_GT(V::WinScore, 0) << "a forced line always pays; " << where;
            } else {
                ++normal;
            }
        }
    }
    EXPECT_GT(normal, 900'000);
    EXPECT_GT(forced, 10'000);
    EXPECT_GT(nineDifferent, 10'000);
    EXPECT_GT(allSame, 2'000);
}

// The result arrays are filled when first touched: whatever is done first
// after a spin, each array holds what the spin's own window gives.
TEST_F(SpinReference, ResultArraysAreTheSpinsWhateverComesFirstAfterIt) {
    struct FirstTouch {
        const char* name;
        std::function<void()> touch;
        std::function<void(Reference::Result&)> expect;  // what the touch itself changed
    };
    const auto same = [](Reference::Result&) {};
    const std::vector<FirstTouch> cases = {
        {"the window is overwritten", [] { V::Roll_Frame.fill(3); }, same},
        {"another array is written", [] { V::Roll_Win[4] = 7; }, [](Reference::Result& r) { r.rollWin[4] = 7; }},
        {"an array is read through its data", [] { (void)V::LineWinMode.data()[0]; }, same},
        {"the counts are filled anew", [] { V::Roll_Num.fill(0); }, [](Reference::Result& r) { r.rollNum.fill(0); }},
    };
    Random::Seed(77);
    for (const FirstTouch& t : cases) {
        for (int spin = 0; spin < 2000; ++spin) {
            V::TotalBet = BetOf(spin);
            V::Get_Roll_Fin();
            const Reference::Window w = V::Roll_Frame;
            Reference::Result want = Reference::Evaluate(w, V::TotalBet);
            t.touch();
            t.expect(want);
            const std::string where = std::string(t.name) + ", spin " + std::to_string(spin) + ", window " + Show(w);
            ASSERT_EQ(V::Roll_Win, want.rollWin) << where;
            ASSERT_EQ(V::Roll_Num, want.rollNum) << where;
            ASSERT_EQ(V::LineWin, want.lineWin) << where;
            ASSERT_EQ(V::LineWinMode, want.lineWinMode) << where;
        }
    }
}

// The digest of every output of three long seeded runs, taken from the spin as
// first written; the draws that follow each run are in it too, so the number
// of draws a spin makes is held as well.
TEST_F(SpinReference, LongSeededRunsKeepTheirDigest) {
    Digest d;
    for (uint64_t seed : {1ull, 0x5EEDull, 0xDEADBEEFull}) {
        Random::Seed(seed);
        V::Reset();
        for (int spin = 0; spin < 1'000'000; ++spin) {
            V::TotalBet = BetOf(spin);
            V::Get_Roll_Fin();
            d.AddAll(V::Roll_Frame);
            d.AddAll(V::Roll_Win);
            d.AddAll(V::Roll_Num);
            d.AddAll(V::LineWin);
            d.AddAll(V::LineWinMode);
            d.Add(V::WinScore);
            d.Add(V::IsBigWin);
            d.Add(V::NoWin_Cnt);
            d.Add(V::NowPlay_Cnt);
            d.Add(V::Next_9Type_Cnt);
        }
        for (int k = 0; k < 4; ++k) d.Add(Random::Range(0, 1 << 30));
    }
    EXPECT_EQ(d.h, 0xea891618bb5cbf84ull) << std::hex << "digest 0x" << d.h;
}

}  // namespace
