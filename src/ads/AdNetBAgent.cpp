// Network B's agent. Every log line is information-level, failures included.
#include "ads/AdNetBAgent.h"

#include "ads/AdNetBInfo.h"
#include "platform/Log.h"

using AdSdkB::Advertisement;
using AdSdkB::ShowCompletionState;

void AdNetBAgent::Awake() {
    // This desktop build runs with the Android ids.
    I_adUnitId = I_androidAdUnitId;
    R_adUnitId = R_androidAdUnitId;
    _gameid = gameId;
}

void AdNetBAgent::Start() {
    Advertisement::Initialize(_gameid, _testMode, this);
}

void AdNetBAgent::OnDestroy() {
    Advertisement::RemoveListener(this);
}

AdNetBAgent::~AdNetBAgent() {
    Advertisement::RemoveListener(this);
}

void AdNetBAgent::LoadAd_I() {
    I_IsReady = false;
    Advertisement::Load(I_adUnitId, this);
}

void AdNetBAgent::LoadAd_R() {
    R_IsReady = false;
    Advertisement::Load(R_adUnitId, this);
}

void AdNetBAgent::ShowAd() {
    Advertisement::Show(I_adUnitId, this);
    AdNetBInfo::Ads_Flow = "Video_ShowAds";
}

void AdNetBAgent::ShowRewardedAd() {
    Advertisement::Show(R_adUnitId, this);
    AdNetBInfo::Ads_Flow = "ShowRewardAds";
}

void AdNetBAgent::OnInitializationComplete() {
    Log::Info("Network B initialization complete.");
    LoadAd_I();
    LoadAd_R();
}

void AdNetBAgent::OnInitializationFailed(AdSdkB::InitializationError error, const std::string& message) {
    // No retry: neither placement loads in this run.
    Log::Info(std::string("Network B initialization failed: ") + AdSdkB::ToString(error) + " - " + message);
}

void AdNetBAgent::OnAdLoaded(const std::string& placementId) {
    Log::Info("loading Ad Unit:" + placementId);
    if (placementId == R_adUnitId) R_IsReady = true;
    if (placementId == I_adUnitId) I_IsReady = true;
}

void AdNetBAgent::OnAdFailedToLoad(const std::string& placementId, AdSdkB::LoadError error,
                                   const std::string& message) {
    Log::Info("Error loading Ad Unit: " + placementId + " - " + AdSdkB::ToString(error) + " - " + message);
}

void AdNetBAgent::OnShowFailure(const std::string& placementId, AdSdkB::ShowError error, const std::string& message) {
    Log::Info("Error showing Ad Unit " + placementId + ": " + AdSdkB::ToString(error) + " - " + message);
    // The screen that asked learns that nothing will show, and the placement
    // is loaded afresh rather than offered again as ready.
    if (placementId == R_adUnitId) {
        AdNetBInfo::Ads_Flow = "ShowAds_Failed";
        LoadAd_R();
    }
    if (placementId == I_adUnitId) {
        AdNetBInfo::Ads_Flow = "Video_ShowAds_Failed";
        LoadAd_I();
    }
}

void AdNetBAgent::OnShowStart(const std::string& placementId) {
    Log::Info(placementId + " Ad ShowStart");
}

void AdNetBAgent::OnShowClick(const std::string& placementId) {
    Log::Info(placementId + " Ad Click");
}

void AdNetBAgent::OnShowComplete(const std::string& placementId, ShowCompletionState state) {
    Log::Info(placementId + " Ad Completed");
    if (placementId == R_adUnitId && state == ShowCompletionState::Completed) {
        Log::Info("Network B rewarded ad completed.");
        AdNetBInfo::Ads_Flow = "ShowAds_OK";
        LoadAd_R();
    }
    if (placementId == I_adUnitId && state == ShowCompletionState::Completed) {
        Log::Info("Network B interstitial ad completed.");
        AdNetBInfo::Ads_Flow = "Video_ShowAds_OK";
        LoadAd_I();
    }
    if (placementId == I_adUnitId && state == ShowCompletionState::Skipped) {
        Log::Info("Network B interstitial ad skipped.");
        AdNetBInfo::Ads_Flow = "Video_ShowAds_Skipped";
        LoadAd_I();
    }
    // Any other ending (a rewarded ad skipped or closed early, either one
    // undetermined) used up the placement all the same: the SDK refuses to
    // show it again, so it is not ready until a new load comes in.
    const bool rewardedOther = placementId == R_adUnitId && state != ShowCompletionState::Completed;
    const bool interstitialOther =
        placementId == I_adUnitId && state != ShowCompletionState::Completed && state != ShowCompletionState::Skipped;
    if (rewardedOther) LoadAd_R();
    if (interstitialOther) LoadAd_I();
}
