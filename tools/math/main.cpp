// vornfruit-math: the slot machine's exact figures (return to player, hit
// rates, volatility, win distributions, long-run behaviour of the generator's
// counters, compare-game expected values) and a Monte Carlo check of them.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "HtmlReport.h"
#include "compare/LineRates.h"
#include "platform/Log.h"
#include "slot_core/Vorn_Data.h"
#include "tools/math/SlotMath.h"

namespace {

using namespace SlotMath;

// The compare screen's own rates, so the report describes the game as shipped.
constexpr std::array<int32_t, 10> kDefaultLineRates = kLineRates;

// Zeros here carry meaning. workers 0 is replaced in main by the core count, simulate 0 means no
// simulation, and chunk 0 leaves the chunk size to Simulate. ParseArgs rejects an explicit 0 for
// --workers and --chunk, so those two zeros arise just when the flag was absent. The other
// defaults also stand unless their flag is given.
struct Options {
    bool json = false;
    bool distribution = false;
    bool progress = true;
    int workers = 0;
    uint64_t simulate = 0;
    uint64_t seed = 1;
    uint64_t chunk = 0;
    std::array<int32_t, 10> lineRates = kDefaultLineRates;
    std::vector<int64_t> stakes = {100, 1000, 10000, 100000};
    int32_t jackpot = 1000;
    std::string html;  // also write the report as a web page here
};

// Takes the stream as an argument because --help sends the text to stdout, as the requested
// output, while bad usage sends it to stderr after the reason. The defaults quoted in the text are
// typed by hand, so a change to Options or to the game's line rates must be repeated here.
void Usage(std::FILE* out) {
    std::fprintf(
        out,
        "usage: vornfruit-math [options]\n"
        "  --workers N          worker processes (default: one per core)\n"
        "  --json               JSON instead of tables\n"
        "  --distribution       print every win value of every kind of spin (JSON always has them)\n"
        "  --simulate N         also run N spins of Get_Roll_Fin (suffix k, M or G) and compare\n"
        "  --seed S             seed of the simulation (default 1)\n"
        "  --chunk N            spins per independent chunk of the simulation (default: N/64)\n"
        "  --line-rates a,b,..  the compare game's ten Line_Rate values (default: the game's, 1,1,1,1,1,2,3,1,5,10)\n"
        "  --stakes a,b,..      entry stakes for the compare figures (default 100,1000,10000,100000)\n"
        "  --jackpot J          compare jackpot at entry (default 1000)\n"
        "  --no-progress        no progress bar on stderr\n"
        "  --html FILE          also write the report as one self-contained web page with charts\n");
}

// Reads an unsigned whole number with an optional one-letter scale, so "20M" becomes 20 x
// 1,000,000 = 20,000,000. out is written just on success, so a failed parse leaves the caller's
// default in place. Signs, spaces and fractions are rejected.
bool ParseCount(std::string_view text, uint64_t& out) {
    uint64_t scale = 1;
    if (!text.empty()) {
        switch (text.back()) {
            case 'k':
            case 'K':
                scale = 1'000;
                break;
            case 'M':
            case 'm':
                scale = 1'000'000;
                break;
            case 'G':
            case 'g':
                scale = 1'000'000'000;
                break;
            default:
                break;
        }
        // A scale other than 1 means that a suffix letter was recognised. Any other trailing
        // character stays in the text and makes the number parse below fail.
        if (scale != 1) text.remove_suffix(1);
    }
    uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it can't use and still reports success, so the end
    // pointer must be compared too. For "1.5M" it reads 1 and stops at the point, which is refused
    // here. A lone "k" is empty by now and is refused as well.
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    // Dividing the limit avoids the overflow that multiplying first could cause. With G the
    // largest accepted number is 18446744073, since one more would exceed 64 bits after scaling.
    if (v > UINT64_MAX / scale) return false;
    out = v * scale;
    return true;
}

// Splits on commas and parses each item as a T, without the k, M and G suffixes of ParseCount. An
// item that doesn't fit T counts as an error. Limits on the values and on their number are left to
// the caller.
template <class T>
bool ParseList(std::string_view text, std::vector<T>& out) {
    // Clearing first makes a given list replace the defaults already in out instead of extending
    // them. After a failure out may hold the items read so far, so the caller must not use it.
    out.clear();
    while (!text.empty()) {
        const size_t comma = text.find(',');
        // Without a comma, find returns npos and substr then takes the whole remaining text, so
        // the last item needs no special case. An empty item, as in "1,,2", is refused below.
        const std::string_view item = text.substr(0, comma);
        T v{};
        const auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
        if (ec != std::errc() || end != item.data() + item.size() || item.empty()) return false;
        out.push_back(v);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return !out.empty();
}

// Fills o from the command line; false (with why) on bad usage. Each value
// is checked by this tool's own rules: counts take k, M or G suffixes.
bool ParseArgs(int argc, char** argv, Options& o, std::string& why) {
    CLI::App app("Vorn Fruit slot math", "vornfruit-math");
    // Called without arguments this removes CLI11's built-in help option. It has to happen before
    // -h and --help are registered again below, because the names would otherwise clash.
    app.set_help_flag();  // the tool's own help text
    // When a flag is repeated, the last value wins instead of causing an error. New options copy
    // these defaults as they are created, so this line must stay ahead of the add_flag and
    // add_option calls.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    bool help = false, noProgress = false;
    // Values are collected as optional strings so that an absent flag can be told from a given
    // one, and so that the tool's own parsers see the raw text. CLI11's number conversion plays no
    // part.
    std::optional<std::string> workers, simulate, seed, chunk, lineRates, stakes, jackpot, html;
    app.add_flag("-h,--help", help);
    app.add_flag("--json", o.json);
    app.add_flag("--distribution", o.distribution);
    app.add_flag("--no-progress", noProgress);
    app.add_option("--workers", workers);
    app.add_option("--simulate", simulate);
    app.add_option("--seed", seed);
    app.add_option("--chunk", chunk);
    app.add_option("--line-rates", lineRates);
    app.add_option("--stakes", stakes);
    app.add_option("--jackpot", jackpot);
    app.add_option("--html", html);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        why = e.what();
        return false;
    }
    // Help is handled before the values are checked, so --help works even next to a bad value.
    // Exiting directly is possible at this point because main has not started its threads yet.
    if (help) {
        Usage(stdout);
        std::exit(0);
    }
    o.progress = !noProgress;
    // Sets the message and returns false, which lets each check below report and leave in one
    // return statement.
    auto bad = [&](const char* flag) {
        why = std::string("bad value for ") + flag;
        return false;
    };
    if (workers) {
        uint64_t n = 0;
        // The upper limit also guarantees that the cast to int below can't overflow. Suffixes work
        // here too: "1k" is 1000 workers and passes, "2k" does not.
        if (!ParseCount(*workers, n) || n < 1 || n > 1024) return bad("--workers");
        o.workers = static_cast<int>(n);
    }
    if (simulate && !ParseCount(*simulate, o.simulate)) return bad("--simulate");
    if (seed && !ParseCount(*seed, o.seed)) return bad("--seed");
    if (chunk && (!ParseCount(*chunk, o.chunk) || o.chunk < 1)) return bad("--chunk");
    if (lineRates) {
        std::vector<int32_t> rates;
        // The count must be exactly ten before the copy, since the destination is a fixed array of
        // ten and std::copy does no bounds check.
        if (!ParseList(*lineRates, rates) || rates.size() != 10) return bad("--line-rates");
        std::copy(rates.begin(), rates.end(), o.lineRates.begin());
    }
    if (stakes) {
        if (!ParseList(*stakes, o.stakes)) return bad("--stakes");
        // The compare figures are expressed relative to the entry stake, so a stake below 1 is
        // refused. One bad entry rejects the whole list.
        for (int64_t s : o.stakes) {
            if (s < 1) return bad("--stakes");
        }
    }
    if (html) {
        if (html->empty()) return bad("--html");
        o.html = *html;
    }
    if (jackpot) {
        // Reuses the list parser for its int32_t range check and then insists on one element. As a
        // result --jackpot takes no k, M or G suffix, unlike the counts. Zero is allowed.
        std::vector<int32_t> j;
        if (!ParseList(*jackpot, j) || j.size() != 1 || j[0] < 0) return bad("--jackpot");
        o.jackpot = j[0];
    }
    return true;
}

// Progress bar on stderr, redrawn in place; only on a terminal.
class ProgressBar {
public:
    // The terminal test on descriptor 2 is made once, here. With stderr sent to a file or pipe,
    // Show returns at once, shown_ stays false and Done writes nothing, so no carriage returns end
    // up in a log.
    ProgressBar(bool enabled, std::string label) : enabled_(enabled && isatty(2)), label_(std::move(label)) {}
    // Leaving the scope wipes the bar, so main keeps each bar in its own block and the report is
    // printed to a clean line.
    ~ProgressBar() { Done(); }
    void Show(double fraction) {
        if (!enabled_) return;
        // The clamp keeps filled within 0..40. Without it a fraction above 1 would make width -
        // filled negative, which turns into a huge length in the append. A fraction of 0.5 gives
        // 20 marks and 20 dots.
        fraction = std::clamp(fraction, 0.0, 1.0);
        const int width = 40, filled = static_cast<int>(fraction * width);
        std::string bar(filled, '#');
        bar.append(width - filled, '.');
        std::fprintf(stderr, "\r%-22s [%s] %5.1f%%", label_.c_str(), bar.c_str(), 100 * fraction);
        std::fflush(stderr);
        shown_ = true;
    }
    void Done() {
        // 72 is the width of the line Show draws: 22 for the label, 2 for " [", 40 for the bar, 2
        // for "] ", 5 for the number and 1 for the percent sign. Change the two together; a label
        // longer than 22 characters would leave a remainder on screen.
        if (shown_) std::fprintf(stderr, "\r%*s\r", 72, "");
        // Resetting the flag makes Done harmless to repeat, for example by hand and then again
        // from the destructor, and lets a later Show start a new bar.
        shown_ = false;
    }

private:
    bool enabled_;
    bool shown_ = false;
    std::string label_;
};

// Takes a fraction, not a percentage: 0.9 with the default decimals gives "90.0000 %".
std::string Percent(double p, int decimals = 4) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f %%", decimals, 100 * p);
    return buf;
}

// Turns a rate per spin into a mean distance, so 0.004 becomes "1 in 250.0". Zero is caught first
// because its reciprocal is not finite.
std::string OneIn(double p) {
    if (p <= 0) return "never";
    char buf[64];
    std::snprintf(buf, sizeof buf, "1 in %.1f", 1 / p);
    return buf;
}

// ---- text report -------------------------------------------------------

void PrintKinds(const ExactReport& r) {
    const auto& lr = r.longRun;
    std::printf("Per kind of spin (exact: every window weighted by its symbols' entries in FinList_M1)\n\n");
    std::printf("  %-16s %14s %11s %11s %14s %11s %11s %9s\n", "kind", "share of spins", "hit freq", "big win", "RTP",
                "mean win", "std dev", "max win");
    std::printf("  %-16s %14s %11s %11s %14s %11s %11s %9s\n", "", "(long run)", "", "", "(win / bet)", "(line bets)",
                "(line bets)", "");
    // The loop index serves both as position in kinds and kindShare and as the SpinKind value, so
    // the enumerators must stay numbered 0 to 3 in the order of those arrays.
    for (int t = 0; t < kSpinKinds; ++t) {
        const auto& d = r.kinds[t];
        std::printf("  %-16s %14s %11s %11s %14s %11.4f %11.3f %9lld\n", KindName(static_cast<SpinKind>(t)),
                    Percent(lr.kindShare[t], 3).c_str(), Percent(d.HitRate(), 3).c_str(),
                    Percent(d.BigRate(), 3).c_str(), Percent(d.Rtp(), 4).c_str(), d.Mean(), d.StdDev(),
                    static_cast<long long>(d.MaxWin()));
    }
    // The totals come from the solved chain and not from adding up the rows above. The maximum win
    // column is left empty, as LongRun carries no such figure.
    std::printf("  %-16s %14s %11s %11s %14s %11.4f %11.3f\n", "all spins", "100 %", Percent(lr.hitRate, 3).c_str(),
                Percent(lr.bigRate, 3).c_str(), Percent(lr.rtp, 4).c_str(), lr.meanWin, lr.stdDev);
    std::printf("\n  Return to player as exact fractions:\n");
    for (int t = 0; t < kSpinKinds; ++t) {
        std::printf("    %-16s %s\n", KindName(static_cast<SpinKind>(t)), r.kinds[t].RtpFraction().c_str());
    }
    std::printf("\n  Forced line by line (the symbol of cell L is copied onto line L):\n");
    std::printf("    %-6s %11s %14s %11s\n", "line", "hit freq", "RTP", "std dev");
    for (int L = 0; L < 8; ++L) {
        const auto& d = r.forcedByLine[L];
        std::printf("    %-6d %11s %14s %11.3f\n", L, Percent(d.HitRate(), 3).c_str(), Percent(d.Rtp(), 4).c_str(),
                    d.StdDev());
    }
}

void PrintLongRun(const ExactReport& r) {
    const auto& lr = r.longRun;
    std::printf("\nLong run (stationary distribution of NoWin_Cnt and Next_9Type_Cnt - NowPlay_Cnt, %zu states)\n\n",
                lr.stationary.size());
    std::printf("  %-34s %s\n", "return to player", Percent(lr.rtp, 5).c_str());
    std::printf("  %-34s %s\n", "hit frequency", Percent(lr.hitRate, 4).c_str());
    std::printf("  %-34s %s (%s)\n", "big-win frequency", Percent(lr.bigRate, 4).c_str(), OneIn(lr.bigRate).c_str());
    std::printf("  %-34s %.3f line bets\n", "mean win per spin", lr.meanWin);
    // A total bet is eight line bets, so dividing by 8 restates the deviation in total bets: 40
    // line bets would be 5 total bets.
    std::printf("  %-34s %.3f line bets (%.3f total bets)\n", "std dev of the win per spin", lr.stdDev, lr.stdDev / 8);
    std::printf("  %-34s %s\n", "nine-different windows", OneIn(lr.nineDifferentRate).c_str());
    std::printf("  %-34s %s\n", "forced lines", OneIn(lr.kindShare[static_cast<int>(SpinKind::Forced)]).c_str());
    std::printf("  %-34s %s\n", "all-same windows", OneIn(lr.kindShare[static_cast<int>(SpinKind::AllSame)]).c_str());
    std::printf("  %-34s %s\n", "windows of nine equal cells", OneIn(lr.allEqualRate).c_str());
    std::printf("  %-34s %s\n", "spins after five losses", Percent(lr.afterFiveLossesRate, 4).c_str());
    // A negative length marks a chain in which losing streaks have no upper bound. The JSON report
    // writes the same number unchanged.
    if (lr.longestStreak >= 0) {
        std::printf("  %-34s %d spins\n", "longest losing streak", lr.longestStreak);
    } else {
        std::printf("  %-34s unbounded\n", "longest losing streak");
    }
    std::printf("\n  Losing streaks:  %6s %16s %18s\n", "length", "share of streaks", "per 1000 spins");
    // Index n is the streak length itself, and a streak has at least one lost spin, so entry 0 is
    // skipped. streakEndRate is read with the same index and must be at least as long as
    // streakShare. A rate of 0.002 per spin prints as 2 per 1000.
    for (size_t n = 1; n < lr.streakShare.size(); ++n) {
        std::printf("                   %6zu %16s %18.4f\n", n, Percent(lr.streakShare[n], 3).c_str(),
                    1000 * lr.streakEndRate[n]);
    }
}

void PrintDistribution(const char* title, const std::map<int64_t, double>& probabilities) {
    std::printf("\n%s (win in line bets: probability), %zu values\n", title, probabilities.size());
    int col = 0;
    for (const auto& [win, p] : probabilities) {
        std::printf("  %7lld: %.6e", static_cast<long long>(win), p);
        // Four values go on a row. The check after the loop ends a partly filled row: nine values
        // need that extra newline, eight do not.
        if (++col % 4 == 0) std::printf("\n");
    }
    if (col % 4) std::printf("\n");
}

// The most likely wins and the chance of reaching each multiple of the bet.
void PrintSummary(const char* title, const std::map<int64_t, double>& probabilities) {
    // Putting the probability first in the pair lets the default pair ordering rank by chance. The
    // sort over reverse iterators leaves the largest first, and equal chances put the larger win
    // first.
    std::vector<std::pair<double, int64_t>> byChance;
    byChance.reserve(probabilities.size());
    for (const auto& [win, p] : probabilities) byChance.emplace_back(p, win);
    std::sort(byChance.rbegin(), byChance.rend());
    std::printf("\n%s: %zu distinct wins (all of them with --distribution or --json)\n", title, probabilities.size());
    std::printf("  most likely (line bets: probability):");
    // The minimum guards distributions with fewer than ten distinct wins, such as a kind with few
    // possible windows. A line break is printed before entries 0 and 5, giving two rows of five.
    for (size_t i = 0; i < std::min<size_t>(10, byChance.size()); ++i) {
        std::printf("%s %lld: %.5f", i % 5 == 0 ? "\n   " : "", static_cast<long long>(byChance[i].second),
                    byChance[i].first);
    }
    std::printf("\n  chance of winning at least   ");
    for (int64_t bets : {1, 2, 5, 10, 100, 1000, 10000}) {
        double p = 0;
        for (const auto& [win, q] : probabilities) {
            // Wins are in line bets and the thresholds in total bets, hence the factor 8: "2x bet"
            // sums the chances of all wins of 16 line bets or more. The columns are cumulative, so
            // each one includes those to its right.
            if (win >= 8 * bets) p += q;
        }
        std::printf(" %lldx bet: %.3g ", static_cast<long long>(bets), p);
        if (bets == 10) std::printf("\n                               ");
    }
    std::printf("\n");
}

// Converts the integer weights of one kind to the map of doubles that the long-run distribution
// already uses, so PrintSummary and PrintDistribution serve both. The total must not be zero, as
// it is the divisor.
std::map<int64_t, double> Probabilities(const WinDistribution& d) {
    std::map<int64_t, double> m;
    for (const auto& [win, w] : d.weights) m[win] = static_cast<double>(w) / static_cast<double>(d.total);
    return m;
}

void PrintCompare(const std::vector<CompareReport>& reports) {
    if (reports.empty()) return;
    // Odds, jackpot, line rates and strategy names are read from the first report alone. That
    // holds because main passes the same jackpot and rates for each stake; the reports must also
    // list their strategies in the same order, or the columns would not match the headings.
    const auto& o = reports[0].odds;
    std::printf("\nCompare game (one turn: the picked cell against the house cell; jackpot %d at entry)\n\n",
                reports[0].jackpot);
    std::printf("  Line_Rate:");
    for (int32_t r : reports[0].lineRates) std::printf(" %d", r);
    std::printf("   (the game's own unless --line-rates is given)\n");
    // Line type 0 stands for no line, so 1 - line[0] is the chance of a line of whatever type.
    std::printf("  turn won %s, drawn %s, lost %s; a line on the player cells %s\n", Percent(o.win, 3).c_str(),
                Percent(o.draw, 3).c_str(), Percent(o.lose, 3).c_str(), Percent(1 - o.line[0], 3).c_str());
    std::printf("\n  %10s", "stake");
    for (const auto& s : reports[0].strategies) std::printf(" | %-40s", s.name.c_str());
    std::printf("\n  %10s", "");
    for (size_t i = 0; i < reports[0].strategies.size(); ++i) std::printf(" | %-40s", "expected / stake, bust, turns");
    std::printf("\n");
    for (const auto& r : reports) {
        std::printf("  %10lld", static_cast<long long>(r.stake));
        for (const auto& s : r.strategies) {
            char cell[96];
            // The three figures are first joined in a buffer so that the cell can be padded to 40
            // columns as one string and stay aligned with the headings.
            std::snprintf(cell, sizeof cell, "%.6f, %s, %.3f", s.expected, Percent(s.bustChance, 2).c_str(),
                          s.meanTurns);
            std::printf(" | %-40s", cell);
        }
        std::printf("\n");
    }
    // One worst value over all stakes and strategies is shown instead of one per cell, so it
    // bounds the unresolved probability of each figure in the table.
    double residual = 0;
    for (const auto& r : reports) {
        for (const auto& s : r.strategies) residual = std::max(residual, s.residual);
    }
    std::printf("  (probability left unresolved by pruning: at most %.1e)\n", residual);
}

void PrintSimulation(const SimReport& s) {
    std::printf(
        "\nMonte Carlo: %llu spins of Vorn_Data::Get_Roll_Fin in %llu chunks of %llu, %d workers, %.2f s "
        "(%.1f M spins/s)\n\n",
        static_cast<unsigned long long>(s.spins), static_cast<unsigned long long>(s.chunks),
        static_cast<unsigned long long>(s.chunk), s.workers, s.seconds, s.spins / s.seconds / 1e6);
    // A failed run still prints its header, but no estimates, because some chunks may be missing
    // from them. main turns the same flag into exit code 1.
    if (!s.ok) {
        std::printf("  the simulation failed (a worker did not finish)\n");
        return;
    }
    std::printf("  %-32s %16s %16s %35s\n", "quantity (per spin)", "exact", "estimate", "95 % confidence interval");
    for (const auto& e : s.estimates) {
        // The mark is a hint and not a verdict: a 95 % interval misses the true value about once
        // in twenty times by chance alone, so with many quantities an occasional mark is expected.
        std::printf("  %-32s %16.8g %16.8g   [%14.8g, %14.8g]%s\n", e.name.c_str(), e.exact, e.estimate, e.low, e.high,
                    e.outside ? "  << exact outside" : "");
    }
    std::printf("  longest losing streak seen: %d\n", s.longestStreak);
}

// ---- JSON ----------------------------------------------------------------

// Fields in the order they are written; a number that is not finite is null,
// and a whole one is written without a fraction ("1", not "1.0"), as the
// report always has.
using Json = nlohmann::ordered_json;

Json Number(double v) {
    if (!std::isfinite(v)) return nullptr;
    // The bound is 2^53. Below it a whole double converts to long long exactly; larger whole
    // values stay doubles. The same field can therefore be an integer in one report and a fraction
    // in another, and readers must accept both.
    if (v == std::trunc(v) && std::fabs(v) < 9007199254740992.0) return static_cast<long long>(v);
    return v;
}

// Weights, totals and window counts are 128-bit integers, which a JSON number of this library
// can't hold, so they are written as decimal strings. The probability next to each weight is the
// rounded double for readers who don't need exact values.
Json JsonDistribution(const WinDistribution& d) {
    Json out = {
        {"hit_frequency", Number(d.HitRate())},
        {"big_win_probability", Number(d.BigRate())},
        {"nine_equal_cells_probability", Number(d.AllEqualRate())},
        {"rtp", Number(d.Rtp())},
        {"rtp_exact", d.RtpFraction()},
        {"mean_win_line_bets", Number(d.Mean())},
        {"std_dev_line_bets", Number(d.StdDev())},
        {"max_win_line_bets", static_cast<long long>(d.MaxWin())},
        {"total_weight", ToString(d.total)},
        {"windows_evaluated", ToString(d.evaluations)},
    };
    Json& dist = out["distribution"] = Json::array();
    for (const auto& [win, w] : d.weights) {
        dist.push_back({{"win", static_cast<long long>(win)},
                        {"weight", ToString(w)},
                        {"probability", Number(static_cast<double>(w) / static_cast<double>(d.total))}});
    }
    return out;
}

// Builds the whole report in memory and returns it as one line with a newline at the end. sim may
// be null, and then the "simulation" key is absent rather than null.
std::string ToJson(const Options& opt, const ExactReport& r, const std::vector<CompareReport>& compare,
                   const SimReport* sim) {
    // Indexed by SpinKind value, like r.kinds and kindShare. These names are part of the output
    // format and separate from the display names of KindName.
    const char* keys[] = {"normal", "forced_line", "nine_different", "all_same"};
    Json j = {{"exact_seconds", Number(r.seconds)}, {"workers", r.workers}, {"symmetry_reduction", r.usedSymmetry}};
    // ordered_json keeps an object's members in a vector, so adding a key may move the earlier
    // ones and leave references to them dangling. kinds must be filled completely before the next
    // key is added to j; the same holds for share, streaks and longDist in longRun.
    Json& kinds = j["kinds"] = Json::object();
    for (int t = 0; t < kSpinKinds; ++t) kinds[keys[t]] = JsonDistribution(r.kinds[t]);
    Json& byLine = j["forced_line_by_line"] = Json::array();
    for (const auto& d : r.forcedByLine) byLine.push_back(JsonDistribution(d));

    const auto& lr = r.longRun;
    Json longRun = {
        {"rtp", Number(lr.rtp)},
        {"hit_frequency", Number(lr.hitRate)},
        {"big_win_frequency", Number(lr.bigRate)},
        {"mean_win_line_bets", Number(lr.meanWin)},
        {"std_dev_line_bets", Number(lr.stdDev)},
        {"nine_different_rate", Number(lr.nineDifferentRate)},
        {"nine_equal_cells_rate", Number(lr.allEqualRate)},
        {"after_five_losses_rate", Number(lr.afterFiveLossesRate)},
        {"longest_losing_streak", static_cast<long long>(lr.longestStreak)},
    };
    Json& share = longRun["kind_share"] = Json::object();
    for (int t = 0; t < kSpinKinds; ++t) share[keys[t]] = Number(lr.kindShare[t]);
    Json& streaks = longRun["losing_streaks"] = Json::array();
    for (size_t n = 1; n < lr.streakShare.size(); ++n) {
        streaks.push_back({{"length", static_cast<long long>(n)},
                           {"share", Number(lr.streakShare[n])},
                           {"per_spin", Number(lr.streakEndRate[n])}});
    }
    Json& longDist = longRun["distribution"] = Json::array();
    for (const auto& [win, p] : r.longRunDistribution) {
        longDist.push_back({{"win", static_cast<long long>(win)}, {"probability", Number(p)}});
    }
    // Attached after it is finished, so the references taken into longRun above are no longer
    // needed when its contents move into j.
    j["long_run"] = std::move(longRun);

    // The default flag compares values, so passing the game's own rates by hand also reports true.
    Json cmp = {{"line_rates", opt.lineRates},
                {"line_rates_are_default", opt.lineRates == kDefaultLineRates},
                {"jackpot", opt.jackpot}};
    if (!compare.empty()) {
        const auto& o = compare[0].odds;
        Json lines = Json::array();
        for (double p : o.line) lines.push_back(Number(p));
        cmp["turn"] = {{"won", Number(o.win)},
                       {"drawn", Number(o.draw)},
                       {"lost", Number(o.lose)},
                       {"line_by_type", std::move(lines)}};
    }
    Json& stakes = cmp["stakes"] = Json::array();
    for (const auto& c : compare) {
        Json strategies = Json::array();
        for (const auto& s : c.strategies) {
            strategies.push_back({{"name", s.name},
                                  {"expected_over_stake", Number(s.expected)},
                                  {"bust_chance", Number(s.bustChance)},
                                  {"mean_turns", Number(s.meanTurns)},
                                  {"unresolved", Number(s.residual)}});
        }
        stakes.push_back({{"stake", static_cast<long long>(c.stake)}, {"strategies", std::move(strategies)}});
    }
    j["compare"] = std::move(cmp);

    // Everything here comes from the simulation's own report except the seed, which SimReport does
    // not carry and which is taken from the options.
    if (sim) {
        Json estimates = Json::array();
        for (const auto& e : sim->estimates) {
            estimates.push_back({{"name", e.name},
                                 {"exact", Number(e.exact)},
                                 {"estimate", Number(e.estimate)},
                                 {"ci95_low", Number(e.low)},
                                 {"ci95_high", Number(e.high)},
                                 {"exact_outside_ci", e.outside}});
        }
        j["simulation"] = {{"ok", sim->ok},
                           {"spins", static_cast<long long>(sim->spins)},
                           {"chunks", static_cast<long long>(sim->chunks)},
                           {"seed", static_cast<long long>(opt.seed)},
                           {"workers", sim->workers},
                           {"seconds", Number(sim->seconds)},
                           {"spins_per_second", Number(sim->spins / sim->seconds)},
                           {"longest_losing_streak", static_cast<long long>(sim->longestStreak)},
                           {"estimates", std::move(estimates)}};
    }
    return j.dump() + "\n";
}

}  // namespace

// Exit codes: 0 for a finished report, 1 when a worker failed or the web page could not be
// written, 2 for bad usage.
int main(int argc, char** argv) {
    Options opt;
    std::string why;
    if (!ParseArgs(argc, argv, opt, why)) {
        std::fprintf(stderr, "vornfruit-math: %s\n", why.c_str());
        Usage(stderr);
        return 2;
    }
    // hardware_concurrency may return 0 when the count is unknown, so at least one worker is
    // forced.
    if (opt.workers == 0) opt.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

    // The compare figures need no Vorn_Data: one thread per stake works on
    // them while the worker processes enumerate the windows.
    std::vector<CompareReport> compare(opt.stakes.size());
    // Each thread writes just its own element of compare, which already has its final size, so no
    // lock is needed and no element moves. i is captured by value because the loop changes it
    // while threads run; the rest is captured by reference and must outlive the joins below.
    std::vector<std::thread> compareThreads;
    for (size_t i = 0; i < opt.stakes.size(); ++i) {
        compareThreads.emplace_back([&, i] { compare[i] = ComputeCompare(opt.stakes[i], opt.jackpot, opt.lineRates); });
    }
    Parallel par;
    par.workers = opt.workers;
    ExactReport exact;
    {
        // The callback holds a reference to bar, so it must not be called after this block.
        // ComputeExact is the sole user of par, and closing the block erases the bar before
        // anything else is printed.
        ProgressBar bar(opt.progress, "exact report");
        par.progress = [&](double f) { bar.Show(f); };
        exact = ComputeExact(par);
    }
    // Joining has to come before the early return below: destroying a std::thread that is still
    // joinable ends the program through std::terminate.
    for (auto& t : compareThreads) t.join();
    // Checked before any output, because a lost worker means missing weights and every figure
    // derived from them would be off. Neither the tables, the JSON nor the web page is produced.
    if (!exact.complete) {
        std::fprintf(stderr, "vornfruit-math: the exact report is incomplete (a worker failed); nothing is reported\n");
        return 1;
    }

    // Declared outside the block since the reports below use it. Without --simulate it keeps its
    // defaults, and the JSON and web page writers receive a null pointer instead.
    SimReport sim;
    if (opt.simulate > 0) {
        SimOptions so;
        so.spins = opt.simulate;
        so.seed = opt.seed;
        so.chunk = opt.chunk;
        so.par.workers = opt.workers;
        ProgressBar bar(opt.progress, "simulation");
        so.par.progress = [&](double f) { bar.Show(f); };
        // The exact long-run figures go in so that each estimate can be set against its exact
        // value, which is why the simulation runs after the exact report and not beside it.
        sim = Simulate(so, exact.longRun);
    }

    if (opt.json) {
        std::fputs(ToJson(opt, exact, compare, opt.simulate ? &sim : nullptr).c_str(), stdout);
    } else {
        std::printf("Vorn Fruit slot math: pay tables and generator of Vorn_Data, evaluated by its own code\n");
        std::printf("(exact report: %.2f s on %d workers%s)\n\n", exact.seconds, exact.workers,
                    exact.usedSymmetry ? ", corner patterns up to the square's symmetries" : "");
        PrintKinds(exact);
        PrintLongRun(exact);
        PrintSummary("Win of a normal window", Probabilities(exact.kinds[0]));
        PrintSummary("Win of a spin in the long run", exact.longRunDistribution);
        if (opt.distribution) {
            for (int t = 0; t < kSpinKinds; ++t) {
                PrintDistribution((std::string("Win distribution: ") + KindName(static_cast<SpinKind>(t))).c_str(),
                                  Probabilities(exact.kinds[t]));
            }
            PrintDistribution("Win distribution over all spins in the long run", exact.longRunDistribution);
        }
        PrintCompare(compare);
        if (opt.simulate > 0) PrintSimulation(sim);
    }
    // The page comes in addition to the text or JSON, which has already been sent to stdout by
    // now. A failure to write it therefore changes the exit code but takes nothing back.
    if (!opt.html.empty() && !HtmlReport::Write(opt.html, exact, compare, opt.simulate ? &sim : nullptr)) return 1;
    // A failed simulation does not suppress the exact figures, which do not depend on it. It is
    // signalled here, after all output, through the exit code.
    if (opt.simulate > 0 && !sim.ok) return 1;
    return 0;
}
