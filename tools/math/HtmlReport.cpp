// The math report's web page: plain strings of HTML and SVG, no scripts and
// nothing fetched from elsewhere, so the file opens anywhere as it is.
#include "HtmlReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

#include "platform/Log.h"

namespace HtmlReport {

namespace {

using namespace SlotMath;

// Takes raw text and makes it fit for element content or a double-quoted attribute. Apply it once,
// at the point of output: a second pass would turn "&lt;" into "&amp;lt;" and show the entity
// itself.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// The format must consume exactly one double, since the compiler can't check a format passed
// through a variable. Results longer than 63 characters are cut, not overflowed.
std::string Fmt(const char* format, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// Takes a fraction, not a percentage: 0.12345 gives "12.345 %". Callers that also need a bar
// height multiply by 100 themselves.
std::string Percent(double p, int decimals = 3) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f %%", decimals, 100 * p);
    return buf;
}

// One chart's frame: a plot area inside margins, with a title.
struct Frame {
    // The default plot area is 470 by 208: 560 - 70 - 20 across and 300 - 36 - 56 down. The left
    // margin holds the tick labels, the bottom one the category labels and the legend.
    double width = 560, height = 300;
    double left = 70, right = 20, top = 36, bottom = 56;
    double PlotW() const { return width - left - right; }
    double PlotH() const { return height - top - bottom; }
};

// Returns an svg element that is still open; the chart functions append their shapes and close it.
// The title is escaped but the id is not, so ids must be plain literals, and distinct within the
// page.
std::string Open(const std::string& id, const std::string& title, const Frame& f) {
    std::string s = "<svg class=\"chart\" id=\"" + id + "\" xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    Fmt("%.0f", f.width) + "\" height=\"" + Fmt("%.0f", f.height) + "\" viewBox=\"0 0 " +
                    Fmt("%.0f", f.width) + " " + Fmt("%.0f", f.height) + "\" role=\"img\">\n";
    // The title child names the image for screen readers and hover text; the text element below it
    // is the visible heading.
    s += "<title>" + Escape(title) + "</title>\n";
    s += "<text x=\"" + Fmt("%.1f", f.width / 2) + "\" y=\"20\" text-anchor=\"middle\" class=\"title\">" +
         Escape(title) + "</text>\n";
    // SVG's y grows downward, so top + PlotH is the baseline of the plot, not its upper edge.
    s += "<line class=\"axis\" x1=\"" + Fmt("%.1f", f.left) + "\" y1=\"" + Fmt("%.1f", f.top + f.PlotH()) + "\" x2=\"" +
         Fmt("%.1f", f.left + f.PlotW()) + "\" y2=\"" + Fmt("%.1f", f.top + f.PlotH()) + "\"/>\n";
    s += "<line class=\"axis\" x1=\"" + Fmt("%.1f", f.left) + "\" y1=\"" + Fmt("%.1f", f.top) + "\" x2=\"" +
         Fmt("%.1f", f.left) + "\" y2=\"" + Fmt("%.1f", f.top + f.PlotH()) + "\"/>\n";
    return s;
}

// A vertical axis: linear from 0 to top, or log10 from 10^lo to 10^hi.
struct Scale {
    // With log set, lo and hi are exponents, not values: {true, 1, 3} spans 10 to 1000. They must
    // differ, as Fraction divides by their distance.
    bool log = false;
    double lo = 0, hi = 1;
    // Gives the height as a share of the axis, 0 at the bottom and 1 at the top, without clamping.
    // On a log axis from 10 to 1000, the value 100 gives (2 - 1) / (3 - 1) = 0.5.
    double Fraction(double v) const {
        // The floor of 1e-300 keeps zero and negative values from reaching log10, which would give
        // minus infinity or NaN; they land far below the axis instead.
        if (log) return (std::log10(std::max(v, 1e-300)) - lo) / (hi - lo);
        return (v - lo) / (hi - lo);
    }
};

std::string YTicks(const Frame& f, const Scale& y, const std::string& unit) {
    std::string s;
    auto tick = [&](double v, const std::string& label) {
        // The fraction is turned over because y grows downward: 0.25 in the default frame gives 36
        // + 208 * 0.75 = 192.
        const double py = f.top + f.PlotH() * (1 - y.Fraction(v));
        s += "<line class=\"grid\" x1=\"" + Fmt("%.1f", f.left) + "\" y1=\"" + Fmt("%.1f", py) + "\" x2=\"" +
             Fmt("%.1f", f.left + f.PlotW()) + "\" y2=\"" + Fmt("%.1f", py) + "\"/>\n";
        s += "<text class=\"tick\" x=\"" + Fmt("%.1f", f.left - 6) + "\" y=\"" + Fmt("%.1f", py + 4) +
             "\" text-anchor=\"end\">" + Escape(label) + "</text>\n";
    };
    if (y.log) {
        // Rounding lo up and hi down keeps the ticks inside the plot when the limits aren't whole
        // exponents.
        for (int e = static_cast<int>(std::ceil(y.lo)); e <= static_cast<int>(std::floor(y.hi)); ++e) {
            tick(std::pow(10.0, e), "1e" + std::to_string(e) + unit);
        }
    } else {
        // Five ticks, at both ends and the quarters: 0, 25, 50, 75 and 100 for a percentage axis.
        // Ranges under 10 get two decimals, since 0.25 and 0.5 would otherwise be rounded to whole
        // numbers.
        for (int i = 0; i <= 4; ++i) {
            const double v = y.lo + (y.hi - y.lo) * i / 4;
            tick(v, Fmt(y.hi - y.lo >= 10 ? "%.0f" : "%.2f", v) + unit);
        }
    }
    return s;
}

// value sets the height and must be in the axis's unit; shown is independent text, so its rounding
// doesn't affect the drawing. label appears in the hover text only, while the legend uses the
// series names.
struct Bar {
    std::string label;
    double value;
    std::string shown;  // the value as printed above the bar
};

// Groups of bars (one group per category, one bar per series).
std::string BarChart(const std::string& id, const std::string& title, const std::vector<std::string>& series,
                     const std::vector<std::string>& categories, const std::vector<std::vector<Bar>>& bars,
                     const Scale& y, const std::string& unit) {
    // bars needs one entry per category, in the same order. The position k within a group picks
    // the colour class, so it must match the order of series for the legend to be true.
    Frame f;
    std::string s = Open(id, title, f) + YTicks(f, y, unit);
    // The bars share 80 % of a group, leaving 10 % free on each side. With five categories and one
    // series a group is 94 wide and its bar slot 75.2. The minimum of 1 avoids dividing by zero
    // for empty lists.
    const double groupW = f.PlotW() / std::max<size_t>(1, categories.size());
    const double barW = groupW * 0.8 / std::max<size_t>(1, series.size());
    for (size_t g = 0; g < categories.size(); ++g) {
        const double gx = f.left + groupW * g + groupW * 0.1;
        for (size_t k = 0; k < bars[g].size(); ++k) {
            const Bar& b = bars[g][k];
            // Clamping keeps a value off the scale from giving a negative height or a bar above
            // the plot. A zero on a log axis becomes a bar of no height, but its printed value
            // remains.
            const double frac = std::clamp(y.Fraction(b.value), 0.0, 1.0);
            // An SVG rectangle is placed by its upper left corner, so top is worked out back from
            // the baseline.
            const double h = f.PlotH() * frac, x = gx + barW * k, top = f.top + f.PlotH() - h;
            s += "<rect class=\"bar s" + std::to_string(k) + "\" x=\"" + Fmt("%.1f", x) + "\" y=\"" + Fmt("%.1f", top) +
                 "\" width=\"" + Fmt("%.1f", barW * 0.92) + "\" height=\"" + Fmt("%.1f", h) + "\"><title>" +
                 Escape(categories[g] + ", " + b.label + ": " + b.shown) + "</title></rect>\n";
            // The bar fills 0.92 of its slot, so 0.46 of the slot is its middle.
            s += "<text class=\"value\" x=\"" + Fmt("%.1f", x + barW * 0.46) + "\" y=\"" + Fmt("%.1f", top - 3) +
                 "\" text-anchor=\"middle\">" + Escape(b.shown) + "</text>\n";
        }
        s += "<text class=\"tick\" x=\"" + Fmt("%.1f", gx + groupW * 0.4) + "\" y=\"" +
             Fmt("%.1f", f.top + f.PlotH() + 16) + "\" text-anchor=\"middle\">" + Escape(categories[g]) + "</text>\n";
    }
    // A single series needs no legend, as the title already names it. Entries are 170 apart: three
    // start at 78, 248 and 418 in the default frame.
    if (series.size() > 1) {
        for (size_t k = 0; k < series.size(); ++k) {
            const double lx = f.left + 8 + 170.0 * k, ly = f.height - 14;
            s += "<rect class=\"bar s" + std::to_string(k) + "\" x=\"" + Fmt("%.1f", lx) + "\" y=\"" +
                 Fmt("%.1f", ly - 9) + "\" width=\"10\" height=\"10\"/>\n";
            s += "<text class=\"legend\" x=\"" + Fmt("%.1f", lx + 14) + "\" y=\"" + Fmt("%.1f", ly) + "\">" +
                 Escape(series[k]) + "</text>\n";
        }
    }
    return s + "</svg>\n";
}

// Wins against their probabilities, both on log scales: one dot per value.
std::string DistributionChart(const std::string& id, const std::string& title,
                              const std::map<int64_t, double>& probabilities) {
    // Works in two passes: the first finds the ranges, the second draws the dots. Both skip the
    // same entries, because a win or probability of zero has no place on a log scale;
    // LongRunSection states the chance of winning nothing in words.
    Frame f;
    f.width = 760;
    f.height = 340;
    // The limits start at the wrong ends so that real entries replace them: minP at the highest
    // probability, maxP close to zero.
    double maxWin = 1, minP = 1, maxP = 1e-300;
    for (const auto& [win, p] : probabilities) {
        if (win <= 0 || p <= 0) continue;
        maxWin = std::max(maxWin, static_cast<double>(win));
        minP = std::min(minP, p);
        maxP = std::max(maxP, p);
    }
    // Both ends are widened to whole decades. Probabilities from 3e-7 to 0.02 have logs of about
    // -6.5 and -1.7, so the axis runs from 1e-7 to 1e-1 and no dot falls outside.
    const Scale y{true, std::floor(std::log10(minP)), std::ceil(std::log10(maxP))};
    // The horizontal axis starts at a win of 1, whose log is 0, and ends at the next whole decade:
    // a largest win of 2500 gives 4, an axis up to 10000.
    const double xHi = std::ceil(std::log10(maxWin));
    std::string s = Open(id, title, f) + YTicks(f, y, "");
    for (int e = 0; e <= static_cast<int>(xHi); ++e) {
        const double px = f.left + f.PlotW() * e / xHi;
        s += "<text class=\"tick\" x=\"" + Fmt("%.1f", px) + "\" y=\"" + Fmt("%.1f", f.top + f.PlotH() + 16) +
             "\" text-anchor=\"middle\">1e" + std::to_string(e) + "</text>\n";
    }
    s += "<text class=\"tick\" x=\"" + Fmt("%.1f", f.left + f.PlotW() / 2) + "\" y=\"" + Fmt("%.1f", f.height - 12) +
         "\" text-anchor=\"middle\">win in line bets (log scale); probability (log scale)"
         "</text>\n";
    for (const auto& [win, p] : probabilities) {
        if (win <= 0 || p <= 0) continue;
        // With xHi at 4, a win of 100 sits halfway: 70 + 670 * 2 / 4 = 405.
        const double px = f.left + f.PlotW() * std::log10(static_cast<double>(win)) / xHi;
        const double py = f.top + f.PlotH() * (1 - y.Fraction(p));
        s += "<circle class=\"dot\" cx=\"" + Fmt("%.1f", px) + "\" cy=\"" + Fmt("%.1f", py) + "\" r=\"2.2\"><title>" +
             std::to_string(win) + " line bets: " + Fmt("%.3e", p) + "</title></circle>\n";
    }
    return s + "</svg>\n";
}

// Heads and cells are escaped here, so callers pass plain text and can't pass markup. Row lengths
// aren't checked; each row must have as many cells as the head.
std::string Table(const std::vector<std::string>& head, const std::vector<std::vector<std::string>>& rows) {
    std::string s = "<table>\n<tr>";
    for (const auto& h : head) s += "<th>" + Escape(h) + "</th>";
    s += "</tr>\n";
    for (const auto& row : rows) {
        s += "<tr>";
        for (const auto& cell : row) s += "<td>" + Escape(cell) + "</td>";
        s += "</tr>\n";
    }
    return s + "</table>\n";
}

// names, hit and rtp grow together, one entry per kind plus a last one for all spins, because
// BarChart matches them by index.
std::string KindsSection(const ExactReport& r) {
    const auto& lr = r.longRun;
    std::vector<std::string> names;
    std::vector<std::vector<Bar>> hit, rtp;
    std::vector<std::vector<std::string>> rows;
    for (int t = 0; t < kSpinKinds; ++t) {
        const auto& d = r.kinds[t];
        names.push_back(KindName(static_cast<SpinKind>(t)));
        // The height is multiplied by 100 to suit the percentage axis, while Percent gets the bare
        // fraction and scales it itself.
        hit.push_back({{"hit rate", 100 * d.HitRate(), Percent(d.HitRate(), 1)}});
        rtp.push_back({{"return", 100 * d.Rtp(), Percent(d.Rtp(), 0)}});
        rows.push_back({names.back(), Percent(lr.kindShare[t]), Percent(d.HitRate()), Percent(d.BigRate()),
                        Percent(d.Rtp(), 4), Fmt("%.4f", d.Mean()), Fmt("%.3f", d.StdDev()),
                        std::to_string(d.MaxWin())});
    }
    names.push_back("all spins");
    hit.push_back({{"hit rate", 100 * lr.hitRate, Percent(lr.hitRate, 1)}});
    rtp.push_back({{"return", 100 * lr.rtp, Percent(lr.rtp, 0)}});
    // The last cell is left blank, not dropped, so that this row keeps the table's eight columns.
    rows.push_back({"all spins", "100 %", Percent(lr.hitRate), Percent(lr.bigRate), Percent(lr.rtp, 4),
                    Fmt("%.4f", lr.meanWin), Fmt("%.3f", lr.stdDev), ""});

    // The largest return sets the top of the log axis, rounded up to a decade: 2400 % gives an
    // exponent of 4. The axis starts at 10 %, so a smaller return shows as a bar of no height with
    // its number still printed.
    double rtpMax = 1;
    for (const auto& g : rtp) rtpMax = std::max(rtpMax, g[0].value);
    std::string s = "<h2>Per kind of spin</h2>\n<div class=\"charts\">\n";
    s += BarChart("hit-rate-by-kind", "Hit rate by kind of spin", {"hit rate"}, names, hit, Scale{false, 0, 100}, " %");
    s += BarChart("return-by-kind", "Return to player by kind of spin (log scale)", {"return"}, names, rtp,
                  Scale{true, 1, std::ceil(std::log10(rtpMax))}, " %");
    s += "</div>\n";
    s += Table({"kind", "share of spins (long run)", "hit freq", "big win", "RTP (win / bet)", "mean win (line bets)",
                "std dev (line bets)", "max win"},
               rows);
    std::vector<std::vector<std::string>> fractions, lines;
    for (int t = 0; t < kSpinKinds; ++t)
        fractions.push_back({KindName(static_cast<SpinKind>(t)), r.kinds[t].RtpFraction()});
    s += "<h3>Return to player as exact fractions</h3>\n" + Table({"kind", "RTP"}, fractions);
    // L serves as the line number and as the index of the cell copied onto it, so the order of
    // forcedByLine matters.
    for (int L = 0; L < 8; ++L) {
        const auto& d = r.forcedByLine[L];
        lines.push_back({std::to_string(L), Percent(d.HitRate()), Percent(d.Rtp(), 4), Fmt("%.3f", d.StdDev())});
    }
    s += "<h3>Forced line by line (the symbol of cell L is copied onto line L)</h3>\n" +
         Table({"line", "hit freq", "RTP", "std dev"}, lines);
    return s;
}

// Turns a probability into its reciprocal: 0.04 reads "1 in 25.0". Zero is caught first, as its
// reciprocal would print as infinity.
std::string OneIn(double p) {
    return p <= 0 ? "never" : Fmt("1 in %.1f", 1 / p);
}

std::string LongRunSection(const ExactReport& r) {
    // The shares are looked up by casting SpinKind to an index, so kindShare must follow the order
    // of the enum. A negative longestStreak is the mark for having no upper limit and must not be
    // printed as a number.
    const auto& lr = r.longRun;
    std::string s = "<h2>Long run</h2>\n";
    s += Table(
        {"quantity", "value"},
        {{"return to player", Percent(lr.rtp, 5)},
         {"hit frequency", Percent(lr.hitRate, 4)},
         {"big-win frequency", Percent(lr.bigRate, 4) + " (" + OneIn(lr.bigRate) + ")"},
         {"mean win per spin", Fmt("%.3f line bets", lr.meanWin)},
         {"std dev of the win per spin", Fmt("%.3f line bets", lr.stdDev)},
         {"nine-different windows", OneIn(lr.nineDifferentRate)},
         {"forced lines", OneIn(lr.kindShare[static_cast<int>(SpinKind::Forced)])},
         {"all-same windows", OneIn(lr.kindShare[static_cast<int>(SpinKind::AllSame)])},
         {"windows of nine equal cells", OneIn(lr.allEqualRate)},
         {"spins after five losses", Percent(lr.afterFiveLossesRate, 4)},
         {"longest losing streak", lr.longestStreak >= 0 ? std::to_string(lr.longestStreak) + " spins" : "unbounded"}});
    std::vector<std::string> lengths;
    std::vector<std::vector<Bar>> shares;
    std::vector<std::vector<std::string>> rows;
    // The index is the streak's length, so counting starts at 1 and entry 0 is left out.
    // streakEndRate is per spin; times 1000 it becomes the table's figure, 0.0123 giving 12.3000.
    for (size_t n = 1; n < lr.streakShare.size(); ++n) {
        lengths.push_back(std::to_string(n) + (n == 1 ? " spin" : " spins"));
        shares.push_back({{"share", 100 * lr.streakShare[n], Percent(lr.streakShare[n], 1)}});
        rows.push_back({std::to_string(n), Percent(lr.streakShare[n]), Fmt("%.4f", 1000 * lr.streakEndRate[n])});
    }
    s += "<div class=\"charts\">\n";
    s += BarChart("losing-streaks", "Losing streaks by length (share of all streaks)", {"share"}, lengths, shares,
                  Scale{false, 0, 100}, " %");
    s += "</div>\n";
    s += Table({"length", "share of streaks", "per 1000 spins"}, rows);
    s += "<h2>Win distribution</h2>\n<div class=\"charts\">\n";
    s += DistributionChart("win-distribution", "Win of a spin in the long run", r.longRunDistribution);
    s += "</div>\n";
    // The report is const, so the entry is looked up with find, as operator[] would need to
    // insert. A missing zero entry means a probability of 0; if present, it counts among the
    // distinct wins too.
    const auto zero = r.longRunDistribution.find(0);
    s += "<p>A spin wins nothing with probability " +
         Escape(zero == r.longRunDistribution.end() ? std::string("0") : Fmt("%.6f", zero->second)) + "; " +
         std::to_string(r.longRunDistribution.size()) + " distinct wins.</p>\n";
    return s;
}

std::string CompareSection(const std::vector<CompareReport>& reports) {
    // With no reports the whole section disappears, heading included. This must come before the
    // reads of reports[0] below.
    if (reports.empty()) return "";
    // The odds, rates, jackpot and strategy names are taken from the first report alone. The
    // others should differ just in stake and list the same strategies in the same order, or bars
    // and columns would carry the wrong names.
    const auto& o = reports[0].odds;
    std::string rates;
    // The space goes before each rate but the first, so 2 and 5 become "2 5".
    for (int32_t v : reports[0].lineRates) rates += (rates.empty() ? "" : " ") + std::to_string(v);
    // line[0] is used as the chance that the player's cells form no line, so one minus it is the
    // chance of at least one.
    std::string s = "<h2>Compare game</h2>\n<p>Line_Rate: " + Escape(rates) + "; jackpot " +
                    std::to_string(reports[0].jackpot) + " at entry. One turn is won " + Escape(Percent(o.win)) +
                    ", drawn " + Escape(Percent(o.draw)) + ", lost " + Escape(Percent(o.lose)) +
                    "; the player cells form a line " + Escape(Percent(1 - o.line[0])) + ".</p>\n";
    std::vector<std::string> series, stakes;
    for (const auto& st : reports[0].strategies) series.push_back(st.name);
    std::vector<std::vector<Bar>> bars;
    std::vector<std::vector<std::string>> rows;
    // Starting at 1 keeps the break-even ratio on the axis even when each strategy loses on
    // average.
    double top = 1;
    for (const auto& r : reports) {
        stakes.push_back(std::to_string(r.stake));
        std::vector<Bar> group;
        std::vector<std::string> row = {std::to_string(r.stake)};
        for (const auto& st : r.strategies) {
            group.push_back({st.name, st.expected, Fmt("%.3f", st.expected)});
            top = std::max(top, st.expected);
            row.push_back(Fmt("%.6f", st.expected) + ", bust " + Percent(st.bustChance, 2) + ", " +
                          Fmt("%.3f turns", st.meanTurns));
        }
        bars.push_back(group);
        rows.push_back(row);
    }
    s += "<div class=\"charts\">\n";
    // The axis top is rounded up to the next quarter: 1.1 gives ceil(4.4) / 4 = 1.25.
    s += BarChart("compare-strategies", "Compare game: expected final stake / entry stake", series, stakes, bars,
                  Scale{false, 0, std::ceil(top * 4) / 4}, "");
    s += "</div>\n";
    std::vector<std::string> head = {"stake"};
    // The columns follow the order in which row was filled: the stake, then one cell per strategy.
    head.insert(head.end(), series.begin(), series.end());
    return s + Table(head, rows);
}

// Expects a finished simulation; Page checks ok before calling.
std::string SimulationSection(const SimReport& sim) {
    std::string s = "<h2>Monte Carlo</h2>\n<p>" + std::to_string(sim.spins) + " spins in " +
                    std::to_string(sim.chunks) + " chunks, " + std::to_string(sim.workers) + " workers, " +
                    Fmt("%.2f s", sim.seconds) + "; longest losing streak seen: " + std::to_string(sim.longestStreak) +
                    ".</p>\n";
    std::vector<std::vector<std::string>> rows;
    for (const auto& e : sim.estimates) {
        // Eight significant digits, not fixed decimals, keep tiny probabilities and large means
        // equally readable. The last column stays blank unless the estimate is marked outside.
        rows.push_back({e.name, Fmt("%.8g", e.exact), Fmt("%.8g", e.estimate),
                        "[" + Fmt("%.8g", e.low) + ", " + Fmt("%.8g", e.high) + "]", e.outside ? "outside" : ""});
    }
    return s + Table({"quantity (per spin)", "exact", "estimate", "95 % confidence interval", ""}, rows);
}

// The selectors must match the class names written by the functions above. Fills exist for s0 to
// s2; a fourth series in one chart would need a rule for s3, as SVG shapes are black by default.
constexpr const char* kStyle = R"(body { font-family: sans-serif; margin: 24px; color: #222; max-width: 1200px; }
h1 { font-size: 22px; } h2 { font-size: 18px; margin-top: 28px; } h3 { font-size: 15px; }
table { border-collapse: collapse; margin: 8px 0 16px; font-size: 13px; }
th, td { border: 1px solid #ccc; padding: 3px 8px; text-align: right; }
th { background: #f2f2f2; } td:first-child, th:first-child { text-align: left; }
.charts { display: flex; flex-wrap: wrap; gap: 16px; }
svg.chart { background: #fcfcfc; border: 1px solid #ddd; }
svg .title { font-size: 14px; font-weight: bold; } svg .tick, svg .legend, svg .value { font-size: 11px; }
svg .axis { stroke: #444; } svg .grid { stroke: #e4e4e4; }
svg .bar.s0 { fill: #3b73b9; } svg .bar.s1 { fill: #e0882b; } svg .bar.s2 { fill: #4a9e55; }
svg .dot { fill: #b93b5a; fill-opacity: 0.7; }
)";

}  // namespace

// Assembles the page in reading order, with the style sheet placed inline. The exact report is
// required; an empty compare list adds nothing, and sim may be null.
std::string Page(const ExactReport& exact, const std::vector<CompareReport>& compare, const SimReport* sim) {
    std::string s =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<title>Vorn Fruit slot math</title>\n<style>\n";
    s += kStyle;
    s += "</style>\n</head>\n<body>\n<h1>Vorn Fruit slot math</h1>\n";
    s += "<p>Pay tables and generator of Vorn_Data, evaluated by the game's own code (exact report: " +
         Fmt("%.2f s", exact.seconds) + " on " + std::to_string(exact.workers) +
         " workers). Wins are in line bets (TotalBet / 8); the return is the expected win over the total bet.</p>\n";
    s += KindsSection(exact);
    s += LongRunSection(exact);
    s += CompareSection(compare);
    // A null pointer or a run that isn't ok leaves the section out without a note on the page.
    if (sim && sim->ok) s += SimulationSection(*sim);
    return s + "</body>\n</html>\n";
}

bool Write(const std::string& path, const ExactReport& exact, const std::vector<CompareReport>& compare,
           const SimReport* sim) {
    // Binary mode keeps the line ends as written on each platform. Opening with trunc empties an
    // existing page at once, so a later failure doesn't leave the old one in place.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (out) out << Page(exact, compare, sim);
    // Closing comes before the check because buffered text may reach the disk only now; a full
    // disk then sets the stream's fail state here. A failed open ends in the same branch, without
    // the page having been built.
    out.close();
    if (!out) {
        Log::Error("vornfruit-math: cannot write the page to " + path);
        return false;
    }
    return true;
}

}  // namespace HtmlReport
