// Network A's simulated SDK on top of the shared SDK runtime: loads resolve
// after their latency with a fill draw on the SDK thread; shows go through the
// one overlay session at a time.
#include "platform/adsdk/AdSdkA.h"

#include <algorithm>

#include "platform/adsdk/AdSdkRuntime.h"

namespace AdSdkA {

using AdSdk::FillResult;
using AdSdk::InitState;
using AdSdk::Runtime;
using AdSdk::ShowFailure;
using AdSdk::ShowOutcome;

namespace {

// Plays out ad loads and shows by handing delayed work and hooks to the shared Runtime. A
// full-screen Load records the request, waits out the latency and calls back with an ad, an error
// or neither; showing that ad goes through StartShow, which lets each object show once and turns
// Runtime hooks into its events. Banners hold a Runtime slot from construction and report through
// events instead of a load callback. Initialize sets the state that LoadBlocker checks when a load
// resolves.
std::atomic<bool> g_pauseOnBackground{false};

// Full-screen ads report this amount when they open; a banner reports a tenth of it, 120, when it
// loads.
constexpr int64_t kPaidMicros = 1200;
constexpr const char* kCurrency = "USD";

// An empty string counts as blank too, because all_of is true for an empty range.
bool IsBlank(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

std::string ResponseIdFor(const char* kind) {
    return std::string("sim-") + kind + "-" + std::to_string(Runtime::Get().NowMicros());
}

// Resolves a load on the SDK thread: why it fails, or null when it may fill.
const char* LoadBlocker(const std::string& unitId, int& code) {
    // The id is checked before the init state, so a blank id is reported as an invalid request
    // even after a failed initialisation. Only the Failed state blocks a load; one made while
    // initialisation is pending may still fill. The code is written only when a reason is
    // returned.
    if (IsBlank(unitId)) {
        code = kInvalidRequest;
        return "Invalid request: the ad unit id is empty.";
    }
    if (Runtime::Get().GetInitState(AdNetwork::A) == InitState::Failed) {
        code = kInternalError;
        return "Internal error: the SDK failed to initialise.";
    }
    return nullptr;
}

// The kind is captured as a bare pointer, so it must outlive the delay; the unit id is copied. T
// needs a constructor taking the unit id and a ResponseInfo. An error passed to the callback lives
// on the stack of the scheduled task, so a callback that wants to keep it has to copy it.
template <class T>
void LoadFullScreen(const char* kind, const std::string& unitId, const AdRequest& request,
                    std::function<void(std::shared_ptr<T>, const LoadAdError*)> callback) {
    Runtime& rt = Runtime::Get();
    rt.Record(AdSdkRecord{AdNetwork::A, "load", kind, unitId, request.Keywords(), false});
    // The latency is fixed when the load is requested, but the fill settings are read again when
    // it resolves, so a change made during the wait affects the result.
    const double latency = rt.KindConfig(AdNetwork::A, kind).latency;
    rt.Schedule(latency, [kind, unitId, callback = std::move(callback)] {
        if (!callback) return;
        Runtime& rt = Runtime::Get();
        const std::string responseId = ResponseIdFor(kind);
        int code = 0;
        if (const char* why = LoadBlocker(unitId, code)) {
            LoadAdError error(code, why, ResponseInfo(responseId));
            callback(nullptr, &error);
            return;
        }
        switch (rt.DrawFill(rt.KindConfig(AdNetwork::A, kind))) {
            case FillResult::Filled:
                callback(std::make_shared<T>(unitId, ResponseInfo(responseId)), nullptr);
                break;
            case FillResult::NoFill: {
                LoadAdError error(kNoFill, "No fill.", ResponseInfo(responseId));
                callback(nullptr, &error);
                break;
            }
            // Neither an ad nor an error is delivered here, so callers cannot take a null error to
            // mean that they got an ad.
            case FillResult::Empty:
                callback(nullptr, nullptr);
                break;
        }
    });
}

}  // namespace

// ---- Initialisation, executor, app state ----

void MobileAds::SetiOSAppPauseOnBackground(bool pause) {
    g_pauseOnBackground.store(pause);
}
bool MobileAds::IOSAppPauseOnBackground() {
    return g_pauseOnBackground.load();
}

void MobileAds::Initialize(std::function<void(const InitializationStatus&)> completion) {
    Runtime& rt = Runtime::Get();
    rt.Record(AdSdkRecord{AdNetwork::A, "init", "", "", {}, false});
    const AdNetworkSim cfg = rt.Config(AdNetwork::A);
    // A repeated call does not push an SDK that is already Ready back to Pending, so it stays
    // Ready until the new attempt resolves.
    if (rt.GetInitState(AdNetwork::A) != InitState::Ready) {
        rt.SetInitState(AdNetwork::A, InitState::Pending);
    }
    // The completion is never called in this mode, and the state stays Pending unless it was
    // already Ready.
    if (cfg.init == AdInit::Never) return;
    const AdInit mode = cfg.init;
    rt.Schedule(cfg.defaults.latency, [mode, completion = std::move(completion)] {
        Runtime& rt = Runtime::Get();
        if (mode == AdInit::Ok) {
            rt.SetInitState(AdNetwork::A, InitState::Ready);
            if (completion) completion(InitializationStatus{true, "Ready"});
        } else {
            rt.SetInitState(AdNetwork::A, InitState::Failed);
            if (completion) completion(InitializationStatus{false, "Initialisation failed."});
        }
    });
}

void MobileAdsEventExecutor::ExecuteInUpdate(std::function<void()> action) {
    Runtime::Get().PostMain(std::move(action));
}

const char* ToString(AppState state) {
    return state == AppState::Foreground ? "Foreground" : "Background";
}

// ---- Requests, sizes, errors ----

AdRequest::Builder& AdRequest::Builder::AddKeyword(std::string keyword) {
    keywords_.push_back(std::move(keyword));
    return *this;
}

// The keywords are copied, so the builder can be extended and built again without changing earlier
// requests.
AdRequest AdRequest::Builder::Build() const {
    AdRequest r;
    r.keywords_ = keywords_;
    return r;
}

AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    const int w = width <= 0 ? 640 : width;
    // The height is a sixth of the width, held between 50 and 120: 640 gives 106, 240 gives 50 and
    // 900 gives 120.
    return AdSize{w, std::clamp(w / 6, 50, 120)};
}

AdError::AdError(int code, std::string message, std::string domain)
    : code_(code), message_(std::move(message)), domain_(std::move(domain)) {}

std::string AdError::ToString() const {
    return "Code: " + std::to_string(code_) + ", Message: " + message_ + ", Domain: " + domain_;
}

std::string ResponseInfo::ToString() const {
    return "{ ResponseId: " + responseId_ + ", Adapter: simulated }";
}

// ---- Banner ----

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : unitId_(std::move(adUnitId)), size_(size), position_(position), slot_(Runtime::Get().AddBanner(unitId_)) {}

// After Destroy this releases the same slot a second time, so RemoveBanner has to accept one that
// is already gone.
BannerView::~BannerView() {
    Runtime::Get().RemoveBanner(slot_);
}

void BannerView::LoadAd(const AdRequest& request) {
    if (destroyed_.load()) return;
    Runtime& rt = Runtime::Get();
    rt.Record(AdSdkRecord{AdNetwork::A, "load", AdKindNames::Banner, unitId_, request.Keywords(), false});
    // Weak references let the owner drop the view while a load is waiting. The view must be owned
    // by a shared_ptr: otherwise this is empty and the load ends without any event.
    std::weak_ptr<BannerView> weak = weak_from_this();
    rt.SetBannerHooks(
        slot_,
        [weak] {
            if (auto self = weak.lock()) self->OnAdFullScreenContentOpened.Invoke();
        },
        [weak] {
            if (auto self = weak.lock()) self->OnAdFullScreenContentClosed.Invoke();
        });
    const double latency = rt.KindConfig(AdNetwork::A, AdKindNames::Banner).latency;
    rt.Schedule(latency, [weak] {
        std::shared_ptr<BannerView> self = weak.lock();
        // A view destroyed during the wait gets neither a loaded nor a failed event.
        if (!self || self->destroyed_.load()) return;
        Runtime& rt = Runtime::Get();
        int code = 0;
        if (const char* why = LoadBlocker(self->unitId_, code)) {
            self->OnBannerAdLoadFailed.Invoke(LoadAdError(code, why));
            return;
        }
        // An Empty result is reported as no fill, since the banner events have no counterpart to a
        // callback with two nulls.
        if (rt.DrawFill(rt.KindConfig(AdNetwork::A, AdKindNames::Banner)) != FillResult::Filled) {
            self->OnBannerAdLoadFailed.Invoke(LoadAdError(kNoFill, "No fill."));
            return;
        }
        // The slot is marked before the events, so a loaded handler already finds it in that
        // state. The paid event follows at once, whether or not the banner is hidden.
        rt.SetBannerLoaded(self->slot_, true);
        self->OnBannerAdLoaded.Invoke();
        self->OnAdPaid.Invoke(AdValue{AdValue::PrecisionType::Estimated, kPaidMicros / 10, kCurrency});
    });
}

void BannerView::Show() {
    if (!destroyed_.load()) Runtime::Get().SetBannerHidden(slot_, false);
}

void BannerView::Hide() {
    if (!destroyed_.load()) Runtime::Get().SetBannerHidden(slot_, true);
}

void BannerView::Destroy() {
    // The flag is set before the slot is released, so a waiting load that checks it later stops
    // without touching the slot.
    destroyed_.store(true);
    Runtime::Get().RemoveBanner(slot_);
}

// ---- Full-screen kinds ----

FullScreenAd::FullScreenAd(std::string kind, std::string label, std::string unitId, ResponseInfo info)
    : kind_(std::move(kind)), label_(std::move(label)), unitId_(std::move(unitId)), info_(std::move(info)) {}

// This is only a hint for callers, as StartShow makes its own checks. The shown flag is never
// reset, so a show that fails still uses up the ad and another needs a new load.
bool FullScreenAd::CanShowAd() const {
    return !shown_.load() && !destroyed_.load();
}

void FullScreenAd::Destroy() {
    // This refuses later shows but does not end one that is already running.
    destroyed_.store(true);
}

void FullScreenAd::StartShow(std::function<void()> onReward) {
    Runtime& rt = Runtime::Get();
    rt.Record(AdSdkRecord{AdNetwork::A, "show", kind_, unitId_, {}, false});
    // The hooks hold this reference, so the ad outlives its caller's pointer while a show is under
    // way. An ad not owned by a shared_ptr would make shared_from_this throw.
    std::shared_ptr<FullScreenAd> self = shared_from_this();

    const char* refusal = nullptr;
    // The destroyed test comes first and leaves the shown flag alone. The exchange then claims the
    // show in one atomic step, so of two threads calling at once only one goes on.
    if (destroyed_.load()) {
        refusal = "The ad has been destroyed.";
    } else if (shown_.exchange(true)) {
        refusal = "The ad has already been shown.";
    }
    if (refusal) {
        // Refusals go through the scheduler, like load results. Capturing the bare pointer is fine
        // because it refers to a string literal.
        rt.Schedule(0, [self, refusal] { self->OnAdFullScreenContentFailed.Invoke(AdError(kInternalError, refusal)); });
        return;
    }

    AdSdk::ShowPlan plan{AdNetwork::A, label_, unitId_, rt.KindConfig(AdNetwork::A, kind_)};
    AdSdk::ShowHooks hooks;
    // Handlers see opened, then the impression, then the payment.
    hooks.opened = [self] {
        self->OnAdFullScreenContentOpened.Invoke();
        self->OnAdImpressionRecorded.Invoke();
        self->OnAdPaid.Invoke(AdValue{AdValue::PrecisionType::Precise, kPaidMicros, kCurrency});
    };
    hooks.reward = std::move(onReward);
    // Closed is raised whatever the outcome; a reward arrives only through its own hook.
    hooks.finished = [self](ShowOutcome) { self->OnAdFullScreenContentClosed.Invoke(); };
    hooks.clicked = [self] { self->OnAdClicked.Invoke(); };
    // Every failure kind maps to the same code, so only the message tells them apart.
    hooks.failed = [self](ShowFailure, const std::string& message) {
        self->OnAdFullScreenContentFailed.Invoke(AdError(kInternalError, message));
    };
    rt.BeginShow(std::move(plan), std::move(hooks));
}

InterstitialAd::InterstitialAd(std::string unitId, ResponseInfo info)
    : FullScreenAd(AdKindNames::Interstitial, "Interstitial", std::move(unitId), std::move(info)) {}

void InterstitialAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    LoadFullScreen<InterstitialAd>(AdKindNames::Interstitial, adUnitId, request, std::move(callback));
}

void InterstitialAd::Show() {
    // A null function becomes an empty reward hook, as this kind grants nothing.
    StartShow(nullptr);
}

RewardedAd::RewardedAd(std::string unitId, ResponseInfo info)
    : FullScreenAd(AdKindNames::Rewarded, "Rewarded", std::move(unitId), std::move(info)) {}

void RewardedAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    LoadFullScreen<RewardedAd>(AdKindNames::Rewarded, adUnitId, request, std::move(callback));
}

Reward RewardedAd::GetRewardItem() const {
    return Reward{"coins", 10.0};
}

void RewardedAd::Show(std::function<void(const Reward&)> userRewardEarnedCallback) {
    auto self = std::static_pointer_cast<RewardedAd>(shared_from_this());
    StartShow([self, cb = std::move(userRewardEarnedCallback)] {
        const Reward reward = self->GetRewardItem();
        // The caller's callback runs before the event, and both receive the same reward.
        if (cb) cb(reward);
        self->OnUserEarnedReward.Invoke(reward);
    });
}

RewardedInterstitialAd::RewardedInterstitialAd(std::string unitId, ResponseInfo info)
    : FullScreenAd(AdKindNames::RewardedInterstitial, "Rewarded interstitial", std::move(unitId), std::move(info)) {}

void RewardedInterstitialAd::Load(const std::string& adUnitId, const AdRequest& request, LoadCallback callback) {
    LoadFullScreen<RewardedInterstitialAd>(AdKindNames::RewardedInterstitial, adUnitId, request, std::move(callback));
}

Reward RewardedInterstitialAd::GetRewardItem() const {
    return Reward{"coins", 5.0};
}

void RewardedInterstitialAd::Show(std::function<void(const Reward&)> userRewardEarnedCallback) {
    auto self = std::static_pointer_cast<RewardedInterstitialAd>(shared_from_this());
    StartShow([self, cb = std::move(userRewardEarnedCallback)] {
        // Unlike RewardedAd, this kind reports the reward only through the callback and raises no
        // event for it.
        if (cb) cb(self->GetRewardItem());
    });
}

AppOpenAd::AppOpenAd(std::string unitId, ResponseInfo info)
    : FullScreenAd(AdKindNames::AppOpen, "App open", std::move(unitId), std::move(info)) {}

// The orientation is accepted but has no effect on the load.
void AppOpenAd::Load(const std::string& adUnitId, ScreenOrientation /*orientation*/, const AdRequest& request,
                     LoadCallback callback) {
    LoadFullScreen<AppOpenAd>(AdKindNames::AppOpen, adUnitId, request, std::move(callback));
}

void AppOpenAd::Show() {
    StartShow(nullptr);
}

}  // namespace AdSdkA
