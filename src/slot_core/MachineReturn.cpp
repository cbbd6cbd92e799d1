// The machine's exact return and hit frequency from its own tables.
#include "slot_core/MachineReturn.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "slot_core/SpinEvaluation.h"
#include "slot_core/Vorn_Data.h"

namespace {

using Chances = std::array<double, 9>;

Chances SymbolChances() {
    Chances p{};
    for (int32_t s : Vorn_Data::FinList_M1) p[static_cast<size_t>(s)] += 1;
    for (double& x : p) x /= static_cast<double>(Vorn_Data::FinList_M1.size());
    return p;
}

// The count prize of Get_WinScore for n of symbol s (row 7: both sevens).
int32_t CountPrize(int s, int n) {
    if (n == 3 && s >= 4) return Vorn_Data::Rate_TypeData[static_cast<size_t>(s)][0];
    if (n >= 4 && n <= 9) return Vorn_Data::Rate_TypeData[static_cast<size_t>(s)][static_cast<size_t>(n - 3)];
    return 0;
}

double Binomial(int n, int k) {
    double c = 1;
    for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
    return c;
}

// Expected win in line bets of a window whose cells in `group` (a bit per
// cell) all hold one symbol and whose other cells are drawn independently.
double MeanWin(uint32_t group, const Chances& p) {
    const int g = __builtin_popcount(group);
    const int freeCells = 9 - g;
    double mean = 0;
    // Lines: all of a line's distinct draws alike, or all sevens of both colours.
    for (const auto& line : Vorn_Data::LineData) {
        int draws = 0;
        bool inGroup = false;
        for (int32_t c : line) {
            if (group >> c & 1u) {
                inGroup = true;
            } else {
                ++draws;
            }
        }
        draws += inGroup ? 1 : 0;
        for (size_t s = 0; s < 9; ++s) mean += std::pow(p[s], draws) * Vorn_Data::Rate_LineData[s];
        const double mixed = std::pow(p[7] + p[8], draws) - std::pow(p[7], draws) - std::pow(p[8], draws);
        mean += mixed * Vorn_Data::Rate_LineData[9];
    }
    // Counts: the free cells are binomial; the group adds g when it holds the symbol.
    for (int s = 0; s < 8; ++s) {
        const double q = s == 7 ? p[7] + p[8] : p[static_cast<size_t>(s)];
        auto expected = [&](int extra) {
            double e = 0;
            for (int x = 0; x <= freeCells; ++x) {
                e +=
                    Binomial(freeCells, x) * std::pow(q, x) * std::pow(1 - q, freeCells - x) * CountPrize(s, x + extra);
            }
            return e;
        };
        if (g == 0) {
            mean += expected(0);
        } else {
            mean += q * expected(g) + (1 - q) * expected(0);
        }
    }
    // Nine different symbols: only without a group of equal cells.
    if (g <= 1) {
        double all = 1;
        for (size_t s = 0; s < 9; ++s) all *= p[s] * static_cast<double>(s + 1);
        mean += all * Vorn_Data::Rate_LineData[9];
    }
    return mean;
}

// Assignments of whole classes of equal cells to distinct symbols 0..6 that
// pay no count prize, summed over their chances. Keyed by the multiset of
// class sizes (four bits per size 1..9).
class PlainSymbols {
public:
    explicit PlainSymbols(const Chances& p) : p_(p) {}

    double Ways(uint64_t sizes) {
        auto it = memo_.find(sizes);
        if (it != memo_.end()) return it->second;
        const double w = Assign(0, sizes);
        memo_.emplace(sizes, w);
        return w;
    }

private:
    double Assign(int s, uint64_t sizes) {
        if (sizes == 0) return 1;
        if (s == 7) return 0;
        double w = Assign(s + 1, sizes);  // symbol s left out
        for (int n = 1; n <= 9; ++n) {
            const uint64_t left = sizes >> (4 * n) & 15u;
            if (left == 0 || CountPrize(s, n) > 0) continue;
            w += static_cast<double>(left) * std::pow(p_[static_cast<size_t>(s)], n) *
                 Assign(s + 1, sizes - (uint64_t{1} << (4 * n)));
        }
        return w;
    }

    const Chances& p_;
    std::unordered_map<uint64_t, double> memo_;
};

// Chance that a window of nine independent cells pays nothing. Every way the
// cells can repeat (a set partition, 21147 of them) is taken once: a line
// inside one class always pays, a class must take a symbol of its own whose
// count at that size pays nothing, and red and blue sevens together too.
double LossChance(const Chances& p) {
    PlainSymbols plain(p);
    double loss = 0;
    std::array<int, 9> cls{};
    auto visit = [&](int classes) {
        for (const auto& line : Vorn_Data::LineData) {
            if (cls[static_cast<size_t>(line[0])] == cls[static_cast<size_t>(line[1])] &&
                cls[static_cast<size_t>(line[1])] == cls[static_cast<size_t>(line[2])]) {
                return;
            }
        }
        if (classes == 9 && Vorn_Data::Rate_LineData[9] > 0) return;  // nine different
        std::array<uint32_t, 9> cells{};
        std::array<int, 9> size{};
        for (size_t i = 0; i < 9; ++i) {
            cells[static_cast<size_t>(cls[i])] |= 1u << i;
            ++size[static_cast<size_t>(cls[i])];
        }
        uint64_t all = 0;
        for (int c = 0; c < classes; ++c) all += uint64_t{1} << (4 * size[static_cast<size_t>(c)]);
        // The red and the blue class (or none of either), then the rest.
        for (int red = -1; red < classes; ++red) {
            for (int blue = -1; blue < classes; ++blue) {
                if (red >= 0 && red == blue) continue;
                const int a = red >= 0 ? size[static_cast<size_t>(red)] : 0;
                const int b = blue >= 0 ? size[static_cast<size_t>(blue)] : 0;
                if (CountPrize(7, a + b) > 0) continue;
                if (red >= 0 && blue >= 0 && Vorn_Data::Rate_LineData[9] > 0) {
                    const uint32_t sevens = cells[static_cast<size_t>(red)] | cells[static_cast<size_t>(blue)];
                    bool mixedLine = false;
                    for (const auto& line : Vorn_Data::LineData) {
                        const uint32_t m = 1u << line[0] | 1u << line[1] | 1u << line[2];
                        mixedLine = mixedLine || (sevens & m) == m;
                    }
                    if (mixedLine) continue;
                }
                uint64_t rest = all;
                if (red >= 0) rest -= uint64_t{1} << (4 * a);
                if (blue >= 0) rest -= uint64_t{1} << (4 * b);
                loss += std::pow(p[7], a) * std::pow(p[8], b) * plain.Ways(rest);
            }
        }
    };
    // Restricted growth strings: cell i joins a class of an earlier cell or opens the next one.
    auto walk = [&](auto&& self, int i, int used) -> void {
        if (i == 9) {
            visit(used);
            return;
        }
        for (int c = 0; c <= used; ++c) {
            cls[static_cast<size_t>(i)] = c;
            self(self, i + 1, c == used ? used + 1 : used);
        }
    };
    walk(walk, 0, 0);
    return loss;
}

struct Kind {
    double mean = 0;  // line bets
    double hit = 0;
};

// A fixed window, evaluated by the spin's own evaluation at a line bet of 1.
Kind FixedWindows(const std::vector<std::pair<std::array<uint32_t, 9>, double>>& windows) {
    Kind k;
    for (const auto& [cells, chance] : windows) {
        uint32_t c[9];
        std::copy(cells.begin(), cells.end(), c);
        const int64_t win = SpinEvaluation::Evaluate(c, 8).score;
        k.mean += chance * static_cast<double>(win);
        k.hit += win > 0 ? chance : 0;
    }
    return k;
}

Kind NineDifferent() {
    std::vector<std::pair<std::array<uint32_t, 9>, double>> w;
    for (uint32_t s = 0; s < 9; ++s) {
        std::array<uint32_t, 9> cells{};
        for (uint32_t i = 0; i < 9; ++i) cells[i] = (s + i) % 9;
        w.push_back({cells, 1.0 / 9});
    }
    return FixedWindows(w);
}

Kind AllSame() {
    std::vector<std::pair<std::array<uint32_t, 9>, double>> w;
    const double low = static_cast<double>(Vorn_Data::AllSame_LowOdds) / Vorn_Data::AllSame_LowRange;
    for (uint32_t s = 0; s < 9; ++s) {
        std::array<uint32_t, 9> cells{};
        cells.fill(s);
        const bool isLow = static_cast<int32_t>(s) < Vorn_Data::AllSame_LowEnd;
        const double chance = isLow ? low / Vorn_Data::AllSame_LowEnd : (1 - low) / (9 - Vorn_Data::AllSame_LowEnd);
        w.push_back({cells, chance});
    }
    return FixedWindows(w);
}

// Stationary distribution of a chain given by its dense row-stochastic matrix.
std::vector<double> Stationary(std::vector<double> P, int n) {
    // Solve (P^T - I) pi = 0 with the last equation replaced by sum(pi) = 1.
    std::vector<double> A(static_cast<size_t>(n) * n), b(static_cast<size_t>(n), 0.0);
    auto at = [n](std::vector<double>& m, int r, int c) -> double& { return m[static_cast<size_t>(r) * n + c]; };
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) at(A, r, c) = at(P, c, r) - (r == c ? 1.0 : 0.0);
    }
    for (int c = 0; c < n; ++c) at(A, n - 1, c) = 1;
    b[static_cast<size_t>(n - 1)] = 1;
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r) {
            if (std::fabs(at(A, r, col)) > std::fabs(at(A, pivot, col))) pivot = r;
        }
        if (pivot != col) {
            for (int c = 0; c < n; ++c) std::swap(at(A, col, c), at(A, pivot, c));
            std::swap(b[static_cast<size_t>(col)], b[static_cast<size_t>(pivot)]);
        }
        const double d = at(A, col, col);
        if (d == 0) continue;
        for (int r = col + 1; r < n; ++r) {
            const double f = at(A, r, col) / d;
            if (f == 0) continue;
            for (int c = col; c < n; ++c) at(A, r, c) -= f * at(A, col, c);
            b[static_cast<size_t>(r)] -= f * b[static_cast<size_t>(col)];
        }
    }
    std::vector<double> x(static_cast<size_t>(n), 0.0);
    for (int r = n - 1; r >= 0; --r) {
        double s = b[static_cast<size_t>(r)];
        for (int c = r + 1; c < n; ++c) s -= at(A, r, c) * x[static_cast<size_t>(c)];
        const double d = at(A, r, r);
        x[static_cast<size_t>(r)] = d == 0 ? 0 : s / d;
    }
    return x;
}

}  // namespace

MachineFigures MachineReturn::Compute() {
    MachineFigures f;
    // A line of three alike must always pay: the loss count relies on it, and
    // so does a forced line always ending a losing streak.
    for (size_t s = 0; s < 9; ++s) {
        if (Vorn_Data::Rate_LineData[s] <= 0) return f;
    }
    const Chances p = SymbolChances();
    const Kind normal{MeanWin(0, p), 1 - LossChance(p)};
    Kind forced{0, 1};
    for (int32_t L = 0; L < 8; ++L) {
        const auto& line = Vorn_Data::LineData[static_cast<size_t>(L)];
        const uint32_t group = 1u << L | 1u << line[0] | 1u << line[1] | 1u << line[2];
        forced.mean += MeanWin(group, p) / 8;
    }
    const Kind nine = NineDifferent();
    const Kind same = AllSame();

    // The counters' chain: k = Next_9Type_Cnt - NowPlay_Cnt before a spin
    // (0: the nine-different window is due), n = NoWin_Cnt up to the limit.
    const int maxN = Vorn_Data::NoWin_Limit;
    const int lowK = Vorn_Data::Next_9Type_Min - 1;
    const int maxK = Vorn_Data::Next_9Type_End - 2;
    const int states = (maxK + 1) * (maxN + 1);
    auto id = [](int k, int n) { return k * (Vorn_Data::NoWin_Limit + 1) + n; };
    std::vector<double> P(static_cast<size_t>(states) * states, 0.0);
    std::vector<double> mean(static_cast<size_t>(states)), hit(static_cast<size_t>(states));
    const double a = static_cast<double>(Vorn_Data::AllSame_Odds) / Vorn_Data::AllSame_Range;
    for (int k = 0; k <= maxK; ++k) {
        for (int n = 0; n <= maxN; ++n) {
            const int from = id(k, n);
            auto go = [&](int toK, const Kind& kind, double chance) {
                P[static_cast<size_t>(from) * states + id(toK, 0)] += chance * kind.hit;
                P[static_cast<size_t>(from) * states + id(toK, std::min(n + 1, maxN))] += chance * (1 - kind.hit);
                mean[static_cast<size_t>(from)] += chance * kind.mean;
                hit[static_cast<size_t>(from)] += chance * kind.hit;
            };
            go(std::max(k - 1, 0), same, a);
            if (k == 0) {
                const double share = (1 - a) / (maxK - lowK + 1);
                for (int next = lowK; next <= maxK; ++next) go(next, nine, share);
            } else {
                go(k - 1, n >= maxN ? forced : normal, 1 - a);
            }
        }
    }
    const std::vector<double> pi = Stationary(std::move(P), states);
    for (size_t i = 0; i < pi.size(); ++i) {
        f.rtp += pi[i] * mean[i] / 8;
        f.hitRate += pi[i] * hit[i];
    }
    f.normalHit = normal.hit;
    f.known = true;
    return f;
}

const MachineFigures& MachineReturn::Figures() {
    static const MachineFigures figures = Compute();
    return figures;
}
