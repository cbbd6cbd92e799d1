// Network B's agent: initialises its SDK, loads the interstitial and rewarded
// placements, tells screens whether each is ready, shows them on request and
// reports how a show ended through AdNetBInfo::Ads_Flow.
#pragma once

#include <atomic>
#include <string>

#include "platform/Component.h"
#include "platform/adsdk/AdSdkB.h"

class AdNetBAgent : public Component,
                    public AdSdkB::IInitializationListener,
                    public AdSdkB::ILoadListener,
                    public AdSdkB::IShowListener {
public:
    // Added at run time by Ads, so these values are the ones it runs with.
    std::string gameId = "5081736";
    std::string gameId_Ios = "5081737";
    std::string I_androidAdUnitId = "video";
    std::string I_iOsAdUnitId = "iOS_Interstitial";
    std::string R_androidAdUnitId = "rewardedVideo";
    std::string R_iOSAdUnitId = "iOS_Rewarded";
    std::string I_adUnitId;
    std::string R_adUnitId;
    bool _testMode = false;
    std::string _gameid;
    // Set on the SDK thread, read by screens each frame.
    std::atomic<bool> I_IsReady{false};
    std::atomic<bool> R_IsReady{false};

    bool IsReady() const { return I_IsReady.load(); }
    bool IsReadyShow() const { return R_IsReady.load(); }
    void ShowAd();
    void ShowRewardedAd();
    void LoadAd_I();
    void LoadAd_R();

    // SDK listener callbacks (SDK thread).
    void OnInitializationComplete() override;
    void OnInitializationFailed(AdSdkB::InitializationError error, const std::string& message) override;
    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, AdSdkB::LoadError error, const std::string& message) override;
    void OnShowFailure(const std::string& placementId, AdSdkB::ShowError error, const std::string& message) override;
    void OnShowStart(const std::string& placementId) override;
    void OnShowClick(const std::string& placementId) override;
    void OnShowComplete(const std::string& placementId, AdSdkB::ShowCompletionState state) override;

    ~AdNetBAgent() override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};
