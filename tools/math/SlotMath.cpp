// SlotMath: exact enumeration over weighted windows with the game's own
// evaluation, the counters' Markov chain, compare-game expected values and the
// Monte Carlo run of Get_Roll_Fin. See SlotMath.h for the approach.
#include "tools/math/SlotMath.h"

#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>
#include <numeric>
#include <set>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/Random.h"
#include "slot_core/SpinDraw.h"
#include "slot_core/SpinEvaluation.h"
#include "slot_core/Vorn_Data.h"

namespace SlotMath {

namespace {

using Clock = std::chrono::steady_clock;

// Measured on the steady clock, so a change of the system time during a run cannot bend the
// result.
double Seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Weights and totals stay exact integers up to this point; the double keeps 53 significant bits,
// so convert last and do sums and differences in u128.
double ToDouble(u128 v) {
    return static_cast<double>(v);
}

// Euclid's algorithm. If a is smaller than b the first pass merely swaps them, and Gcd(0, b) is b,
// which RtpFraction relies on when no window pays.
u128 Gcd(u128 a, u128 b) {
    while (b != 0) {
        const u128 t = a % b;
        a = b;
        b = t;
    }
    return a;
}

// Plain repeated multiplication with no overflow check. An exponent of 0 gives 1, the neutral
// scale for a line that already has the most variables.
u128 Power(u128 base, int exp) {
    u128 r = 1;
    for (int i = 0; i < exp; ++i) r *= base;
    return r;
}

// Memory the forked workers write and the parent reads. Falls back to
// ordinary memory (and in-process work) when no shared mapping is available.
class SharedMemory {
public:
    // Both ways out leave the block filled with zeros, an anonymous mapping by definition and the
    // vector by assign; the enumeration counts on histograms and totals starting at 0. An empty
    // request becomes one byte because mmap refuses a length of 0.
    explicit SharedMemory(size_t bytes) : bytes_(bytes ? bytes : 1) {
        void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) {
            Log::Error("SlotMath: no shared memory (" + std::string(std::strerror(errno)) + "), working in-process");
            heap_.assign(bytes_, 0);
            data_ = heap_.data();
        } else {
            data_ = static_cast<unsigned char*>(p);
            mapped_ = true;
        }
    }
    ~SharedMemory() {
        // Only a mapping has to be given back here; the heap block belongs to the vector.
        if (mapped_) munmap(data_, bytes_);
    }
    // A copy would unmap the same block a second time.
    SharedMemory(const SharedMemory&) = delete;
    SharedMemory& operator=(const SharedMemory&) = delete;

    unsigned char* Data() const { return data_; }
    // When false, a forked child would write to its own private copy, so callers must run the work
    // in this process instead.
    bool Shared() const { return mapped_; }

private:
    size_t bytes_;
    unsigned char* data_ = nullptr;
    bool mapped_ = false;
    std::vector<unsigned char> heap_;
};

// Rounds up to a multiple of 64 by adding 63 and clearing the low six bits: 1 and 64 give 64, 65
// gives 128. This keeps the parts of a block aligned and stops neighbouring workers from sharing a
// 64-byte stretch.
size_t AlignUp(size_t n) {
    return (n + 63) & ~size_t{63};
}

// Works on the window in Roll_Frame at the stake in TotalBet, so both must be set first; callers
// read WinScore and IsBigWin afterwards. The small enumerations use it, while the large ones call
// EvaluateRows directly.
void EvaluateWindow() {
    Vorn_Data::Check_Line();
    Vorn_Data::Check_RollNum();
    Vorn_Data::Get_WinScore();
}

// Largest win of one window in line bets: every line at the best rate, the
// all-different prize and every row's best count prize at once.
int64_t WinBound() {
    // A ceiling is enough here, whether or not one window can reach it: RunEnumeration makes its
    // histogram bound + 1 slots long and counts wins beyond it apart instead of writing past the
    // end.
    int64_t bound =
        8 * static_cast<int64_t>(*std::max_element(Vorn_Data::Rate_LineData.begin(), Vorn_Data::Rate_LineData.end()));
    bound += Vorn_Data::Rate_LineData[9];
    for (const auto& row : Vorn_Data::Rate_TypeData) bound += *std::max_element(row.begin(), row.end());
    return bound;
}

// The eight symmetries of the square as cell permutations (cell i goes to g[i]).
using Perm = std::array<int, 9>;

// Cells are numbered row by row, 3 * row + column. The turn sends corner 0 to 2, 2 to 8, 8 to 6
// and 6 to 0; the transposition swaps cells such as 1 and 3. Each of the two starts, plain or
// transposed, is turned zero to three times, which gives eight different permutations.
std::vector<Perm> SquareSymmetries() {
    auto rotate = [](int i) { return 3 * (i % 3) + (2 - i / 3); };
    auto transpose = [](int i) { return 3 * (i % 3) + i / 3; };
    std::vector<Perm> group;
    for (int t = 0; t < 2; ++t) {
        for (int r = 0; r < 4; ++r) {
            Perm g;
            for (int i = 0; i < 9; ++i) {
                int j = t ? transpose(i) : i;
                for (int k = 0; k < r; ++k) j = rotate(j);
                g[i] = j;
            }
            group.push_back(g);
        }
    }
    return group;
}

// True when every symmetry maps every line of LineData onto a line.
bool LinesAreSymmetric(const std::vector<Perm>& group) {
    std::set<std::array<int, 3>> lines;
    for (const auto& l : Vorn_Data::LineData) {
        std::array<int, 3> c = {l[0], l[1], l[2]};
        std::sort(c.begin(), c.end());
        lines.insert(c);
    }
    for (const Perm& g : group) {
        for (const auto& l : lines) {
            std::array<int, 3> m = {g[l[0]], g[l[1]], g[l[2]]};
            std::sort(m.begin(), m.end());
            // One line without a partner is enough to rule out folding by symmetry; ExactNormal
            // then enumerates every corner pattern.
            if (!lines.count(m)) return false;
        }
    }
    return true;
}

// An enumeration: window cell i takes the value of variable varOf[i]; each
// variable ranges over the active symbols with weight entries[symbol]. Units
// fix the first `fixedVars` variables and carry a multiplicity.
struct Unit {
    std::array<int8_t, 9> value{};  // symbols of the fixed variables
    // How many equally paying assignments this unit stands for; it multiplies the weight of every
    // window in the unit.
    uint64_t multiplicity = 1;
};

// Variables are numbered from 0 to vars - 1, the fixed ones first. Cells with the same varOf
// always show the same symbol, and the symbol's weight then counts once for the variable, not once
// for each cell.
struct Enumeration {
    std::array<int, 9> varOf{};
    int vars = 9;
    int fixedVars = 0;
    std::vector<Unit> units;
    std::array<uint64_t, 9> entries{};
};

// The wins a worker has seen, so that the parent reads those histogram
// entries only and not every page of it; past kMaxListed it reads them all.
constexpr uint32_t kMaxListed = 4096;

// Lies in shared memory that is only cast to this type, never constructed, so zero bytes must be a
// valid starting state for every field.
struct WorkerTotals {
    uint64_t outOfRange = 0;  // wins outside [0, WinBound()]: a fault in the evaluation
    uint64_t big = 0;
    uint64_t allEqual = 0;
    uint64_t evaluations = 0;
    uint32_t listed = 0;  // distinct wins seen; above kMaxListed the list is incomplete
    int32_t wins[kMaxListed];
};

// Runs one enumeration on `par.workers` processes; weights are exact.
WinDistribution RunEnumeration(const Enumeration& en, const Parallel& par) {
    WinDistribution result;
    std::vector<int8_t> active;
    for (int s = 0; s < 9; ++s) {
        if (en.entries[s] > 0) active.push_back(static_cast<int8_t>(s));
    }
    // The result then has total 0, which the rate functions answer with 0 instead of dividing.
    if (active.empty() || en.units.empty()) return result;

    // Exact totals per worker must fit 64 bits: (sum of entries)^9 times the
    // largest multiplicity stays below 2^63 for lists of up to 128 entries.
    const uint64_t listSize = std::accumulate(en.entries.begin(), en.entries.end(), uint64_t{0});
    // The weights of all windows, multiplicities included, add up to at most n^9 for a list of n
    // entries, and 128^9 is 2^63. No histogram slot can therefore wrap below this limit.
    if (listSize > 128) {
        Log::Error("SlotMath: symbol list of " + std::to_string(listSize) + " entries is too long to enumerate");
        return result;
    }

    const int64_t bound = WinBound();
    // One slot for each win from 0 up to and including bound, hence the + 1.
    const size_t histBytes = AlignUp(sizeof(uint64_t) * static_cast<size_t>(bound + 1));
    const size_t perWorker = AlignUp(sizeof(WorkerTotals)) + histBytes;
    const int workers = std::max(1, par.workers);
    // Layout: the two counters, then for each worker its WorkerTotals followed by its histogram.
    // The body and the merge below compute the same offsets, so change them together.
    SharedMemory mem(AlignUp(sizeof(std::atomic<uint64_t>) * 2) + perWorker * workers);
    // The counters must exist before the fork, so that every process works on the same two. next
    // hands out units; done serves the progress display alone.
    auto* next = new (mem.Data()) std::atomic<uint64_t>(0);
    auto* done = new (mem.Data() + sizeof(std::atomic<uint64_t>)) std::atomic<uint64_t>(0);
    unsigned char* base = mem.Data() + AlignUp(sizeof(std::atomic<uint64_t>) * 2);

    // Cells of each variable, so a copied cell is written once per change.
    // Plain arrays: the loop also runs in unoptimised sanitiser builds.
    int cellsOf[9][9] = {};
    int cellCount[9] = {};
    // Inverts varOf: if cells 3, 4 and 5 all have variable 3, cellsOf[3] becomes 3, 4, 5 and
    // cellCount[3] becomes 3.
    for (int i = 0; i < 9; ++i) cellsOf[en.varOf[i]][cellCount[en.varOf[i]]++] = i;
    // May be 0 when the units fix every variable. A unit is then one window of weight prefix[0],
    // and the odometer stops after evaluating it.
    const int free = en.vars - en.fixedVars;
    const int k = static_cast<int>(active.size());
    const int8_t* symbolOf = active.data();
    const uint64_t* entries = en.entries.data();

    // Runs in a forked child, where Vorn_Data is a private copy; only what is written through base
    // reaches the parent.
    auto body = [&](int worker) {
        auto* totals = reinterpret_cast<WorkerTotals*>(base + perWorker * worker);
        auto* hist = reinterpret_cast<uint64_t*>(base + perWorker * worker + AlignUp(sizeof(WorkerTotals)));
        Vorn_Data::Reset();
        Vorn_Data::TotalBet = 8;  // line bet 1: WinScore is the win in line bets
        // The window is changed in place through this pointer, so the odometer rewrites just the
        // cells whose symbol moves.
        int32_t* frame = Vorn_Data::Roll_Frame.data();
        auto put = [&](int var, int8_t sym) {
            for (int c = 0; c < cellCount[var]; ++c) frame[cellsOf[var][c]] = sym;
        };
        int digit[9] = {};
        uint64_t prefix[10] = {};
        // Taking units one at a time evens out the load. Each worker ends on the first index past
        // the last unit, so the counter finishes above the unit count.
        for (uint64_t u = next->fetch_add(1); u < en.units.size(); u = next->fetch_add(1)) {
            const Unit& unit = en.units[u];
            uint64_t fixedWeight = unit.multiplicity;
            for (int v = 0; v < en.fixedVars; ++v) {
                // For example, multiplicity 4 with fixed symbols that have 2 and 3 entries gives 4
                // * 2 * 3 = 24 as the weight shared by all windows of the unit.
                fixedWeight *= entries[unit.value[v]];
                put(v, unit.value[v]);
            }
            // Odometer over the free variables; prefix[j] = weight of the digits before j.
            prefix[0] = fixedWeight;
            // Starts with every free variable on the first active symbol and fills all prefixes,
            // so that prefix[free] is the full weight of the first window.
            for (int j = 0; j < free; ++j) {
                digit[j] = 0;
                put(en.fixedVars + j, symbolOf[0]);
                prefix[j + 1] = prefix[j] * entries[symbolOf[0]];
            }
            // Evaluates before it advances: the starting window is counted too, and the loop ends
            // when no digit can move on.
            while (true) {
                // The spin's own one-pass evaluation, at line bet 1.
                const SpinEvaluation::Win result =
                    SpinEvaluation::EvaluateRows(SpinEvaluation::RowOf(frame[0], frame[1], frame[2]),
                                                 SpinEvaluation::RowOf(frame[3], frame[4], frame[5]),
                                                 SpinEvaluation::RowOf(frame[6], frame[7], frame[8]), 8);
                const uint64_t w = prefix[free];
                const int64_t win = result.score;
                // Checked before the histogram is indexed. Such a window is left out of the
                // weights and reported by the parent.
                if (win < 0 || win > bound) [[unlikely]] {
                    totals->outOfRange += 1;
                } else {
                    // A slot of 0 means this win is new to the worker, because every weight added
                    // is at least 1: active symbols have entries and multiplicities start at 1.
                    if (hist[win] == 0) [[unlikely]] {
                        if (totals->listed < kMaxListed) totals->wins[totals->listed] = static_cast<int32_t>(win);
                        // Counts on past kMaxListed although nothing more is stored; that is how
                        // the parent learns that the list is incomplete.
                        totals->listed += 1;
                    }
                    hist[win] += w;
                }
                if (result.big) totals->big += w;
                // The exclusive or of two equal cells is 0, so the combined bits stay 0 only if
                // all nine cells match the first. This needs no branch for each cell.
                int32_t differ = 0;
                for (int c = 1; c < 9; ++c) differ |= frame[c] ^ frame[0];
                if (differ == 0) totals->allEqual += w;
                totals->evaluations += 1;

                // Finds the rightmost digit that can still rise. With three symbols, digits 0 1 2
                // become 0 2 0: the middle one steps and the one behind it starts again.
                int j = free - 1;
                while (j >= 0 && digit[j] == k - 1) --j;
                // Every digit stands on its last symbol, so the unit is done.
                if (j < 0) break;
                digit[j] += 1;
                // Must run from left to right, since each prefix is built from the one just
                // renewed. Digits before j are untouched and keep their prefixes, so most steps
                // cost one multiplication.
                for (int t = j; t < free; ++t) {
                    if (t > j) digit[t] = 0;
                    const int8_t sym = symbolOf[digit[t]];
                    put(en.fixedVars + t, sym);
                    prefix[t + 1] = prefix[t] * entries[sym];
                }
            }
            // Relaxed order will do: the number only feeds the progress display, and the parent
            // reads the results after the workers have ended.
            done->fetch_add(1, std::memory_order_relaxed);
        }
        // Matters when the body runs in this process, where the game state it changed is the
        // caller's own.
        Vorn_Data::Reset();
    };

    const size_t unitCount = en.units.size();
    auto poll = [&] {
        if (par.progress) par.progress(static_cast<double>(done->load()) / static_cast<double>(unitCount));
    };
    // A single pass as worker 0 takes all units. The blocks of the other workers stay zero and add
    // nothing in the merge below.
    if (!mem.Shared()) {
        body(0);
    } else if (!RunWorkers(workers, body, poll)) {
        Log::Error("SlotMath: an enumeration worker failed");
        // Partial histograms are dropped, because units taken by a failed worker would be missing
        // from them without a trace.
        result.complete = false;
        return result;
    }
    poll();

    for (int w = 0; w < workers; ++w) {
        const auto* totals = reinterpret_cast<const WorkerTotals*>(base + perWorker * w);
        const auto* hist = reinterpret_cast<const uint64_t*>(base + perWorker * w + AlignUp(sizeof(WorkerTotals)));
        // Skips empty slots, so the result's weights contain only wins that do occur.
        auto take = [&](int64_t win) {
            if (hist[win]) {
                result.weights[win] += hist[win];
                result.total += hist[win];
            }
        };
        // The list lets the parent touch a few slots instead of every page of a long histogram.
        if (totals->listed <= kMaxListed) {
            for (uint32_t i = 0; i < totals->listed; ++i) take(totals->wins[i]);
        } else {
            for (int64_t win = 0; win <= bound; ++win) take(win);
        }
        result.bigWeight += totals->big;
        result.allEqualWeight += totals->allEqual;
        result.evaluations += totals->evaluations;
        if (totals->outOfRange) {
            Log::Error("SlotMath: " + std::to_string(totals->outOfRange) + " windows won outside [0, " +
                       std::to_string(bound) + "] line bets and were left out");
        }
    }
    Vorn_Data::Reset();
    return result;
}

// Number of active symbols and their list, for unit construction.
std::vector<int8_t> ActiveSymbols(const std::array<uint64_t, 9>& entries) {
    std::vector<int8_t> a;
    for (int s = 0; s < 9; ++s) {
        if (entries[s] > 0) a.push_back(static_cast<int8_t>(s));
    }
    return a;
}

// Every assignment of the first `n` variables, multiplicity 1.
std::vector<Unit> AllUnits(const std::vector<int8_t>& active, int n) {
    std::vector<Unit> units;
    const int k = static_cast<int>(active.size());
    uint64_t count = 1;
    for (int i = 0; i < n; ++i) count *= k;
    for (uint64_t c = 0; c < count; ++c) {
        Unit u;
        uint64_t x = c;
        for (int i = n - 1; i >= 0; --i) {
            u.value[i] = active[x % k];
            x /= k;
        }
        units.push_back(u);
    }
    return units;
}

}  // namespace

// Digits come out lowest first and are reversed at the end: 407 is collected as 7, 0, 4. Zero is
// handled apart because the loop would leave the text empty.
std::string ToString(u128 v) {
    if (v == 0) return "0";
    std::string s;
    while (v > 0) {
        s.push_back(static_cast<char>('0' + static_cast<int>(v % 10)));
        v /= 10;
    }
    std::reverse(s.begin(), s.end());
    return s;
}

// evaluations counts windows looked at, whatever their weight; total carries the weight.
void WinDistribution::Add(int64_t win, bool big, bool allEqual, u128 weight) {
    weights[win] += weight;
    total += weight;
    if (big) bigWeight += weight;
    if (allEqual) allEqualWeight += weight;
    evaluations += 1;
}

// The scale brings the other distribution onto a common base before adding, so that the weights
// stay whole numbers. evaluations is not scaled, as it measures work done, and one incomplete part
// makes the sum incomplete.
void WinDistribution::Merge(const WinDistribution& other, u128 scale) {
    for (const auto& [win, w] : other.weights) weights[win] += w * scale;
    total += other.total * scale;
    bigWeight += other.bigWeight * scale;
    allEqualWeight += other.allEqualWeight * scale;
    evaluations += other.evaluations;
    complete = complete && other.complete;
}

// A win that never occurred is 0, not an error, and the test of total avoids dividing by zero.
double WinDistribution::Probability(int64_t win) const {
    auto it = weights.find(win);
    return it == weights.end() || total == 0 ? 0.0 : ToDouble(it->second) / ToDouble(total);
}

// A spin hits when it pays anything at all. The empty case is tested first, since Probability(0)
// is 0 there and would turn into a hit rate of 1. If no window pays 0 the answer is exactly 1,
// which SolveLongRun tests for.
double WinDistribution::HitRate() const {
    return total == 0 ? 0.0 : 1.0 - Probability(0);
}
double WinDistribution::BigRate() const {
    return total == 0 ? 0.0 : ToDouble(bigWeight) / ToDouble(total);
}
double WinDistribution::AllEqualRate() const {
    return total == 0 ? 0.0 : ToDouble(allEqualWeight) / ToDouble(total);
}

// Wins must not be negative: the cast to an unsigned type would turn one into a huge number.
u128 WinDistribution::SumWin() const {
    u128 sum = 0;
    for (const auto& [win, w] : weights) sum += w * static_cast<u128>(win);
    return sum;
}

double WinDistribution::Mean() const {
    if (total == 0) return 0.0;
    // Whole and fractional parts apart, so the quotient keeps double precision.
    const u128 sum = SumWin();
    // With sum 17 and total 8 this is 2 + 1/8 = 2.125.
    return ToDouble(sum / total) + ToDouble(sum % total) / ToDouble(total);
}

// The mean of the squared win. Unlike a standard deviation it can be averaged across kinds of spin
// by their shares, which is what SolveLongRun does.
double WinDistribution::SecondMoment() const {
    if (total == 0) return 0.0;
    u128 sum = 0;
    for (const auto& [win, w] : weights) sum += w * static_cast<u128>(win) * static_cast<u128>(win);
    return ToDouble(sum / total) + ToDouble(sum % total) / ToDouble(total);
}

double WinDistribution::StdDev() const {
    const double m = Mean();
    // For wins that are nearly all alike, rounding can push the difference slightly below zero,
    // and the square root would then give NaN.
    return std::sqrt(std::max(0.0, SecondMoment() - m * m));
}

double WinDistribution::Rtp() const {
    // Wins are counted in line bets and a spin costs eight of them, so a mean win of 7.6 is a
    // return of 0.95.
    return Mean() / 8.0;
}

// The map is ordered by win, so the first entry with weight from the top end is the answer;
// entries of weight 0, which Add and Merge can create, are passed over.
int64_t WinDistribution::MaxWin() const {
    for (auto it = weights.rbegin(); it != weights.rend(); ++it) {
        if (it->second > 0) return it->first;
    }
    return 0;
}

std::string WinDistribution::RtpFraction() const {
    if (total == 0) return "0/1";
    // The factor 8 is the cost of a spin in line bets. A sum of 6 over a total of 2 is 6/16 and
    // comes out as 3/8; a sum of 0 reduces to 0/1.
    u128 p = SumWin(), q = total * 8;
    const u128 g = Gcd(p, q);
    if (g > 1) {
        p /= g;
        q /= g;
    }
    return ToString(p) + "/" + ToString(q);
}

std::array<uint64_t, 9> EntriesOf(std::span<const int32_t> list) {
    std::array<uint64_t, 9> entries{};
    for (int32_t s : list) {
        // Values outside 0 to 8 are ignored. ListSize goes through this function too, so the base
        // used for scaling agrees with the weights.
        if (s >= 0 && s < 9) entries[s] += 1;
    }
    return entries;
}

// Forks one child for each worker number and waits for them all. The body must leave its results
// in shared memory, as anything else it changes vanishes with the child. False means that a child
// was killed, ended with an error or could not be waited for.
bool RunWorkers(int workers, const std::function<void(int)>& body, const std::function<void()>& poll) {
    workers = std::max(1, workers);
    // Buffered output is written before the fork; otherwise each child would inherit a copy of it
    // that could be printed again.
    std::fflush(nullptr);
    std::vector<pid_t> pids;
    bool ok = true;
    for (int w = 0; w < workers; ++w) {
        const pid_t pid = fork();
        if (pid == 0) {
            body(w);
            // Straight out: a worker has nothing to tidy, and the at-exit
            // checks of a sanitizer would count the parent's threads, which
            // the fork copied only as records, as the worker's leaks.
            syscall(SYS_exit_group, 0);
        }
        if (pid < 0) {
            Log::Error("SlotMath: fork failed (" + std::string(std::strerror(errno)) + "), worker runs in-process");
            // The parent does this share itself and polls nothing meanwhile; children already
            // started keep running.
            body(w);
            continue;
        }
        pids.push_back(pid);
    }
    // Reaped within a millisecond of finishing, so short jobs are not kept
    // waiting by the poll; the poll itself runs about ten times a second.
    auto lastPoll = std::chrono::steady_clock::now();
    while (!pids.empty()) {
        for (auto it = pids.begin(); it != pids.end();) {
            int status = 0;
            // WNOHANG returns 0 at once while the child still runs, so a single loop can watch all
            // children and still call poll.
            const pid_t r = waitpid(*it, &status, WNOHANG);
            // An interrupted call is tried again in the next round. Any other error means this
            // child's status can no longer be had, so it is dropped from the list and counted as a
            // failure instead of being waited for without end.
            if (r == *it || (r < 0 && errno != EINTR)) {
                if (r < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) ok = false;
                it = pids.erase(it);
            } else {
                ++it;
            }
        }
        if (pids.empty()) break;
        const auto now = std::chrono::steady_clock::now();
        if (poll && now - lastPoll >= std::chrono::milliseconds(100)) {
            poll();
            lastPoll = now;
        }
        usleep(500);
    }
    return ok;
}

// Nine independent cells, with the corners fixed by the units and the other five run through by
// the odometer. For nine active symbols, symmetry folds the 6561 corner patterns into 1035 units
// of 9^5 = 59049 windows each.
WinDistribution ExactNormal(std::span<const int32_t> list, const Parallel& par) {
    Enumeration en;
    en.entries = EntriesOf(list);
    const auto active = ActiveSymbols(en.entries);
    if (active.empty()) return {};
    // Variables: corners 0, 2, 6, 8 (fixed per unit), then centre and edges.
    const std::array<int, 9> order = {0, 2, 6, 8, 4, 1, 3, 5, 7};
    // The corners come first because every symmetry maps corners to corners, so the fixed
    // variables can be folded on their own. Cell 6, for instance, gets variable 2 and cell 4 gets
    // variable 4.
    for (int v = 0; v < 9; ++v) en.varOf[order[v]] = v;
    en.vars = 9;
    en.fixedVars = 4;

    const auto group = SquareSymmetries();
    if (!LinesAreSymmetric(group)) {
        // Without the symmetry every pattern is its own unit; the weights come out the same, for
        // more windows.
        en.units = AllUnits(active, 4);
        return RunEnumeration(en, par);
    }
    // Corner patterns up to symmetry: (corners, rest) and g(corners, rest) pay
    // the same and weigh the same, so each pattern stands for its whole orbit.
    const int k = static_cast<int>(active.size());
    const std::array<int, 4> corners = {0, 2, 6, 8};
    // Keyed by the smallest code among a pattern's eight images, which is the same for every
    // member of an orbit.
    std::map<uint32_t, Unit> orbits;
    for (const Unit& u : AllUnits(active, 4)) {
        std::array<int, 9> index{};  // active index by cell
        for (int c = 0; c < 4; ++c) {
            index[corners[c]] = static_cast<int>(std::find(active.begin(), active.end(), u.value[c]) - active.begin());
        }
        // The four corners are read as a base-k number. With k = 9, index 1 in corner 0 and 0
        // elsewhere is 729; its images are 81, 9 and 1, so best is 1 and the orbit has four
        // members.
        uint32_t best = UINT32_MAX;
        for (const Perm& g : group) {
            std::array<int, 9> image{};
            for (int c : corners) image[g[c]] = index[c];
            uint32_t code = 0;
            for (int c : corners) code = code * k + image[c];
            best = std::min(best, code);
        }
        auto [it, fresh] = orbits.try_emplace(best);
        if (fresh) {
            // Decodes the representative from its code, last corner first because that is the
            // lowest digit. value[c] fits variable c since the variable order begins with these
            // same corners.
            uint32_t x = best;
            for (int c = 3; c >= 0; --c) {
                it->second.value[c] = active[x % k];
                x /= k;
            }
            // A new Unit starts with multiplicity 1; it is set to 0 so that the increment below
            // counts this pattern exactly once.
            it->second.multiplicity = 0;
        }
        it->second.multiplicity += 1;
    }
    for (const auto& [code, unit] : orbits) en.units.push_back(unit);
    return RunEnumeration(en, par);
}

// Cells that show one label after the forcing always share a symbol and become one variable, so
// the enumeration has fewer than nine digits when cells are copied. The total is n^vars for a list
// of n entries.
WinDistribution ExactForcedLine(std::span<const int32_t> list, int32_t L, const Parallel& par) {
    // Which cell each cell copies, read off the game code: label every cell
    // by its own number and let Get_OneLine_Fin force line L.
    Vorn_Data::Reset();
    for (int i = 0; i < 9; ++i) Vorn_Data::Roll_Frame[i] = i;
    Random::ClearScript();
    Random::Script({L});
    Vorn_Data::Get_OneLine_Fin();
    // A copy, taken before Reset touches the frame again.
    const auto source = Vorn_Data::Roll_Frame;
    Vorn_Data::Reset();

    std::vector<int> sources;
    for (int32_t s : source) {
        if (std::find(sources.begin(), sources.end(), s) == sources.end()) sources.push_back(s);
    }
    // Numbers the variables by their source cell. If cells 4 and 5 both copied cell 3 and the rest
    // kept their own, the sources would be 0, 1, 2, 3, 6, 7, 8; cells 3 to 5 would have variable 3
    // and cell 6 variable 4.
    std::sort(sources.begin(), sources.end());
    Enumeration en;
    en.entries = EntriesOf(list);
    const auto active = ActiveSymbols(en.entries);
    if (active.empty()) return {};
    en.vars = static_cast<int>(sources.size());
    for (int i = 0; i < 9; ++i) {
        en.varOf[i] = static_cast<int>(std::find(sources.begin(), sources.end(), source[i]) - sources.begin());
    }
    // Two fixed variables cut the work into enough pieces to share out: 81 units for nine active
    // symbols.
    en.fixedVars = std::min(2, en.vars);
    en.units = AllUnits(active, en.fixedVars);
    return RunEnumeration(en, par);
}

namespace {

// Merges the eight forced-line distributions with chance 1/8 each: every
// line's total is n^vars for its number of source cells, so each is scaled to
// the largest power of n first.
WinDistribution MergeForcedLines(const std::array<WinDistribution, 8>& lines, u128 n) {
    int maxVars = 0;
    std::array<int, 8> vars{};
    for (int L = 0; L < 8; ++L) {
        int v = 0;
        // Recovers the number of variables by counting divisions: for n = 20 a total of 20^7 gives
        // 7. The test n > 1 keeps out a division by 0 and an endless loop for n = 1.
        for (u128 t = lines[L].total; t > 1 && n > 1; t /= n) ++v;
        vars[L] = v;
        maxVars = std::max(maxVars, v);
    }
    WinDistribution all;
    // If the most variables is 7, a line with 6 is multiplied by n once, which brings its n^6 up
    // to n^7.
    for (int L = 0; L < 8; ++L) all.Merge(lines[L], Power(n, maxVars - vars[L]));
    return all;
}

u128 ListSize(std::span<const int32_t> list) {
    const auto entries = EntriesOf(list);
    return std::accumulate(entries.begin(), entries.end(), uint64_t{0});
}

}  // namespace

// ComputeExact does not call this: it wants the single lines as well and merges those itself.
WinDistribution ExactForced(std::span<const int32_t> list, const Parallel& par) {
    std::array<WinDistribution, 8> lines;
    for (int32_t L = 0; L < 8; ++L) lines[L] = ExactForcedLine(list, L, par);
    return MergeForcedLines(lines, ListSize(list));
}

// The window follows from one scripted draw, so its nine values, each of weight 1, are the whole
// distribution.
WinDistribution ExactNineDifferent() {
    WinDistribution d;
    Vorn_Data::Reset();
    Vorn_Data::TotalBet = 8;
    Random::ClearScript();
    for (int32_t s = 0; s < 9; ++s) {
        Random::Script({s});
        Vorn_Data::Get_9Roll_Fin();
        EvaluateWindow();
        const auto& f = Vorn_Data::Roll_Frame;
        const bool allEqual = std::all_of(f.begin(), f.end(), [&](int32_t c) { return c == f[0]; });
        d.Add(Vorn_Data::WinScore, Vorn_Data::IsBigWin, allEqual, 1);
    }
    Vorn_Data::Reset();
    return d;
}

// The symbol alone decides the window, so nine evaluations suffice; the work is in the weights,
// which make the chances whole numbers.
WinDistribution ExactAllSame() {
    using V = Vorn_Data;
    WinDistribution d;
    V::Reset();
    V::TotalBet = 8;
    for (int32_t s = 0; s < 9; ++s) {
        // P(s) = LowOdds/LowRange / LowEnd for a low symbol, else the rest over the high ones.
        const u128 weight = s < V::AllSame_LowEnd
                                ? static_cast<u128>(V::AllSame_LowOdds) * (9 - V::AllSame_LowEnd)
                                : static_cast<u128>(V::AllSame_LowRange - V::AllSame_LowOdds) * V::AllSame_LowEnd;
        V::Get_All_Fin(s);
        EvaluateWindow();
        d.Add(V::WinScore, V::IsBigWin, true, weight);
    }
    V::Reset();
    return d;
}

const char* KindName(SpinKind k) {
    switch (k) {
        case SpinKind::Normal:
            return "normal window";
        case SpinKind::Forced:
            return "forced line";
        case SpinKind::NineDifferent:
            return "nine different";
        case SpinKind::AllSame:
            return "all same";
    }
    return "?";
}

// Models the counters as a Markov chain with states (k, n): k spins to go before a nine-different
// window is due, n losses in a row. It solves for the share of time spent in each state, then
// mixes the figures of the four kinds by those shares.
LongRun SolveLongRun(const std::array<WinDistribution, kSpinKinds>& kinds) {
    using V = Vorn_Data;
    LongRun lr;
    // After a nine-different window a new x below Next_9Type_End is drawn and the chain goes to k
    // = x - 1, hence End - 2; the other term makes room for the first interval.
    lr.maxK = std::max(V::Next_9Type_End - 2, V::First_9Type_End - 1);
    // Longer streaks share the last state, since at the limit and beyond the next spin is chosen
    // in the same way.
    lr.maxN = V::NoWin_Limit;
    const int nK = lr.maxK + 1, nN = lr.maxN + 1, S = nK * nN;
    auto idx = [&](int k, int n) { return k * nN + n; };
    // The chance that a spin is an all-same window; it applies in every state, before the counters
    // have a say.
    const long double a = static_cast<long double>(V::AllSame_Odds) / V::AllSame_Range;
    std::array<long double, kSpinKinds> hit{};
    for (int t = 0; t < kSpinKinds; ++t) hit[t] = kinds[t].HitRate();

    // Kind of a normal-path spin in state (k, n).
    auto normalKind = [&](int k, int n) {
        // A due nine-different window goes ahead of a forced line, even when the losses have
        // reached the limit.
        if (k == 0) return SpinKind::NineDifferent;
        return n >= lr.maxN ? SpinKind::Forced : SpinKind::Normal;
    };

    // P[from][to], dense: 354 states.
    std::vector<long double> P(static_cast<size_t>(S) * S, 0.0L);
    auto add = [&](int from, int to, long double p) { P[static_cast<size_t>(from) * S + to] += p; };
    for (int k = 0; k < nK; ++k) {
        for (int n = 0; n < nN; ++n) {
            const int from = idx(k, n);
            const int lost = std::min(n + 1, lr.maxN);
            // An all-same spin at k = 0 leaves k at 0, so the nine-different window stays due for
            // the next spin.
            const int kDown = std::max(k - 1, 0);
            const long double hA = hit[static_cast<int>(SpinKind::AllSame)];
            add(from, idx(kDown, 0), a * hA);
            add(from, idx(kDown, lost), a * (1 - hA));
            const SpinKind kind = normalKind(k, n);
            const long double h = hit[static_cast<int>(kind)];
            if (kind == SpinKind::NineDifferent) {
                const int span = V::Next_9Type_End - V::Next_9Type_Min;
                for (int x = V::Next_9Type_Min; x < V::Next_9Type_End; ++x) {
                    // x is uniform over span values, so each gets an equal part. The spin just
                    // made starts the new interval: x = 10 leads to k = 9, and the tenth spin from
                    // here is due.
                    add(from, idx(x - 1, 0), (1 - a) * h / span);
                    add(from, idx(x - 1, lost), (1 - a) * (1 - h) / span);
                }
            } else {
                add(from, idx(kDown, 0), (1 - a) * h);
                add(from, idx(kDown, lost), (1 - a) * (1 - h));
            }
        }
    }

    // pi (P - I) = 0 with sum pi = 1: Gaussian elimination with partial pivoting.
    std::vector<long double> A(static_cast<size_t>(S) * (S + 1), 0.0L);
    auto at = [&](int r, int c) -> long double& { return A[static_cast<size_t>(r) * (S + 1) + c]; };
    for (int r = 0; r < S; ++r) {
        // Row r is the balance of state r, inflow minus its own share, which is why P is read with
        // its indices swapped.
        for (int c = 0; c < S; ++c) at(r, c) = P[static_cast<size_t>(c) * S + r] - (r == c ? 1.0L : 0.0L);
    }
    // The balance equations add up to zero, so one of them says nothing new. The last is replaced
    // by the condition that all shares sum to 1; without it the zero vector would be a solution.
    for (int c = 0; c < S; ++c) at(S - 1, c) = 1.0L;
    at(S - 1, S) = 1.0L;
    for (int col = 0; col < S; ++col) {
        int pivot = col;
        for (int r = col + 1; r < S; ++r) {
            if (std::fabs(at(r, col)) > std::fabs(at(pivot, col))) pivot = r;
        }
        if (std::fabs(at(pivot, col)) < 1e-300L) continue;  // a state no spin can reach
        if (pivot != col) {
            for (int c = 0; c <= S; ++c) std::swap(at(pivot, c), at(col, c));
        }
        // Clears the column above the pivot as well as below, so each unknown can be read off the
        // diagonal with no back substitution.
        for (int r = 0; r < S; ++r) {
            if (r == col || at(r, col) == 0.0L) continue;
            const long double f = at(r, col) / at(col, col);
            for (int c = col; c <= S; ++c) at(r, c) -= f * at(col, c);
        }
    }
    lr.stationary.assign(S, 0.0);
    for (int r = 0; r < S; ++r) {
        const long double d = at(r, r);
        // Rounding may leave a tiny negative share, which is raised to 0; an unknown without a
        // pivot is set to 0.
        lr.stationary[r] = d == 0.0L ? 0.0 : static_cast<double>(std::max(0.0L, at(r, S) / d));
    }

    long double mean = 0, second = 0, hitRate = 0, big = 0, allEqual = 0;
    std::array<long double, kSpinKinds> share{};
    lr.streakEndRate.assign(nN, 0.0);
    for (int k = 0; k < nK; ++k) {
        for (int n = 0; n < nN; ++n) {
            const long double p = lr.stationary[idx(k, n)];
            const SpinKind kind = normalKind(k, n);
            // In each state the share p is split between an all-same spin and the kind the
            // counters call for, so the kind shares add up to the sum of the state shares.
            share[static_cast<int>(SpinKind::AllSame)] += p * a;
            share[static_cast<int>(kind)] += p * (1 - a);
            const long double pHit =
                a * hit[static_cast<int>(SpinKind::AllSame)] + (1 - a) * hit[static_cast<int>(kind)];
            // n is the streak before the spin, so a win here ends a streak of n losses. A win at n
            // = 0 ends none.
            if (n >= 1) lr.streakEndRate[n] += static_cast<double>(p * pHit);
            // Taken before the spin and at NoWin_Limit losses, the same moment at which RunChunk
            // counts it.
            if (n >= lr.maxN) lr.afterFiveLossesRate += static_cast<double>(p);
        }
    }
    for (int t = 0; t < kSpinKinds; ++t) {
        lr.kindShare[t] = static_cast<double>(share[t]);
        mean += share[t] * kinds[t].Mean();
        // Second moments are mixed, not deviations. Two kinds of equal share that always pay 0 and
        // 10 have no spread of their own, yet together mean 5, second moment 50 and deviation 5.
        second += share[t] * kinds[t].SecondMoment();
        hitRate += share[t] * kinds[t].HitRate();
        big += share[t] * kinds[t].BigRate();
        allEqual += share[t] * kinds[t].AllEqualRate();
    }
    lr.meanWin = static_cast<double>(mean);
    lr.stdDev = static_cast<double>(std::sqrt(std::max(0.0L, second - mean * mean)));
    lr.rtp = lr.meanWin / 8.0;
    lr.hitRate = static_cast<double>(hitRate);
    lr.bigRate = static_cast<double>(big);
    lr.allEqualRate = static_cast<double>(allEqual);
    lr.nineDifferentRate = lr.kindShare[static_cast<int>(SpinKind::NineDifferent)];

    double ends = 0;
    for (double r : lr.streakEndRate) ends += r;
    lr.streakShare.assign(nN, 0.0);
    // Turns the rates per spin into shares among all streaks that end; with no such streak they
    // stay 0.
    for (int n = 1; n < nN; ++n) lr.streakShare[n] = ends > 0 ? lr.streakEndRate[n] / ends : 0.0;
    // Streaks stop at the cap only when every spin there wins.
    bool capped = true;
    for (int k = 0; k < nK; ++k) {
        const SpinKind kind = normalKind(k, lr.maxN);
        // States that never occur do not matter. If a spin at the limit can lose, the last state
        // also holds longer streaks and no maximum can be given.
        if (lr.stationary[idx(k, lr.maxN)] > 0 &&
            (hit[static_cast<int>(kind)] < 1 || hit[static_cast<int>(SpinKind::AllSame)] < 1)) {
            capped = false;
        }
    }
    // -1 stands for no known upper end.
    lr.longestStreak = -1;
    if (capped) {
        for (int n = 0; n < nN; ++n) {
            double p = 0;
            for (int k = 0; k < nK; ++k) p += lr.stationary[idx(k, n)];
            // n rises, so the last length with any probability is the one kept.
            if (p > 0) lr.longestStreak = n;
        }
    }
    return lr;
}

// Order matters: the long run needs all four kinds, and the mixed distribution needs the long
// run's shares.
ExactReport ComputeExact(const Parallel& par) {
    const auto start = Clock::now();
    ExactReport r;
    r.workers = std::max(1, par.workers);
    r.usedSymmetry = LinesAreSymmetric(SquareSymmetries());
    const std::span<const int32_t> list(Vorn_Data::FinList_M1);

    // Progress over the whole report: the normal windows are most of the work.
    Parallel part = par;
    auto stage = [&](double from, double to) {
        // from and to are captured by value because the function is called long after stage has
        // returned.
        part.progress = [&par, from, to](double f) {
            if (par.progress) par.progress(from + (to - from) * f);
        };
    };
    stage(0.0, 0.8);
    r.kinds[static_cast<int>(SpinKind::Normal)] = ExactNormal(list, part);
    for (int32_t L = 0; L < 8; ++L) {
        stage(0.8 + 0.2 * L / 8, 0.8 + 0.2 * (L + 1) / 8);
        r.forcedByLine[L] = ExactForcedLine(list, L, part);
    }
    r.complete = r.kinds[static_cast<int>(SpinKind::Normal)].complete;
    for (const auto& d : r.forcedByLine) r.complete = r.complete && d.complete;
    // Uses the lines just computed, so they are not enumerated a second time.
    r.kinds[static_cast<int>(SpinKind::Forced)] = MergeForcedLines(r.forcedByLine, ListSize(list));
    r.kinds[static_cast<int>(SpinKind::NineDifferent)] = ExactNineDifferent();
    r.kinds[static_cast<int>(SpinKind::AllSame)] = ExactAllSame();
    r.longRun = SolveLongRun(r.kinds);
    for (int t = 0; t < kSpinKinds; ++t) {
        const auto& d = r.kinds[t];
        for (const auto& [win, w] : d.weights) {
            // Each kind's weights are first divided by its own total, as the totals differ in size
            // between kinds. A kind with no weights is passed over and never divides by 0.
            r.longRunDistribution[win] += r.longRun.kindShare[t] * ToDouble(w) / ToDouble(d.total);
        }
    }
    if (par.progress) par.progress(1.0);
    r.seconds = Seconds(start);
    return r;
}

// Three equal symbols 0 to 6 give types 1 to 7. Type 8 is kept for a mix of 7s and 8s, so three 7s
// give 9 and three 8s give 10; 0 means no line. The result indexes arrays of 11.
int32_t CompareLineType(int32_t a, int32_t b, int32_t c) {
    if (a == b && b == c) return a + 1 < 8 ? a + 1 : a + 2;
    auto seven = [](int32_t v) { return v == 7 || v == 8; };
    if (seven(a) && seven(b) && seven(c)) return 8;
    return 0;
}

CompareTurnOdds CompareOdds() {
    // Counted in whole draws, then weighted: ordinary draws (all four cells
    // uniform in [0, 9)) 99 in 100, forced draws (house uniform, the player
    // cells one symbol in [0, 5)) 1 in 100.
    std::array<std::array<int, 11>, 3> ordinary{}, forced{};
    // The higher cell wins: 0 is a win for the player, 1 a draw, 2 a loss.
    auto result = [](int32_t house, int32_t picked) { return picked > house ? 0 : (picked == house ? 1 : 2); };
    for (int32_t h = 0; h < 9; ++h) {
        for (int32_t a = 0; a < 9; ++a) {
            for (int32_t b = 0; b < 9; ++b) {
                // Only the first cell is compared with the house, while all three make the line.
                // The two results are therefore linked and have to be counted together.
                for (int32_t c = 0; c < 9; ++c) ordinary[result(h, a)][CompareLineType(a, b, c)] += 1;
            }
        }
        for (int32_t v = 0; v < 5; ++v) forced[result(h, v)][CompareLineType(v, v, v)] += 1;
    }
    CompareTurnOdds o;
    std::array<int, 3> ordinaryBy{}, forcedBy{};
    std::array<int, 11> ordinaryLine{}, forcedLine{};
    for (int r = 0; r < 3; ++r) {
        for (int t = 0; t < 11; ++t) {
            // 6561 is 9^4, the number of ordinary draws, and 45 is 9 * 5, the number of forced
            // ones.
            o.joint[r][t] = 0.99 * ordinary[r][t] / 6561 + 0.01 * forced[r][t] / 45;
            ordinaryBy[r] += ordinary[r][t];
            forcedBy[r] += forced[r][t];
            ordinaryLine[t] += ordinary[r][t];
            forcedLine[t] += forced[r][t];
        }
    }
    // Ordinary draws win in 2916 of 6561 cases and forced ones in 10 of 45, so this is 0.44 +
    // 0.00222, about 0.4422.
    o.win = 0.99 * ordinaryBy[0] / 6561 + 0.01 * forcedBy[0] / 45;
    o.draw = 0.99 * ordinaryBy[1] / 6561 + 0.01 * forcedBy[1] / 45;
    o.lose = 0.99 * ordinaryBy[2] / 6561 + 0.01 * forcedBy[2] / 45;
    for (int t = 0; t < 11; ++t) o.line[t] = 0.99 * ordinaryLine[t] / 6561 + 0.01 * forcedLine[t] / 45;
    return o;
}

namespace {

struct CompareState {
    int64_t stake;
    int64_t jackpot;
    bool operator==(const CompareState& o) const { return stake == o.stake && jackpot == o.jackpot; }
};

struct CompareStateHash {
    size_t operator()(const CompareState& s) const {
        // The hex constant does not fit a signed 64-bit type, so the product is unsigned and wraps
        // without harm. Multiplying just one field keeps swapped pairs of stake and jackpot apart.
        return std::hash<int64_t>()(s.stake * 0x9E3779B97F4A7C15ll ^ s.jackpot);
    }
};

// Plays turns from (stake, jackpot) while `keepPlaying` says so; returns the
// expected final stake, the chance of ending with nothing, the unresolved mass
// and the mean number of turns.
CompareStrategy PlayOut(const std::string& name, int64_t stake, int64_t jackpot,
                        const std::array<int32_t, 10>& lineRates, const CompareTurnOdds& odds,
                        const std::function<bool(int64_t stake, int turns)>& keepPlaying) {
    CompareStrategy s;
    s.name = name;
    // Line prizes are paid on the opening stake, not the current one, and the result is expressed
    // as a multiple of it, so it must not be 0.
    const int64_t entry = stake;
    // Maps each state to its probability. Paths that reach the same stake and jackpot are merged,
    // which keeps the number of states down.
    std::unordered_map<CompareState, long double, CompareStateHash> live{{{stake, jackpot}, 1.0L}};
    long double expected = 0, bust = 0, turns = 0, pruned = 0;
    constexpr int kMaxTurns = 10000;
    constexpr long double kPrune = 1e-14L;
    for (int turn = 0; !live.empty() && turn <= kMaxTurns; ++turn) {
        std::unordered_map<CompareState, long double, CompareStateHash> next;
        for (const auto& [st, p] : live) {
            // Tested before keepPlaying, so a strategy is never asked about an empty stake.
            if (st.stake < 1) {  // "PB_Over": nothing left to play with
                bust += p;
                continue;
            }
            if (!keepPlaying(st.stake, turn)) {
                expected += p * st.stake;
                continue;
            }
            // Adding the chance of still playing at every turn gives the mean number of turns.
            turns += p;
            for (int r = 0; r < 3; ++r) {
                for (int t = 0; t < 11; ++t) {
                    const long double q = p * odds.joint[r][t];
                    if (q == 0) continue;
                    int64_t newStake = st.stake, jp = st.jackpot;
                    if (r == 0) {
                        newStake = 2 * st.stake;
                    } else if (r == 1) {
                        // A draw moves half the stake, rounded down, to the jackpot: a stake of 7
                        // leaves 4 and adds 3.
                        const int64_t half = st.stake / 2;
                        newStake = st.stake - half;
                        jp += half;
                    } else {
                        newStake = 0;
                    }
                    if (t >= 1) {
                        // Paid on a lost turn too, so a loss with a line goes on. With opening
                        // stake 10, rate 5 and jackpot 1200, a lost turn leaves 0 + 50 + 1200 =
                        // 1250. Coming after the draw's branch, it includes the half just added.
                        newStake += static_cast<int64_t>(lineRates[t - 1]) * entry + jp;
                        jp = 1000;
                    }
                    // Drops branches too unlikely to matter so that the state table stays small,
                    // but keeps account of their mass.
                    if (q < kPrune) {
                        pruned += q;
                        continue;
                    }
                    next[{newStake, jp}] += q;
                }
            }
        }
        live.swap(next);
    }
    // Whatever is still in play at the turn limit is unresolved as well. It is missing from both
    // the expected stake and the bust chance, and residual tells how much that is.
    for (const auto& [st, p] : live) pruned += p;
    s.expected = static_cast<double>(expected / entry);
    s.bustChance = static_cast<double>(bust);
    s.residual = static_cast<double>(pruned);
    s.meanTurns = static_cast<double>(turns);
    return s;
}

}  // namespace

// All three strategies use the same odds and the same start, so their figures compare directly.
// The first plays no turn and returns exactly the stake, which makes it the yardstick.
CompareReport ComputeCompare(int64_t stake, int32_t jackpot, const std::array<int32_t, 10>& lineRates) {
    CompareReport r;
    r.stake = stake;
    r.jackpot = jackpot;
    r.lineRates = lineRates;
    r.odds = CompareOdds();
    r.strategies.push_back(
        PlayOut("take the win at once", stake, jackpot, lineRates, r.odds, [](int64_t, int) { return false; }));
    r.strategies.push_back(
        PlayOut("play one turn", stake, jackpot, lineRates, r.odds, [](int64_t, int turns) { return turns < 1; }));
    // Two doublings are a factor of 4. Draws shrink the stake and line prizes raise it, so the
    // target can be reached or passed in other ways than two wins.
    const int64_t target = 4 * stake;
    r.strategies.push_back(PlayOut("play until the stake has doubled twice", stake, jackpot, lineRates, r.odds,
                                   [target](int64_t s, int) { return s < target; }));
    return r;
}

// The mixing steps of SplitMix64, on unsigned numbers that wrap. A chunk's seed depends only on
// the run's seed and the chunk number, so a run can be repeated with any number of workers.
uint64_t ChunkSeed(uint64_t seed, uint64_t chunk) {
    uint64_t z = seed + 0x9E3779B97F4A7C15ull * (chunk + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The factor for a two-sided 95% interval. Up to 30 degrees of freedom it is tabulated; beyond
// that a series in 1/df corrects the normal quantile, giving about 1.998 for df = 63.
double TQuantile975(uint64_t df) {
    static const double table[] = {0,     12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228,
                                   2.201, 2.179,  2.160, 2.145, 2.131, 2.120, 2.110, 2.101, 2.093, 2.086, 2.080,
                                   2.074, 2.069,  2.064, 2.060, 2.056, 2.052, 2.048, 2.045, 2.042};
    // One chunk says nothing about spread, so the interval becomes infinitely wide.
    if (df == 0) return INFINITY;
    if (df <= 30) return table[df];
    const double z = 1.959964, d = static_cast<double>(df);
    return z + (z * z * z + z) / (4 * d) + (5 * std::pow(z, 5) + 16 * z * z * z + 3 * z) / (96 * d * d);
}

namespace {

// Slot 7 collects streaks of seven and more; slot 0 stays at 0.
constexpr int kStreakSlots = 8;

// Plain data, as it lies in shared memory that starts as zero bytes: finished remains 0 for a
// chunk whose worker ended early.
struct ChunkResult {
    int64_t sumWin;
    double sumWin2;
    int64_t hits, big, nineDifferent, allEqual, afterFive;
    int64_t streakEnds[kStreakSlots];
    int32_t longest;
    int32_t finished;
};

void RunChunk(uint64_t seed, uint64_t c, uint64_t spins, uint64_t burnIn, ChunkResult& out,
              std::atomic<uint64_t>& progress) {
    using V = Vorn_Data;
    Random::ClearScript();
    Random::Seed(ChunkSeed(seed, c));
    V::Reset();
    V::TotalBet = 8;  // line bet 1
    // Uncounted spins that carry the counters away from their reset state towards the long-run mix
    // that SolveLongRun describes.
    for (uint64_t i = 0; i < burnIn; ++i) V::Get_Roll_Fin();
    // The spins are Get_Roll_Fin's own (SpinDraw::Play) with the counters and
    // the engine's state kept in locals for the whole chunk; the figures are
    // counted in locals too and gathered into out at the end.
    int64_t sumWin = 0, hits = 0, big = 0, nineDifferent = 0, allEqual = 0, afterFiveSpins = 0;
    double sumWin2 = 0;
    int64_t streakEnds[kStreakSlots] = {};
    int32_t longest = 0;
    // The streak as the burn-in left it (the game's own count of losses).
    int32_t streak = V::NoWin_Cnt;
    uint64_t reported = 0;
    // Picks up the counters where the burn-in left them; from here on the game's own are not
    // advanced.
    SpinDraw::Counters k{V::NoWin_Cnt, V::NowPlay_Cnt, V::Next_9Type_Cnt};
    int32_t cells[9];
    auto run = [&](const auto& draw) {
        for (uint64_t i = 0; i < spins; ++i) {
            // Must be read before Play, which changes the counters.
            const bool due = k.nowPlay >= k.next9Type;
            afterFiveSpins += streak >= V::NoWin_Limit;
            const SpinDraw::Spin spin = SpinDraw::Play(draw, k, V::TotalBet, cells);
            const int64_t win = spin.win.score;
            sumWin += win;
            sumWin2 += static_cast<double>(win) * static_cast<double>(win);
            // Half of all spins win: counted with masks, not a branch that mispredicts.
            const int32_t hit = win > 0;
            hits += hit;
            // streak still holds the losses before this spin. The mask adds 1 only for a win that
            // ends at least one loss.
            streakEnds[std::min(streak, kStreakSlots - 1)] += hit & (streak >= 1);
            // hit - 1 is all ones after a loss and 0 after a win, so the streak either grows by
            // one or falls to 0.
            streak = (streak + 1) & (hit - 1);
            longest = std::max(longest, streak);
            big += spin.win.big;
            // Being due is not enough, since an all-same window can come first; the count back at
            // 1 after the spin shows that the interval began anew.
            nineDifferent += due && k.nowPlay == 1;
            // Nine equal cells: three equal rows of one symbol (row a a a is 91 a).
            const uint32_t top = spin.rows[0];
            // With symbols 0 to 8, the nine multiples of 91 from 0 to 728 are exactly the rows of
            // one symbol: 2 2 2 is 182, while 1 2 3 is 102 and leaves 11.
            allEqual += (top == spin.rows[1]) & (top == spin.rows[2]) & (top % 91 == 0);
            // Reports every 65,536 spins, so that workers seldom compete for the shared counter.
            if (((i + 1) & 0xFFFF) == 0) [[unlikely]] {
                progress.fetch_add(i + 1 - reported, std::memory_order_relaxed);
                reported = i + 1;
            }
        }
    };
    // The way of drawing is chosen once for the whole chunk, and the generic lambda gives each its
    // own loop.
    if (Random::Direct()) {
        Random::Run engine;
        run(SpinDraw::RunDraw{engine});
    } else {
        run(SpinDraw::RangeDraw{});
    }
    // Adds the spins since the last report, so a finished chunk contributes exactly its size.
    // Burn-in spins are not included.
    progress.fetch_add(spins - reported, std::memory_order_relaxed);
    ChunkResult r{};
    r.sumWin = sumWin;
    r.sumWin2 = sumWin2;
    r.hits = hits;
    r.big = big;
    r.nineDifferent = nineDifferent;
    r.allEqual = allEqual;
    r.afterFive = afterFiveSpins;
    for (int k = 0; k < kStreakSlots; ++k) r.streakEnds[k] = streakEnds[k];
    r.longest = longest;
    r.finished = 1;
    // Stored in one go at the end, with finished already set, so a chunk cut short leaves its slot
    // zeroed.
    out = r;
    V::Reset();
}

}  // namespace

// Splits the run into chunks that are seeded separately and handed out by a shared counter. The
// chunks serve twice: as units of work, and as independent samples whose spread gives the
// intervals.
SimReport Simulate(const SimOptions& opt, const LongRun& exact) {
    const auto start = Clock::now();
    SimReport rep;
    rep.workers = std::max(1, opt.par.workers);
    uint64_t chunk = opt.chunk;
    // Aims at 64 chunks within limits: 1,000,000 spins make chunks of 15,625, while 100,000 spins
    // are held at the minimum of 10,000 and make 10.
    if (chunk == 0) chunk = std::clamp<uint64_t>(opt.spins / 64, 10'000, uint64_t{1} << 22);
    const uint64_t chunks = std::max<uint64_t>(1, (opt.spins + chunk - 1) / chunk);
    rep.chunk = chunk;
    rep.chunks = chunks;
    // Rounded up to whole chunks, so more spins may be played than asked for: 25,000 in chunks of
    // 10,000 become 30,000.
    rep.spins = chunks * chunk;

    const size_t header = AlignUp(sizeof(std::atomic<uint64_t>) * 2);
    SharedMemory mem(header + sizeof(ChunkResult) * chunks);
    auto* next = new (mem.Data()) std::atomic<uint64_t>(0);
    auto* progress = new (mem.Data() + sizeof(std::atomic<uint64_t>)) std::atomic<uint64_t>(0);
    auto* results = reinterpret_cast<ChunkResult*>(mem.Data() + header);
    std::memset(static_cast<void*>(results), 0, sizeof(ChunkResult) * chunks);

    auto body = [&](int) {
        for (uint64_t c = next->fetch_add(1); c < chunks; c = next->fetch_add(1)) {
            // Each chunk number is handed out once, so every result slot has a single writer and
            // needs no lock.
            RunChunk(opt.seed, c, chunk, opt.burnIn, results[c], *progress);
        }
    };
    auto poll = [&] {
        if (opt.par.progress) opt.par.progress(static_cast<double>(progress->load()) / static_cast<double>(rep.spins));
    };
    if (!mem.Shared()) {
        body(0);
    } else if (!RunWorkers(rep.workers, body, poll)) {
        rep.ok = false;
    }
    poll();
    for (uint64_t c = 0; c < chunks; ++c) {
        // Catches chunks that no worker completed, whatever RunWorkers reported.
        if (!results[c].finished) rep.ok = false;
        rep.longestStreak = std::max(rep.longestStreak, results[c].longest);
    }
    rep.seconds = Seconds(start);
    // No estimates from a partial run; the report keeps its timing and the longest streak seen.
    if (!rep.ok) return rep;

    // One estimate per quantity: the mean of the chunk means, with a Student t
    // interval from their spread (chunks are independent runs).
    const double n = static_cast<double>(chunk);
    auto estimate = [&](const std::string& name, double exactValue,
                        const std::function<double(const ChunkResult&)>& of) {
        Estimate e;
        e.name = name;
        e.exact = exactValue;
        double sum = 0, sum2 = 0;
        for (uint64_t c = 0; c < chunks; ++c) {
            const double x = of(results[c]);
            sum += x;
            sum2 += x * x;
        }
        const double m = static_cast<double>(chunks);
        e.estimate = sum / m;
        // The sample variance of the chunk values, divided by m - 1. Rounding can make it slightly
        // negative when the chunks agree closely, hence the floor at 0.
        const double var = chunks > 1 ? std::max(0.0, (sum2 - sum * sum / m) / (m - 1)) : INFINITY;
        const double half = TQuantile975(chunks - 1) * std::sqrt(var / m);
        e.low = e.estimate - half;
        e.high = e.estimate + half;
        // A mark to look closer, not a proof of error: a 95% interval misses the true value about
        // once in twenty times.
        e.outside = exactValue < e.low || exactValue > e.high;
        rep.estimates.push_back(e);
    };
    estimate("return to player", exact.rtp, [&](const ChunkResult& r) { return r.sumWin / n / 8.0; });
    estimate("hit frequency", exact.hitRate, [&](const ChunkResult& r) { return r.hits / n; });
    estimate("big-win frequency", exact.bigRate, [&](const ChunkResult& r) { return r.big / n; });
    // Each chunk yields its own deviation and these are averaged, so the estimate has an interval
    // like the others.
    estimate("std dev of win (line bets)", exact.stdDev, [&](const ChunkResult& r) {
        const double mean = r.sumWin / n;
        return std::sqrt(std::max(0.0, r.sumWin2 / n - mean * mean));
    });
    estimate("nine-different windows", exact.nineDifferentRate,
             [&](const ChunkResult& r) { return r.nineDifferent / n; });
    estimate("nine equal cells", exact.allEqualRate, [&](const ChunkResult& r) { return r.allEqual / n; });
    estimate("spins after five losses", exact.afterFiveLossesRate,
             [&](const ChunkResult& r) { return r.afterFive / n; });
    // len indexes the chain's rates and the chunk's slots alike, so NoWin_Limit has to stay below
    // kStreakSlots.
    for (int len = 1; len < static_cast<int>(exact.streakEndRate.size()); ++len) {
        estimate("losing streaks of " + std::to_string(len) + " per spin", exact.streakEndRate[len],
                 [&, len](const ChunkResult& r) { return r.streakEnds[len] / n; });
    }
    return rep;
}

}  // namespace SlotMath
