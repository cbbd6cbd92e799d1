// The game's own network A ids: the app ids and one unit id per ad format,
// for the Android build and the iOS build beside it. The first scene sets
// them on the controller; they are the controller's defaults too. None of
// these is a secret.
#pragma once

namespace AdNetAIds {
inline constexpr const char* Android_ID = "neta-app-7302948153~5519023846";
inline constexpr const char* Ios_ID = "neta-app-7302948153~5519023847";
inline constexpr const char* androidBanner = "neta-app-7302948153/3361850244";
inline constexpr const char* iosBanner = "neta-app-7302948153/3361850245";
inline constexpr const char* androidInterstitial = "neta-app-7302948153/2214409871";
inline constexpr const char* iosInterstitial = "neta-app-7302948153/2214409872";
inline constexpr const char* androidRewardedVideo = "neta-app-7302948153/4405178630";
inline constexpr const char* iosRewardedVideo = "neta-app-7302948153/4405178631";
inline constexpr const char* Rew_androidInterstitial = "neta-app-7302948153/6680241957";
inline constexpr const char* Rew_iosInterstitial = "neta-app-7302948153/6680241958";
inline constexpr const char* android_OpenAds = "neta-app-7302948153/5126093318";
inline constexpr const char* ios_OpenAds = "neta-app-7302948153/5126093319";
}  // namespace AdNetAIds
