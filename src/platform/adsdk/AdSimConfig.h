// How a simulated ad network behaves: fill, load latency, show length and how
// a show ends, per ad kind, plus how initialisation goes. Set from code or
// parsed from a short "key=value,kind.key=value" text (see README.md).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

enum class AdNetwork { A, B };

// Display name of a network, as drawn on the overlay and the banner strip.
const char* AdNetworkName(AdNetwork network);

enum class AdFill { Always, Never, Empty, Probability };

// How a full-screen show ends when the player does nothing.
enum class AdShowEnd {
    Completed,  // runs its length; rewarded kinds pay, then it closes
    Skipped,    // skipped once skipping is allowed
    Closed,     // closed halfway, before any reward
    Unknown,    // ends at its length in an undetermined state (network B)
    Failed,     // fails to open
    Never,      // opens, counts down, then never reports an end
    Player,     // counts down (paying rewarded kinds), then waits for the player to close
};

enum class AdInit { Ok, Fail, Never };

const char* ToString(AdFill fill);
const char* ToString(AdShowEnd end);
const char* ToString(AdInit init);

// Resolved behaviour of one ad kind (network A) or one placement (network B).
struct AdKindSim {
    AdFill fill = AdFill::Always;
    double fillProbability = 1.0;      // used when fill is Probability
    double latency = 1.0;              // seconds from load to its result
    double show = 5.0;                 // seconds a full-screen ad counts down
    std::optional<double> skip = 3.0;  // seconds until skip is offered; none: never
    AdShowEnd end = AdShowEnd::Completed;
};

// Per-kind overrides: only the keys that were given.
struct AdKindPatch {
    std::optional<AdFill> fill;
    std::optional<double> fillProbability;
    std::optional<double> latency;
    std::optional<double> show;
    std::optional<std::optional<double>> skip;
    std::optional<AdShowEnd> end;

    void ApplyTo(AdKindSim& sim) const;
};

struct AdNetworkSim {
    AdInit init = AdInit::Ok;
    AdKindSim defaults;                        // init completes after defaults.latency
    std::map<std::string, AdKindPatch> kinds;  // by kind (network A) or placement id (B)
    std::optional<uint64_t> seed;              // seeds the SDK thread's draws

    // The behaviour of one kind or placement: the defaults with its overrides.
    AdKindSim Kind(std::string_view kind) const;
};

// The ad kinds network A knows, as written in its configuration text.
namespace AdKindNames {
inline constexpr const char* Banner = "banner";
inline constexpr const char* Interstitial = "interstitial";
inline constexpr const char* Rewarded = "rewarded";
inline constexpr const char* RewardedInterstitial = "rewardedinterstitial";
inline constexpr const char* AppOpen = "appopen";
}  // namespace AdKindNames

// Parses "key=value,..." on top of `sim`. On error returns false, leaves `sim`
// unchanged and puts a one-line message into `error`. Network A accepts only
// its five kind names as prefixes; network B takes any placement id.
bool ParseAdNetworkSim(AdNetwork network, std::string_view text, AdNetworkSim& sim, std::string* error);
