// The first scene: the start-up screen (Loading, its blinking text and the
// title) and the object that carries the long-lived ad components for the
// whole run (network A's controller, the app-open controller and Ads, which
// adds network B's agent at start).
#pragma once

#include <string>

class GameObject;

// The ad settings of the first scene. Every id is this game's own made-up
// value; in test mode network A serves its public test ads instead.
struct FirstSceneSettings {
    bool IsTestMode = false;

    // Network A application ids.
    std::string Android_ID = "neta-app-7302948153~5519023846";
    std::string Ios_ID = "neta-app-7302948153~5519023847";
    // Network A unit ids per format.
    std::string androidBanner = "neta-app-7302948153/3361850244";
    std::string iosBanner = "neta-app-7302948153/3361850245";
    std::string androidInterstitial = "neta-app-7302948153/2214409871";
    std::string iosInterstitial = "neta-app-7302948153/2214409872";
    std::string androidRewardedVideo = "neta-app-7302948153/4405178630";
    std::string iosRewardedVideo = "neta-app-7302948153/4405178631";
    std::string Rew_androidInterstitial = "neta-app-7302948153/6680241957";
    std::string Rew_iosInterstitial = "neta-app-7302948153/6680241958";
    std::string android_OpenAds = "neta-app-7302948153/5126093318";
    std::string ios_OpenAds = "neta-app-7302948153/5126093319";

    // Network B game ids. Its agent is added at run time and runs with its own
    // built-in values, so these only record them beside network A's settings
    // (a test keeps the two in step).
    std::string netB_gameId = "5081736";
    std::string netB_gameId_Ios = "5081737";
};

namespace FirstScene {
inline constexpr const char* kScreenName = "StartUp";
inline constexpr const char* kAdsObjectName = "AdsManager";
}  // namespace FirstScene

// Builds both roots of the first scene (the ad object first, so its
// components run before the start-up screen's in every frame) and returns
// the start-up screen.
GameObject* BuildFirstScene(const FirstSceneSettings& settings = {});

// The two roots on their own, for tests that need the ads running before
// the start-up screen's first frame.
GameObject* BuildAdObject(const FirstSceneSettings& settings = {});
GameObject* BuildStartUpScreen();
