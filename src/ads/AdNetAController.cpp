// Network A controller. SDK event handlers run on the SDK thread; they only
// write AdNetAInfo flags, log and start new loads.
#include "ads/AdNetAController.h"

#include "ads/AdNetAInfo.h"
#include "ads/AppOpenAdManager.h"
#include "platform/Log.h"
#include "platform/NumberFormat.h"

using namespace AdSdkA;

namespace {

// Runs the ads through request flags. Start initialises the SDK, whose completion queues the first
// full-screen loads. Each frame, Update turns a "Show" or a banner command into a call and
// otherwise marks a ready interstitial or rewarded video with "Yes". Load callbacks put
// full-screen ads into slots, and the events of those ads write outcomes and start the next load.
// Callbacks given to the SDK pass through Guarded with life_, which is cleared when the controller
// goes away.
std::string Trim(const std::string& s) {
    const char* ws = " \t\r\n\v\f";
    const size_t b = s.find_first_not_of(ws);
    // Empty or all-whitespace text has no character to keep; without this return, substr would get
    // npos as its start and throw.
    if (b == std::string::npos) return {};
    const size_t e = s.find_last_not_of(ws);
    // Both ends are included, hence the + 1: " id\n" has b = 1 and e = 2, so two characters are
    // taken and "id" is left.
    return s.substr(b, e - b + 1);
}

// Wraps a handler so it does nothing once its owner is gone.
template <class F>
auto Guarded(const AdLife& life, F f) {
    // The lambda holds its own copy of the shared token, so the flag can still be read after the
    // controller is gone. The handler's captured this has no such protection and must not be used
    // before the check.
    return [life, f](auto&&... args) {
        if (Alive(life)) f(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

AdNetAController::~AdNetAController() {
    // Covers a controller that is destroyed without OnDestroy; after OnDestroy, storing false
    // again changes nothing.
    life_->store(false);
}

void AdNetAController::Awake() {
    instance = this;
}

void AdNetAController::OnDestroy() {
    life_->store(false);
    // If another controller has taken over instance in its Awake, its pointer must stay.
    if (instance == this) instance = nullptr;
}

void AdNetAController::Start() {
    MobileAds::SetiOSAppPauseOnBackground(true);
    MobileAds::Initialize(
        Guarded(life_, [this](const InitializationStatus& status) { HandleInitCompleteAction(status); }));
}

void AdNetAController::HandleInitCompleteAction(const InitializationStatus&) {
    // May run on the SDK thread: the loads start on the main thread next frame.
    MobileAdsEventExecutor::ExecuteInUpdate(Guarded(life_, [this] {
        // Only the first loads start here. Later ones come from each ad's own events, and a banner
        // waits for a command.
        AppOpenAdManager::Instance()->LoadAd(android_OpenAds);
        RequestInterstitial();
        RequestRewardedAd();
        Request_Rewarded_Interstitial();
    }));
}

void AdNetAController::Update() {
    // One flag carries both requests and states, so each "Show" has to be overwritten once taken,
    // or the ad would be asked for again every frame.
    if (AdNetAInfo::Rew_IsAdInterstitial == "Show") {
        ShowRewardedInterstitialAd();
        AdNetAInfo::Rew_IsAdInterstitial_Close = "";
        AdNetAInfo::Rew_IsAdInterstitial = "";
        AdNetAInfo::Rew_IsAdInterstitial_Showed = "";
    }

    if (AdNetAInfo::IsAdInterstitial == "Show") {
        // Emptied before the ad is shown, so that an "Opened" or "Closed" written by its events is
        // not wiped out here.
        AdNetAInfo::IsAdInterstitial = "";
        AdNetAInfo::IsAdInterstitial_Close = "";
        ShowInterstitial();
    } else {
        // Runs only when no "Show" was found, because the check would replace the request with
        // "Yes".
        CheckInterstitialLoaded();
    }

    if (AdNetAInfo::IsVideoLoaded == "Show") {
        AdNetAInfo::IsVideoLoaded = "";
        // Clears the last video's result before the call, which may write "Show_Failed" at once;
        // clearing afterwards would lose that answer.
        AdNetAInfo::IsVideoShowed = "";
        ShowRewardBasedVideo();
    } else {
        CheckRewardBasedVideo();
    }

    // BannerCmd holds a single command, so a newer one replaces one not yet taken. Each match
    // empties the flag after its call, and a value that matches none of the four stays in it.
    if (AdNetAInfo::BannerCmd == "Load") {
        RequestBanner();
        AdNetAInfo::BannerCmd = "";
    }
    if (AdNetAInfo::BannerCmd == "Show") {
        ShowBanner();
        AdNetAInfo::BannerCmd = "";
    }
    if (AdNetAInfo::BannerCmd == "Hide") {
        HideBanner();
        AdNetAInfo::BannerCmd = "";
    }
    if (AdNetAInfo::BannerCmd == "Destory") {
        DestoryBanner();
        AdNetAInfo::BannerCmd = "";
    }
}

std::string AdNetAController::UnitId(const std::string& configured, const std::string& testId) const {
    // Chosen anew for each request, so switching IsTestMode affects the next load and not an ad
    // already loaded.
    return IsTestMode ? testId : Trim(configured);
}

AdRequest AdNetAController::CreateAdRequest() {
    return AdRequest::Builder().AddKeyword(kAdRequestKeyword).Build();
}

// ---- Banner ----

void AdNetAController::RequestBanner() {
    const std::string adUnitId = UnitId(androidBanner, TestBannerId);
    // The old view is destroyed while bannerView still points to it; after the assignment below,
    // DestoryBanner could no longer reach it.
    if (bannerView) bannerView->Destroy();
    const AdSize size = AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth);
    bannerView = std::make_shared<BannerView>(adUnitId, size, AdPosition::Bottom);
    // The handlers are added before LoadAd so that even a quick result finds them in place.
    bannerView->OnBannerAdLoaded.Add(Guarded(life_, [this] { HandleAdLoaded(); }));
    bannerView->OnBannerAdLoadFailed.Add(Guarded(life_, [this](const LoadAdError& e) { HandleAdFailedToLoad(e); }));
    bannerView->OnAdFullScreenContentOpened.Add(Guarded(life_, [this] { HandleAdOpened(); }));
    bannerView->OnAdFullScreenContentClosed.Add(Guarded(life_, [this] { HandleAdClosed(); }));
    bannerView->LoadAd(CreateAdRequest());
}

void AdNetAController::ShowBanner() {
    if (bannerView) {
        bannerView->Show();
    } else {
        // "Show" also works without an earlier "Load": with no view yet, it creates one and starts
        // its load.
        RequestBanner();
    }
}

void AdNetAController::HideBanner() {
    if (!bannerView) return;
    bannerView->Hide();
    Log::Info("HideBanner()");
}

void AdNetAController::DestoryBanner() {
    if (bannerView) bannerView->Destroy();
}

void AdNetAController::HandleAdLoaded() {
    AdNetAInfo::IsHandleAdLoaded = "Yes";
    Log::Info("HandleAdLoaded event received.");
}

void AdNetAController::HandleAdFailedToLoad(const LoadAdError&) {
    // Shares its flag with HandleAdLoaded, so the flag tells the result of the latest load event.
    AdNetAInfo::IsHandleAdLoaded = "Failed";
    Log::Info("HandleFailedToReceiveAd event received ");
}

void AdNetAController::HandleAdOpened() {
    Log::Info("HandleAdOpened event received");
}

void AdNetAController::HandleAdClosed() {
    Log::Info("HandleAdClosed event received");
}

// ---- Interstitial ----

void AdNetAController::RequestInterstitial() {
    const std::string adUnitId = UnitId(androidInterstitial, TestInterstitialId);
    // The field keeps the destroyed ad until a new load replaces it.
    if (auto old = interstitialAd.load()) old->Destroy();
    InterstitialAd::Load(
        adUnitId, CreateAdRequest(),
        Guarded(life_, [this](const std::shared_ptr<InterstitialAd>& ad, const LoadAdError* error) {
            // A load can fail with an error or with neither error nor ad. Both cases return before
            // ad is stored or used.
            if (error) {
                Log::Info("Interstitial ad failed to load with error: " + error->GetMessage());
                return;
            }
            if (!ad) {
                Log::Info("Interstitial ad failed to load.");
                return;
            }
            Log::Info("Interstitial ad loaded.");
            interstitialAd = ad;
            ad->OnAdFullScreenContentFailed.Add(Guarded(life_, [this](const AdError& e) {
                Log::Error("Interstitial ad failed to open full screen content with error : " + e.ToString());
                // An ad that could not open is replaced just like one that was closed, so both
                // paths lead to a new request.
                RequestInterstitial();
            }));
            ad->OnAdFullScreenContentOpened.Add(Guarded(life_, [this] { HandleInterstitialOpened(); }));
            ad->OnAdFullScreenContentClosed.Add(Guarded(life_, [this] { HandleInterstitialClosed(); }));
        }));
}

bool AdNetAController::ShowInterstitial() {
    // The local pointer keeps this ad alive through the check and Show, even if a load callback
    // puts another into the slot in between.
    std::shared_ptr<InterstitialAd> ad = interstitialAd.load();
    if (ad && ad->CanShowAd()) {
        Log::Info("Showing interstitial ad.");
        ad->Show();
        return true;
    }
    Log::Error("Interstitial ad is not ready yet.");
    // Update does not use this result and has already emptied the flag, so a screen has to ask
    // again.
    return false;
}

void AdNetAController::CheckInterstitialLoaded() {
    std::shared_ptr<InterstitialAd> ad = interstitialAd.load();
    // Comparing with "Yes" limits the write and the log line to once per change. "Opened" and
    // "Closed" are overwritten too as soon as an ad can be shown.
    if (ad && ad->CanShowAd() && !(AdNetAInfo::IsAdInterstitial == "Yes")) {
        AdNetAInfo::IsAdInterstitial = "Yes";
        Log::Info("HandleInterstitialLoaded event received.");
    }
}

void AdNetAController::HandleInterstitialOpened() {
    AdNetAInfo::IsAdInterstitial = "Opened";
    Log::Info("HandleInterstitialOpened event received");
}

void AdNetAController::HandleInterstitialClosed() {
    AdNetAInfo::IsAdInterstitial = "Closed";
    // Keeps the outcome readable after CheckInterstitialLoaded has turned IsAdInterstitial back to
    // "Yes". The next "Show" empties it.
    AdNetAInfo::IsAdInterstitial_Close = "Closed";
    Log::Info("HandleInterstitialClosed event received");
    RequestInterstitial();
}

// ---- Rewarded ----

void AdNetAController::RequestRewardedAd() {
    const std::string adUnitId = UnitId(androidRewardedVideo, TestRewardedVideoId);
    RewardedAd::Load(
        adUnitId, CreateAdRequest(),
        Guarded(life_, [this](const std::shared_ptr<RewardedAd>& ad, const LoadAdError* error) {
            if (error) {
                Log::Info("Rewarded ad failed to load with error: " + error->GetMessage());
                return;
            }
            if (!ad) {
                Log::Info("Rewarded ad failed to load.");
                return;
            }
            Log::Info("Rewarded ad loaded.");
            // Reached only after a successful load, so a failed one leaves the slot as it was.
            rewardedAd = ad;
            ad->OnAdPaid.Add(Guarded(life_, [](const AdValue& v) {
                Log::Info("Rewarded ad paid " + std::to_string(v.Value) + " " + v.CurrencyCode + ".");
            }));
            ad->OnAdImpressionRecorded.Add(Guarded(life_, [] { Log::Info("Rewarded ad recorded an impression."); }));
            ad->OnAdClicked.Add(Guarded(life_, [] { Log::Info("Rewarded ad was clicked."); }));
            ad->OnAdFullScreenContentOpened.Add(
                Guarded(life_, [] { Log::Info("Rewarded ad full screen content opened."); }));
            ad->OnAdFullScreenContentClosed.Add(Guarded(life_, [this] {
                Log::Info("Rewarded ad full screen content closed.");
                // Closing only starts the next load. Whether the user earned anything is reported
                // by the callback given to Show.
                RequestRewardedAd();
            }));
            ad->OnAdFullScreenContentFailed.Add(Guarded(life_, [this](const AdError& e) {
                Log::Error("Rewarded ad failed to open full screen content with error : " + e.ToString());
                // The screen that asked answers its press with the "no ad" note.
                AdNetAInfo::IsVideoShowed = "Show_Failed";
                RequestRewardedAd();
            }));
        }));
}

void AdNetAController::ShowRewardBasedVideo() {
    std::shared_ptr<RewardedAd> ad = rewardedAd.load();
    if (!ad || !ad->CanShowAd()) {
        // No ad is shown on this path, so no event would follow; the answer has to be written
        // here.
        AdNetAInfo::IsVideoShowed = "Show_Failed";
        return;
    }
    // In this class, only this callback writes "Show_Ok". A video closed without a reward leaves
    // IsVideoShowed empty, as Update set it.
    ad->Show(Guarded(life_, [](const Reward& reward) {
        Log::Info("Rewarded ad rewarded the user. Type: " + reward.Type +
                  ", amount: " + NumberFormat::Shortest(reward.Amount) + ".");
        AdNetAInfo::IsVideoShowed = "Show_Ok";
    }));
}

void AdNetAController::CheckRewardBasedVideo() {
    std::shared_ptr<RewardedAd> ad = rewardedAd.load();
    // After a "Show" has emptied the flag, "Yes" returns once an ad in the slot can be shown
    // again.
    if (ad && ad->CanShowAd() && !(AdNetAInfo::IsVideoLoaded == "Yes")) {
        AdNetAInfo::IsVideoLoaded = "Yes";
    }
}

// ---- Rewarded interstitial ----

void AdNetAController::Request_Rewarded_Interstitial() {
    const std::string adUnitId = UnitId(Rew_androidInterstitial, TestRewardedInterstitialId);
    RewardedInterstitialAd::Load(
        adUnitId, CreateAdRequest(),
        Guarded(life_, [this](const std::shared_ptr<RewardedInterstitialAd>& ad, const LoadAdError* error) {
            // Error and missing ad are treated alike: the flag says "Failed" and the slot keeps
            // its earlier content.
            if (error || !ad) {
                AdNetAInfo::Rew_IsHandleAdLoaded = "Failed";
                return;
            }
            rewardedInterstitialAd = ad;
            AdNetAInfo::Rew_IsHandleAdLoaded = "Yes";
            Log::Info("Rewarded HandleAdLoaded event received.");
            ad->OnAdFullScreenContentFailed.Add(
                Guarded(life_, [this](const AdError& e) { HandleAdFailedToPresent(e); }));
            ad->OnAdFullScreenContentOpened.Add(Guarded(life_, [this] { HandleAdDidOpened(); }));
            ad->OnAdFullScreenContentClosed.Add(Guarded(life_, [this] { HandleAdDidClosed(); }));
            ad->OnAdPaid.Add(Guarded(life_, [this](const AdValue& v) { HandlePaidEvent(v); }));
        }));
}

void AdNetAController::ShowRewardedInterstitialAd() {
    std::shared_ptr<RewardedInterstitialAd> ad = rewardedInterstitialAd.load();
    // With nothing loaded, the request ends here and no outcome is written.
    if (!ad) return;
    ad->Show(Guarded(life_, [this](const Reward& r) { userEarnedRewardCallback(r); }));
}

void AdNetAController::HandleAdFailedToPresent(const AdError&) {
    Log::Info("Rewarded interstitial ad failed to open full screen content.");
    Request_Rewarded_Interstitial();
    // The same value as after a normal close, so a reader of this flag learns that the ad is over
    // but not whether it opened.
    AdNetAInfo::Rew_IsAdInterstitial_Close = "Close";
}

void AdNetAController::HandleAdDidOpened() {
    Log::Info("Rewarded interstitial ad full screen content opened.");
}

void AdNetAController::HandleAdDidClosed() {
    Log::Info("Rewarded interstitial ad full screen content closed.");
    Request_Rewarded_Interstitial();
    AdNetAInfo::Rew_IsAdInterstitial_Close = "Close";
}

void AdNetAController::HandlePaidEvent(const AdValue&) {
    Log::Info("Rewarded interstitial ad has received a paid event.");
}

void AdNetAController::userEarnedRewardCallback(const Reward&) {
    Log::Info("Reward the user");
    Request_Rewarded_Interstitial();
    // The reward has its own flag, separate from the closing one, so the two can be read in
    // whichever order they arrive.
    AdNetAInfo::Rew_IsAdInterstitial_Showed = "Show_Ok";
}
