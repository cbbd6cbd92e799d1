// Network A's driver: initialises the SDK, loads one ad of each full-screen
// kind, keeps the readiness flags of AdNetAInfo up to date once per frame,
// carries out the requests screens write there, and turns the SDK's events
// into outcome flags and reloads.
#pragma once

#include <memory>
#include <string>

#include "ads/AdLife.h"
#include "ads/AdNetAIds.h"
#include "ads/AdTestIds.h"
#include "platform/Component.h"
#include "platform/SharedSlot.h"
#include "platform/adsdk/AdSdkA.h"

class AdNetAController : public Component {
public:
    static inline AdNetAController* instance = nullptr;

    // The banner lives on the main thread only; the full-screen ads are stored
    // by load callbacks on the SDK thread and read each frame, hence slots.
    std::shared_ptr<AdSdkA::BannerView> bannerView;
    SharedSlot<AdSdkA::InterstitialAd> interstitialAd;
    SharedSlot<AdSdkA::RewardedAd> rewardedAd;
    SharedSlot<AdSdkA::RewardedInterstitialAd> rewardedInterstitialAd;

    // Set in the first scene.
    bool IsTestMode = false;
    std::string Android_ID = AdNetAIds::Android_ID;
    std::string Ios_ID = AdNetAIds::Ios_ID;
    std::string androidInterstitial = AdNetAIds::androidInterstitial;
    std::string iosInterstitial = AdNetAIds::iosInterstitial;
    std::string androidBanner = AdNetAIds::androidBanner;
    std::string iosBanner = AdNetAIds::iosBanner;
    std::string androidRewardedVideo = AdNetAIds::androidRewardedVideo;
    std::string iosRewardedVideo = AdNetAIds::iosRewardedVideo;
    std::string android_OpenAds = AdNetAIds::android_OpenAds;
    std::string ios_OpenAds = AdNetAIds::ios_OpenAds;
    std::string Rew_androidInterstitial = AdNetAIds::Rew_androidInterstitial;
    std::string Rew_iosInterstitial = AdNetAIds::Rew_iosInterstitial;

    // The network's public test ids, used instead of the ids above in test mode.
    std::string TestBannerId = AdTestIds::Banner;
    std::string TestInterstitialId = AdTestIds::Interstitial;
    std::string TestRewardedVideoId = AdTestIds::Rewarded;
    std::string TestRewardedInterstitialId = AdTestIds::RewardedInterstitial;

    void RequestBanner();
    void ShowBanner();
    void HideBanner();
    void DestoryBanner();
    void RequestInterstitial();
    bool ShowInterstitial();
    void CheckInterstitialLoaded();
    void RequestRewardedAd();
    void ShowRewardBasedVideo();
    void CheckRewardBasedVideo();
    void Request_Rewarded_Interstitial();
    void ShowRewardedInterstitialAd();
    static AdSdkA::AdRequest CreateAdRequest();

    ~AdNetAController() override;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void HandleInitCompleteAction(const AdSdkA::InitializationStatus& status);
    void HandleAdLoaded();
    void HandleAdFailedToLoad(const AdSdkA::LoadAdError& error);
    void HandleAdOpened();
    void HandleAdClosed();
    void HandleInterstitialOpened();
    void HandleInterstitialClosed();
    void HandleAdFailedToPresent(const AdSdkA::AdError& error);
    void HandleAdDidOpened();
    void HandleAdDidClosed();
    void HandlePaidEvent(const AdSdkA::AdValue& value);
    void userEarnedRewardCallback(const AdSdkA::Reward& reward);

    // The configured id trimmed, or the format's test id in test mode.
    std::string UnitId(const std::string& configured, const std::string& testId) const;

    AdLife life_ = MakeAdLife();
};
