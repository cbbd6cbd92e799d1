// App-open ad manager.
#include "ads/AppOpenAdManager.h"

#include <mutex>

#include "platform/Log.h"

using namespace AdSdkA;

namespace {
// Guards creation and removal of the single manager. An ad goes through a cycle: LoadAd empties
// the slot and requests an ad, the load callback stores it with its time and hooks its events
// through Attach, ShowAdIfAvailable shows it, and the closed or failed event calls LoadAd again
// with the remembered unit id. NowShowStep carries the outcome to pollers: 1 show requested, 2
// opened, 3 closed, 4 failed to open, 99 nothing fit to show, 999 load failed.
std::mutex g_instanceMutex;
}

AppOpenAdManager* AppOpenAdManager::Instance() {
    AppOpenAdManager* p = instance.load(std::memory_order_acquire);
    if (p) return p;
    std::lock_guard lock(g_instanceMutex);
    // Another thread may have created the manager while this one waited for the lock, so look
    // again. The mutex already orders this read, hence relaxed.
    p = instance.load(std::memory_order_relaxed);
    if (!p) {
        p = new AppOpenAdManager();
        instance.store(p, std::memory_order_release);
    }
    return p;
}

void AppOpenAdManager::Reset() {
    std::lock_guard lock(g_instanceMutex);
    // Pointers handed out earlier dangle after this, so callers must fetch Instance() again.
    delete instance.exchange(nullptr);
}

AppOpenAdManager::~AppOpenAdManager() {
    // The flag drops before the ad is destroyed, so a callback that arrives during or after
    // Destroy returns before it touches this object.
    life_->store(false);
    if (auto ad = appOpenAd.exchange(nullptr)) ad->Destroy();
}

bool AppOpenAdManager::IsAdAvailable() const {
    if (!appOpenAd.load()) return false;
    // An ad loaded 3.9 hours ago passes; at exactly 4.0 hours it no longer does.
    return Clock::HoursBetween(loadTime.load(), Clock::UtcNow()) < 4.0;
}

void AppOpenAdManager::LoadAd(const std::string& adUnitId) {
    Log::Info("Loading the app open ad.00");
    // From here until the new ad arrives the slot is empty, so IsAdAvailable answers false.
    if (auto old = appOpenAd.exchange(nullptr)) old->Destroy();
    Log::Info("Loading the app open ad.01");
    const AdRequest request = AdRequest::Builder().Build();
    AD_UNIT_ID = adUnitId;
    AdLife life = life_;
    AppOpenAd::Load(adUnitId, ScreenOrientation::Portrait, request,
                    [this, life](const std::shared_ptr<AppOpenAd>& ad, const LoadAdError* error) {
                        if (!Alive(life)) return;
                        if (!ad || error) {
                            NowShowStep = 999;
                            Log::Error("app open ad failed to load an ad with error : " +
                                       (error ? error->ToString() : std::string()));
                            return;
                        }
                        Log::Info("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
                        // The time goes in before the ad, so whoever sees the ad sees its time.
                        loadTime = Clock::UtcNow();
                        appOpenAd = ad;
                        Attach(ad);
                    });
}

void AppOpenAdManager::Attach(const std::shared_ptr<AppOpenAd>& ad) {
    AdLife life = life_;
    ad->OnAdPaid.Add([life](const AdValue& value) {
        if (!Alive(life)) return;
        Log::Info("App open ad paid " + std::to_string(value.Value) + " " + value.CurrencyCode + ".");
    });
    ad->OnAdImpressionRecorded.Add([life] {
        if (Alive(life)) Log::Info("App open ad recorded an impression.");
    });
    ad->OnAdClicked.Add([life] {
        if (Alive(life)) Log::Info("App open ad was clicked.");
    });
    ad->OnAdFullScreenContentOpened.Add([this, life] {
        if (!Alive(life)) return;
        Log::Info("App open ad full screen content opened.");
        NowShowStep = 2;
    });
    ad->OnAdFullScreenContentClosed.Add([this, life] {
        if (!Alive(life)) return;
        NowShowStep = 3;
        Log::Info("App open ad full screen content closed.");
        LoadAd(AD_UNIT_ID.Str());
    });
    ad->OnAdFullScreenContentFailed.Add([this, life](const AdError& error) {
        if (!Alive(life)) return;
        NowShowStep = 4;
        Log::Error("App open ad failed to open full screen content with error : " + error.ToString());
        LoadAd(AD_UNIT_ID.Str());
    });
}

void AppOpenAdManager::ShowAdIfAvailable() {
    std::shared_ptr<AppOpenAd> ad = appOpenAd.load();
    if (ad && ad->CanShowAd() && IsAdAvailable()) {
        // Set before Show, so that it cannot overwrite the step an event callback writes.
        NowShowStep = 1;
        Log::Info("Showing app open ad.");
        ad->Show();
        return;
    }
    // A stale ad stays held and unshown; nothing reloads it.
    Log::Error("App open ad is not ready yet.");
    NowShowStep = 99;
}
