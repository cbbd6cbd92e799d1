// Network A's public test unit ids, one per format, and the one keyword every
// network A ad request carries. None of these is a secret.
#pragma once

namespace AdTestIds {
inline constexpr const char* Banner = "neta-pub-0000000000000000/1000000001";
inline constexpr const char* Interstitial = "neta-pub-0000000000000000/1000000002";
inline constexpr const char* Rewarded = "neta-pub-0000000000000000/1000000003";
inline constexpr const char* RewardedInterstitial = "neta-pub-0000000000000000/1000000004";
inline constexpr const char* AppOpen = "neta-pub-0000000000000000/1000000005";
}  // namespace AdTestIds

inline constexpr const char* kAdRequestKeyword = "fruit";
