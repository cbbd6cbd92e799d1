// Listens for the app returning to the foreground: hides the banner, shows the
// app-open ad and brings the banner back once that ad has closed.
#pragma once

#include <atomic>

#include "ads/AdLife.h"
#include "platform/Component.h"
#include "platform/adsdk/AdSdkA.h"

class AdNetAOpenAdController : public Component {
public:
    // Written by the app-state handler (SDK thread), read each frame.
    std::atomic<bool> IsNeedCkBanner{false};

    void OnAppStateChanged(AdSdkA::AppState state);

    ~AdNetAOpenAdController() override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Detach();

    AdSdk::EventToken token_ = 0;
    AdLife life_ = MakeAdLife();
};
