// The first scene: the start-up screen (Loading, its blinking text and the
// title) and the object that carries the long-lived ad components for the
// whole run (network A's controller, the app-open controller and Ads, which
// adds network B's agent at start).
#pragma once

#include <string>

#include "ads/AdNetAIds.h"

class GameObject;

// The ad settings of the first scene. Every id is this game's own made-up
// value; in test mode network A serves its public test ads instead.
struct FirstSceneSettings {
    bool IsTestMode = false;

    // Network A application ids.
    std::string Android_ID = AdNetAIds::Android_ID;
    std::string Ios_ID = AdNetAIds::Ios_ID;
    // Network A unit ids per format.
    std::string androidBanner = AdNetAIds::androidBanner;
    std::string iosBanner = AdNetAIds::iosBanner;
    std::string androidInterstitial = AdNetAIds::androidInterstitial;
    std::string iosInterstitial = AdNetAIds::iosInterstitial;
    std::string androidRewardedVideo = AdNetAIds::androidRewardedVideo;
    std::string iosRewardedVideo = AdNetAIds::iosRewardedVideo;
    std::string Rew_androidInterstitial = AdNetAIds::Rew_androidInterstitial;
    std::string Rew_iosInterstitial = AdNetAIds::Rew_iosInterstitial;
    std::string android_OpenAds = AdNetAIds::android_OpenAds;
    std::string ios_OpenAds = AdNetAIds::ios_OpenAds;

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
