// Parser and resolution of the simulated networks' settings. No exceptions:
// numbers go through std::from_chars and NumberParse and every problem becomes a message.
#include "platform/adsdk/AdSimConfig.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "platform/NumberParse.h"

// Turns a comma-separated settings text into per-kind overrides and, on request, merges them with
// a network's defaults into the behaviour of one ad kind. ParseAdNetworkSim splits the text, keeps
// init and seed for the network itself and sends other keys to ApplyKindKey, which fills a patch.
// A key without a dot goes into the defaults at once; a prefixed one stays a patch in the kinds
// map until Kind() lays it over them. So a prefixed key wins wherever it stands:
// "rewarded.show=10,show=3" still gives rewarded 10 seconds.
const char* AdNetworkName(AdNetwork network) {
    return network == AdNetwork::A ? "Network A" : "Network B";
}

// ApplyKindKey spells out its own fill words, so a word changed here must change there too.
// "probability" is not accepted as input, where a number takes its place.
const char* ToString(AdFill fill) {
    switch (fill) {
        case AdFill::Always:
            return "always";
        case AdFill::Never:
            return "never";
        case AdFill::Empty:
            return "empty";
        case AdFill::Probability:
            return "probability";
    }
    return "?";
}

// These words are also the input syntax: ApplyKindKey matches the "end" value against them, so
// changing one changes which settings text parses.
const char* ToString(AdShowEnd end) {
    switch (end) {
        case AdShowEnd::Completed:
            return "completed";
        case AdShowEnd::Skipped:
            return "skipped";
        case AdShowEnd::Closed:
            return "closed";
        case AdShowEnd::Unknown:
            return "unknown";
        case AdShowEnd::Failed:
            return "failed";
        case AdShowEnd::Never:
            return "never";
        case AdShowEnd::Player:
            return "player";
    }
    return "?";
}

const char* ToString(AdInit init) {
    switch (init) {
        case AdInit::Ok:
            return "ok";
        case AdInit::Fail:
            return "fail";
        case AdInit::Never:
            return "never";
    }
    return "?";
}

// Unset fields leave sim as it was. For skip the outer optional says whether the key was given,
// and the inner one, copied here, may itself be empty, meaning skip is never offered.
void AdKindPatch::ApplyTo(AdKindSim& sim) const {
    if (fill) sim.fill = *fill;
    if (fillProbability) sim.fillProbability = *fillProbability;
    if (latency) sim.latency = *latency;
    if (show) sim.show = *show;
    if (skip) sim.skip = *skip;
    if (end) sim.end = *end;
}

// Works on a copy, so the defaults stay untouched. The lookup is exact and case-sensitive, and a
// kind without overrides simply gets the defaults.
AdKindSim AdNetworkSim::Kind(std::string_view kind) const {
    AdKindSim sim = defaults;
    auto it = kinds.find(std::string(kind));
    if (it != kinds.end()) it->second.ApplyTo(sim);
    return sim;
}

namespace {

// The result is a view into the caller's text, so it must not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool ParseSeconds(std::string_view v, double& out) {
    double d = 0;
    // The isfinite test matters for NaN, which would slip through both range comparisons. On
    // failure out keeps its old value.
    if (!NumberParse::Double(v, d) || !std::isfinite(d) || d < 0 || d > 86400.0) {
        return false;
    }
    out = d;
    return true;
}

bool IsKindOfA(std::string_view k) {
    return k == AdKindNames::Banner || k == AdKindNames::Interstitial || k == AdKindNames::Rewarded ||
           k == AdKindNames::RewardedInterstitial || k == AdKindNames::AppOpen;
}

bool IsPlacementId(std::string_view k) {
    // An empty id is refused here because the loop below would accept it; this catches a key such
    // as ".show".
    if (k.empty()) return false;
    for (char c : k) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

// Applies one per-kind key; returns an empty string or a message.
std::string ApplyKindKey(std::string_view key, std::string_view value, AdKindPatch& p) {
    if (key == "fill") {
        if (value == "always") {
            p.fill = AdFill::Always;
        } else if (value == "never") {
            p.fill = AdFill::Never;
        } else if (value == "empty") {
            p.fill = AdFill::Empty;
        } else {
            double d = 0;
            // Borrows the seconds parser for its number checks, then narrows its range: 0.25
            // passes, 1.5 is valid as seconds but fails here.
            if (!ParseSeconds(value, d) || d > 1.0) {
                return "fill must be always, never, empty or a probability from 0 to 1, not '" + std::string(value) +
                       "'";
            }
            p.fill = AdFill::Probability;
            p.fillProbability = d;
        }
        return {};
    }
    if (key == "latency" || key == "show") {
        double d = 0;
        if (!ParseSeconds(value, d)) {
            return std::string(key) + " must be seconds from 0 to 86400, not '" + std::string(value) + "'";
        }
        (key == "latency" ? p.latency : p.show) = d;
        return {};
    }
    if (key == "skip") {
        if (value == "never") {
            // An engaged outer optional holding an empty inner one. Assigning std::nullopt instead
            // would clear the outer one, and "skip=never" would read as not given, leaving the
            // default skip time in force.
            p.skip = std::optional<double>();
            return {};
        }
        double d = 0;
        if (!ParseSeconds(value, d)) {
            return "skip must be seconds or never, not '" + std::string(value) + "'";
        }
        p.skip = std::optional<double>(d);
        return {};
    }
    if (key == "end") {
        static constexpr AdShowEnd kEnds[] = {AdShowEnd::Completed, AdShowEnd::Skipped, AdShowEnd::Closed,
                                              AdShowEnd::Unknown,   AdShowEnd::Failed,  AdShowEnd::Never,
                                              AdShowEnd::Player};
        for (AdShowEnd e : kEnds) {
            if (value == ToString(e)) {
                p.end = e;
                return {};
            }
        }
        return "end must be completed, skipped, closed, unknown, failed, never or player, not '" + std::string(value) +
               "'";
    }
    return "unknown key '" + std::string(key) + "' (fill, latency, show, skip, end; init and seed only without a kind)";
}

}  // namespace

bool ParseAdNetworkSim(AdNetwork network, std::string_view text, AdNetworkSim& sim, std::string* error) {
    // Items are applied one by one, so a bad third item is found after two have taken effect; they
    // land in this copy, which is dropped on failure.
    AdNetworkSim out = sim;
    const std::string where = network == AdNetwork::A ? "--ads-a: " : "--ads-b: ";
    auto fail = [&](const std::string& msg) {
        if (error) *error = where + msg;
        return false;
    };

    size_t pos = 0;
    // The <= lets a position equal to the size through, as after a trailing comma, where substr
    // yields an empty item. After the last item pos is size + 1, which ends the loop.
    while (pos <= text.size()) {
        size_t comma = text.find(',', pos);
        if (comma == std::string_view::npos) comma = text.size();
        std::string_view item = Trim(text.substr(pos, comma - pos));
        pos = comma + 1;
        if (item.empty()) {
            if (comma == text.size()) break;
            continue;
        }
        size_t eq = item.find('=');
        if (eq == std::string_view::npos) {
            return fail("'" + std::string(item) + "' is not key=value");
        }
        std::string_view key = Trim(item.substr(0, eq));
        std::string_view value = Trim(item.substr(eq + 1));
        if (value.empty()) return fail("'" + std::string(key) + "' has no value");

        // Splits at the last dot, so "a.b.show" gives the kind "a.b", which both networks then
        // reject.
        size_t dot = key.rfind('.');
        if (dot == std::string_view::npos) {
            if (key == "init") {
                if (value == "ok") {
                    out.init = AdInit::Ok;
                } else if (value == "fail") {
                    out.init = AdInit::Fail;
                } else if (value == "never") {
                    out.init = AdInit::Never;
                } else {
                    return fail("init must be ok, fail or never, not '" + std::string(value) + "'");
                }
                continue;
            }
            if (key == "seed") {
                uint64_t s = 0;
                auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), s);
                // from_chars stops at the first character it can't use, so "12x" parses as 12 and
                // only the ptr check rejects it. A minus sign or a value beyond 64 bits sets ec.
                if (ec != std::errc() || ptr != value.data() + value.size()) {
                    return fail("seed must be a non-negative integer, not '" + std::string(value) + "'");
                }
                out.seed = s;
                continue;
            }
            // A fresh patch holds just this one key, so applying it leaves the other defaults
            // alone.
            AdKindPatch p;
            std::string msg = ApplyKindKey(key, value, p);
            if (!msg.empty()) return fail(msg);
            p.ApplyTo(out.defaults);
            continue;
        }

        std::string_view kind = key.substr(0, dot);
        std::string_view sub = key.substr(dot + 1);
        if (network == AdNetwork::A && !IsKindOfA(kind)) {
            return fail("unknown ad kind '" + std::string(kind) +
                        "' (banner, interstitial, rewarded, rewardedinterstitial, appopen)");
        }
        if (network == AdNetwork::B && !IsPlacementId(kind)) {
            return fail("'" + std::string(kind) + "' is not a placement id");
        }
        // operator[] creates the patch on first use and finds it again later, so
        // "rewarded.show=10,rewarded.skip=2" gathers both keys in one patch; a repeated key
        // overwrites the earlier value.
        std::string msg = ApplyKindKey(sub, value, out.kinds[std::string(kind)]);
        if (!msg.empty()) return fail(std::string(kind) + ": " + msg);
    }
    sim = std::move(out);
    return true;
}
