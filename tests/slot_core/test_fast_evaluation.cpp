// The one-pass evaluation of the spin against the plain reading of the pay
// rules: tens of millions of random windows at every bet the buttons allow,
// and every window of nine equal symbols.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "slot_core/ReferenceEvaluation.h"
#include "slot_core/SpinEvaluation.h"

namespace {

using Reference::Window;

constexpr int kBets = 10;  // 80 x 2^k, k = 0..9
// Sanitizer builds look for memory and thread faults, which a tenth of the
// windows shows as well, at a tenth of their (unoptimised) time.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr uint64_t kWindowsPerBet = 1'000'000;
#else
constexpr uint64_t kWindowsPerBet = 10'000'000;
#endif
// The result arrays do not depend on the bet: checked on every eighth window.
constexpr uint64_t kArraysEvery = 8;

std::string Show(const Window& w) {
    std::ostringstream out;
    for (int i = 0; i < 9; ++i) out << w[i] << (i % 3 == 2 ? (i < 8 ? " / " : "") : " ");
    return out.str();
}

// What the one-pass evaluation says of a window, with its result arrays
// when `arrays` is set.
Reference::Result Fast(const Window& w, int32_t totalBet, bool arrays = true) {
    uint32_t c[9];
    std::array<uint8_t, 9> cells;
    for (int i = 0; i < 9; ++i) {
        c[i] = static_cast<uint32_t>(w[i]);
        cells[i] = static_cast<uint8_t>(w[i]);
    }
    const SpinEvaluation::Win win = SpinEvaluation::Evaluate(c, totalBet);
    Reference::Result r;
    r.winScore = win.score;
    r.isBigWin = win.big;
    if (!arrays) return r;
    SpinEvaluation::Details d;
    SpinEvaluation::Describe(cells, d);
    r.lineWin = d.lineWin;
    r.lineWinMode = d.lineWinMode;
    r.rollWin = d.rollWin;
    r.rollNum = d.rollNum;
    return r;
}

bool Same(const Reference::Result& a, const Reference::Result& b) {
    return a.winScore == b.winScore && a.isBigWin == b.isBigWin && a.lineWin == b.lineWin &&
           a.lineWinMode == b.lineWinMode && a.rollWin == b.rollWin && a.rollNum == b.rollNum;
}

uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

struct Mismatch {
    bool found = false;
    Window window{};
    int32_t totalBet = 0;
};

// Half the windows take any of the nine symbols in each cell; the other half
// take one of three (a random symbol and the two sevens), so long counts,
// big wins and lines of mixed sevens come often.
void CheckRandomWindows(int bet, Mismatch& out) {
    const int32_t totalBet = 80 << bet;
    uint64_t seed = 0xFA57E7A1ull + static_cast<uint64_t>(bet);
    for (uint64_t n = 0; n < kWindowsPerBet; ++n) {
        uint64_t bits = SplitMix(seed);
        Window w;
        if (n & 1) {
            const int32_t alphabet[3] = {static_cast<int32_t>(bits % 9), 7, 8};
            bits >>= 8;
            for (auto& cell : w) {
                cell = alphabet[bits % 3];
                bits >>= 2;
            }
        } else {
            for (auto& cell : w) {
                cell = static_cast<int32_t>(bits % 9);
                bits >>= 6;
            }
        }
        const bool arrays = n % kArraysEvery == 0;
        const Reference::Result want = Reference::Evaluate(w, totalBet);
        const Reference::Result fast = Fast(w, totalBet, arrays);
        const bool same = arrays ? Same(fast, want) : fast.winScore == want.winScore && fast.isBigWin == want.isBigWin;
        if (!same) {
            out = {true, w, totalBet};
            return;
        }
    }
}

TEST(FastEvaluation, MatchesThePlainRulesOnRandomWindowsAtEveryBet) {
    std::vector<Mismatch> found(kBets);
    std::vector<std::thread> workers;
    for (int bet = 0; bet < kBets; ++bet) workers.emplace_back(CheckRandomWindows, bet, std::ref(found[bet]));
    for (auto& t : workers) t.join();
    for (const Mismatch& m : found) {
        if (!m.found) continue;
        const Reference::Result fast = Fast(m.window, m.totalBet), want = Reference::Evaluate(m.window, m.totalBet);
        ADD_FAILURE() << "window " << Show(m.window) << " at total bet " << m.totalBet << ": win " << fast.winScore
                      << " (want " << want.winScore << "), big " << fast.isBigWin << " (want " << want.isBigWin << ")";
    }
}

TEST(FastEvaluation, MatchesThePlainRulesOnEveryNineOfAKind) {
    for (int bet = 0; bet < kBets; ++bet) {
        const int32_t totalBet = 80 << bet;
        for (int32_t s = 0; s < 9; ++s) {
            Window w;
            w.fill(s);
            const Reference::Result fast = Fast(w, totalBet), want = Reference::Evaluate(w, totalBet);
            EXPECT_TRUE(Same(fast, want)) << "nine of symbol " << s << " at total bet " << totalBet << ": win "
                                          << fast.winScore << " (want " << want.winScore << ")";
            EXPECT_TRUE(fast.isBigWin);
        }
    }
}

}  // namespace
