// SlotMath: exact figures of the slot machine computed with the game's own
// evaluation (SpinEvaluation, the one pass Get_Roll_Fin uses, on every
// weighted window), the Markov chain of the generator's counters, the compare
// game's expected values, and a Monte Carlo run of Get_Roll_Fin's own spins.
//
// Vorn_Data is a process-wide holder, so parallel work runs in forked worker
// processes, each with its own copy of it; results come back through shared
// memory. Every function here leaves Vorn_Data reset.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace SlotMath {

using u128 = unsigned __int128;

std::string ToString(u128 v);

// Distribution of the win of one kind of spin, in line bets (TotalBet / 8),
// with exact integer weights: probability of a window = weight / total.
struct WinDistribution {
    std::map<int64_t, u128> weights;  // win in line bets -> weight, 0 included
    u128 total = 0;
    u128 bigWeight = 0;       // windows with IsBigWin
    u128 allEqualWeight = 0;  // windows of nine equal cells
    u128 evaluations = 0;     // windows evaluated by the game code
    bool complete = true;     // false when a worker failed: the weights miss its share

    void Add(int64_t win, bool big, bool allEqual, u128 weight);
    // Adds other with every weight multiplied by scale.
    void Merge(const WinDistribution& other, u128 scale = 1);

    double Probability(int64_t win) const;
    double HitRate() const;       // P(win > 0)
    double BigRate() const;       // P(IsBigWin)
    double AllEqualRate() const;  // P(nine equal cells)
    double Mean() const;          // expected win in line bets
    double SecondMoment() const;  // E[win^2]
    double StdDev() const;        // of the win, in line bets
    double Rtp() const;           // Mean() / 8: expected win per unit of total bet
    int64_t MaxWin() const;
    u128 SumWin() const;  // sum of weight x win (exact)
    // The return to player as a reduced fraction "p/q" of exact integers.
    std::string RtpFraction() const;
};

// Weighted symbol entries of a draw list: entries[s] = how often s appears.
std::array<uint64_t, 9> EntriesOf(std::span<const int32_t> list);

struct Parallel {
    int workers = 1;
    // Called in the parent about ten times a second with the fraction done.
    std::function<void(double)> progress;
};

// Runs body(worker) in `workers` forked processes and waits for all of them;
// while waiting, calls poll() every 100 ms. False when a worker failed.
bool RunWorkers(int workers, const std::function<void(int)>& body, const std::function<void()>& poll);

// Every window of independent cells drawn from `list` (Get_Normal_Fin).
// Uses the eight symmetries of the square when the line table is closed under
// them (each corner pattern up to symmetry, times its orbit size); otherwise
// every window is evaluated.
WinDistribution ExactNormal(std::span<const int32_t> list, const Parallel& par);

// A normal window followed by the forced line L (Get_OneLine_Fin with its
// draw scripted to L). Which cells copy which is read off the game code.
WinDistribution ExactForcedLine(std::span<const int32_t> list, int32_t L, const Parallel& par);
// All eight lines, each with chance 1/8.
WinDistribution ExactForced(std::span<const int32_t> list, const Parallel& par);
// The nine rotations of Get_9Roll_Fin, each with chance 1/9.
WinDistribution ExactNineDifferent();
// Get_All_Fin(s) with the all-same path's chances of s.
WinDistribution ExactAllSame();

// Spin kinds of the generator.
enum class SpinKind { Normal = 0, Forced = 1, NineDifferent = 2, AllSame = 3 };
constexpr int kSpinKinds = 4;
const char* KindName(SpinKind k);

// The generator's counters as a Markov chain: state (k, n) with
// k = Next_9Type_Cnt - NowPlay_Cnt before a spin (0 when the nine-different
// window is due) and n = NoWin_Cnt (capped at the forced-line limit).
struct LongRun {
    int maxK = 0, maxN = 0;
    std::vector<double> stationary;              // index k * (maxN + 1) + n
    std::array<double, kSpinKinds> kindShare{};  // long-run share of each kind
    double rtp = 0, hitRate = 0, bigRate = 0, allEqualRate = 0;
    double meanWin = 0, stdDev = 0;  // per spin, line bets
    double nineDifferentRate = 0;    // share of spins with the window
    double afterFiveLossesRate = 0;  // spins that start after five losses
    // Per spin, the rate at which a losing streak of exactly n spins ends (index n).
    std::vector<double> streakEndRate;
    std::vector<double> streakShare;  // streak lengths as a distribution
    int longestStreak = 0;
};

struct ExactReport {
    std::array<WinDistribution, kSpinKinds> kinds;
    std::array<WinDistribution, 8> forcedByLine;
    LongRun longRun;
    std::map<int64_t, double> longRunDistribution;  // win in line bets -> probability
    double seconds = 0;
    int workers = 1;
    bool usedSymmetry = false;
    bool complete = true;  // every enumeration worker finished; otherwise the figures are not to be shown
};

ExactReport ComputeExact(const Parallel& par);

// Solves the chain for the given per-kind hit rates.
LongRun SolveLongRun(const std::array<WinDistribution, kSpinKinds>& kinds);

// Compare game (double-up) rules: a turn draws house and three player cells
// uniform in [0, 9); one draw in 100 forces the three player cells to one
// symbol in [0, 5). The picked cell beats the house when strictly higher.
struct CompareTurnOdds {
    double win = 0, draw = 0, lose = 0;
    std::array<double, 11> line{};  // by line type 0..10
    // Joint chance of (0 win, 1 draw, 2 lose) and line type.
    std::array<std::array<double, 11>, 3> joint{};
};
CompareTurnOdds CompareOdds();
// Line type of three player cells (0 none, 1..7 three of 0..6, 8 mixed sevens, 9 red, 10 blue).
int32_t CompareLineType(int32_t a, int32_t b, int32_t c);

struct CompareStrategy {
    std::string name;
    double expected = 0;    // expected final stake / entry stake
    double bustChance = 0;  // chance of leaving with nothing
    double residual = 0;    // probability mass not resolved (pruned or turn limit)
    double meanTurns = 0;
};
struct CompareReport {
    int64_t stake = 0;
    int32_t jackpot = 1000;
    std::array<int32_t, 10> lineRates{};
    CompareTurnOdds odds;
    std::vector<CompareStrategy> strategies;
};
CompareReport ComputeCompare(int64_t stake, int32_t jackpot, const std::array<int32_t, 10>& lineRates);

// Monte Carlo run of Vorn_Data::Get_Roll_Fin's spins (SpinDraw::Play, with the
// counters and the engine's state in registers). Spins are cut into chunks of
// equal size; chunk c is seeded from (seed, c), starts from a fresh Reset and
// runs `burnIn` uncounted spins first, so results do not depend on the number
// of workers. Confidence intervals come from the spread of chunk means.
struct SimOptions {
    uint64_t spins = 100'000'000;
    uint64_t seed = 1;
    uint64_t chunk = 0;  // 0: chosen from spins (at least 64 chunks)
    uint64_t burnIn = 1000;
    Parallel par;
};

struct Estimate {
    std::string name;
    double exact = 0;
    double estimate = 0;
    double low = 0, high = 0;  // 95 % confidence interval
    bool outside = false;      // exact value outside the interval
};

struct SimReport {
    uint64_t spins = 0, chunks = 0, chunk = 0;
    double seconds = 0;
    int workers = 1;
    int longestStreak = 0;
    std::vector<Estimate> estimates;
    bool ok = true;
};

SimReport Simulate(const SimOptions& opt, const LongRun& exact);

// The engine's seed of chunk `chunk` of a simulation seeded with `seed`.
uint64_t ChunkSeed(uint64_t seed, uint64_t chunk);

// 0.975 quantile of Student's t with df degrees of freedom.
double TQuantile975(uint64_t df);

}  // namespace SlotMath
