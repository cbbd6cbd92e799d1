// Simulated SDK of ad network A: initialisation with a completion callback, a
// run-in-next-frame executor, ad requests with keywords, a banner view,
// interstitial, rewarded, rewarded interstitial and app-open ads, and the
// app-state notifier. Load results and ad events arrive on the SDK thread.
// Ads are shared objects: Load hands out a std::shared_ptr, or none.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/adsdk/AdEvent.h"

namespace AdSdkA {

using AdSdk::Event;
using AdSdk::EventToken;

struct InitializationStatus {
    bool ready = false;
    std::string description;
};

class MobileAds {
public:
    static void SetiOSAppPauseOnBackground(bool pause);
    static bool IOSAppPauseOnBackground();
    // The completion runs on the SDK thread once initialisation has finished
    // (ready or not); with a network set to never initialise it never runs.
    static void Initialize(std::function<void(const InitializationStatus&)> completion);
};

// Runs an action on the main thread in the next frame (AdSdkHost::RunMainThreadActions).
class MobileAdsEventExecutor {
public:
    static void ExecuteInUpdate(std::function<void()> action);
};

enum class AppState { Foreground, Background };
const char* ToString(AppState state);  // "Foreground" / "Background"

class AppStateEventNotifier {
public:
    static inline Event<AppState> AppStateChanged;
};

class AdRequest {
public:
    class Builder {
    public:
        Builder& AddKeyword(std::string keyword);
        AdRequest Build() const;

    private:
        std::vector<std::string> keywords_;
    };

    AdRequest() = default;
    const std::vector<std::string>& Keywords() const { return keywords_; }

private:
    std::vector<std::string> keywords_;
};

struct AdSize {
    static constexpr int FullWidth = -1;
    int width = 320;
    int height = 50;
    // The anchored adaptive size for the current orientation; FullWidth means
    // the whole logical screen width.
    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);
};

enum class AdPosition { Top, Bottom };
enum class ScreenOrientation { Portrait, Landscape };

class AdError {
public:
    AdError(int code, std::string message, std::string domain = "AdSdkA");
    int GetCode() const { return code_; }
    const std::string& GetMessage() const { return message_; }
    const std::string& GetDomain() const { return domain_; }
    std::string ToString() const;

private:
    int code_;
    std::string message_;
    std::string domain_;
};

class ResponseInfo {
public:
    ResponseInfo() = default;
    explicit ResponseInfo(std::string responseId) : responseId_(std::move(responseId)) {}
    const std::string& GetResponseId() const { return responseId_; }
    std::string ToString() const;

private:
    std::string responseId_;
};

class LoadAdError : public AdError {
public:
    LoadAdError(int code, std::string message, ResponseInfo info = {})
        : AdError(code, std::move(message)), info_(std::move(info)) {}
    const ResponseInfo& GetResponseInfo() const { return info_; }

private:
    ResponseInfo info_;
};

struct AdValue {
    enum class PrecisionType { Unknown, Estimated, PublisherProvided, Precise };
    PrecisionType Precision = PrecisionType::Precise;
    int64_t Value = 0;  // micros of the currency
    std::string CurrencyCode;
};

struct Reward {
    std::string Type;
    double Amount = 0;
};

// Error codes the simulated loads report.
enum LoadErrorCode { kInternalError = 0, kInvalidRequest = 1, kNoFill = 3 };

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    // Own it with std::make_shared: loads deliver to the shared object only.
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    const std::string& AdUnitId() const { return unitId_; }
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }

    Event<> OnBannerAdLoaded;
    Event<const LoadAdError&> OnBannerAdLoadFailed;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    Event<AdValue> OnAdPaid;

private:
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    int slot_;
    std::atomic<bool> destroyed_{false};
};

// Shared part of the full-screen kinds.
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // True until the ad has been shown once or destroyed.
    bool CanShowAd() const;
    void Destroy();
    const ResponseInfo& GetResponseInfo() const { return info_; }
    const std::string& AdUnitId() const { return unitId_; }

    Event<AdValue> OnAdPaid;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    Event<const AdError&> OnAdFullScreenContentFailed;

protected:
    FullScreenAd(std::string kind, std::string label, std::string unitId, ResponseInfo info);
    // onReward runs on the SDK thread when the user earns the reward; null for
    // kinds without one.
    void StartShow(std::function<void()> onReward);

private:
    std::string kind_;   // configuration name of the kind
    std::string label_;  // overlay label
    std::string unitId_;
    ResponseInfo info_;
    std::atomic<bool> shown_{false};
    std::atomic<bool> destroyed_{false};
};

class InterstitialAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<InterstitialAd>, const LoadAdError*)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show();

    InterstitialAd(std::string unitId, ResponseInfo info);
};

class RewardedAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedAd>, const LoadAdError*)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    // The callback runs when the user earns the reward; so does OnUserEarnedReward.
    void Show(std::function<void(const Reward&)> userRewardEarnedCallback);
    Reward GetRewardItem() const;

    Event<const Reward&> OnUserEarnedReward;

    RewardedAd(std::string unitId, ResponseInfo info);
};

class RewardedInterstitialAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<RewardedInterstitialAd>, const LoadAdError*)>;
    static void Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback);
    void Show(std::function<void(const Reward&)> userRewardEarnedCallback);
    Reward GetRewardItem() const;

    RewardedInterstitialAd(std::string unitId, ResponseInfo info);
};

class AppOpenAd : public FullScreenAd {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd>, const LoadAdError*)>;
    static void Load(const std::string& adUnitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback callback);
    void Show();

    AppOpenAd(std::string unitId, ResponseInfo info);
};

}  // namespace AdSdkA
