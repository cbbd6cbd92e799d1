// Holds network A's one app-open ad, knows whether it is fresh enough to show
// (under four hours since it loaded), shows it and publishes the progress of a
// show as a step that other parts poll once per frame.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "ads/AdFlag.h"
#include "ads/AdLife.h"
#include "ads/AdTestIds.h"
#include "platform/Clock.h"
#include "platform/SharedSlot.h"
#include "platform/adsdk/AdSdkA.h"

class AppOpenAdManager {
public:
    // Created on first use, from any thread.
    static AppOpenAdManager* Instance();
    // Tests: drops the singleton (the next Instance() makes a fresh one).
    static void Reset();

    // Touched from the SDK thread and the main thread alike, hence atomic.
    AdFlag AD_UNIT_ID{AdTestIds::AppOpen};
    SharedSlot<AdSdkA::AppOpenAd> appOpenAd;
    std::atomic<Clock::TimePoint> loadTime{Clock::TimePoint()};
    std::atomic<int> NowShowStep{0};

    int IsShowIngAd() const { return NowShowStep.load(); }
    bool IsAdAvailable() const;
    void LoadAd(const std::string& adUnitId);
    void ShowAdIfAvailable();

    ~AppOpenAdManager();

private:
    AppOpenAdManager() = default;
    void Attach(const std::shared_ptr<AdSdkA::AppOpenAd>& ad);

    static inline std::atomic<AppOpenAdManager*> instance{nullptr};
    AdLife life_ = MakeAdLife();
};
