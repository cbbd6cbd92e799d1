// Test scene for the ad layer: the headless harness, a fresh simulated SDK
// pair attached to the engine, and the first scene's long-lived ad objects.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/AdNetAController.h"
#include "ads/AdNetAInfo.h"
#include "ads/AdNetAOpenAdController.h"
#include "ads/AdNetBAgent.h"
#include "ads/AdNetBInfo.h"
#include "ads/Ads.h"
#include "ads/AppOpenAdManager.h"
#include "platform/adsdk/AdSdkHost.h"
#include "support/Harness.h"

inline void ResetAdState() {
    AdSdkHost::Reset();
    AppOpenAdManager::Reset();
    AdNetAInfo::Reset();
    AdNetBInfo::Reset();
    Ads::Reset();
    AdNetAController::instance = nullptr;
}

class AdScene {
public:
    // a and b: simulated network behaviour in the --ads-a / --ads-b syntax.
    explicit AdScene(std::string_view a = "", std::string_view b = "") {
        ResetAdState();
        std::string error;
        EXPECT_TRUE(AdSdkHost::Configure(AdNetwork::A, a, &error)) << error;
        EXPECT_TRUE(AdSdkHost::Configure(AdNetwork::B, b, &error)) << error;
        AdSdkHost::AttachToEngine();
    }
    ~AdScene() { ResetAdState(); }
    AdScene(const AdScene&) = delete;
    AdScene& operator=(const AdScene&) = delete;

    // The first scene's ad object. Components awake now and start in the first frame.
    void Build(bool netA = true, bool appOpen = true, bool ads = true) {
        root = Engine::Instance().CreateObject("AdsRoot");
        if (netA) controller = root->AddComponent<AdNetAController>();
        if (appOpen) openController = root->AddComponent<AdNetAOpenAdController>();
        if (ads) root->AddComponent<Ads>();
    }

    void Frame() { h.Frame(); }
    void Frames(int n) { h.Frames(n); }
    // Frames of 1/60 s until pred holds (fails the test after maxFrames).
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 2000) { return h.RunUntil(pred, maxFrames); }

    // Records of one network's calls of one action ("init", "load", "show").
    static std::vector<AdSdkRecord> Calls(AdNetwork network, const std::string& action) {
        std::vector<AdSdkRecord> out;
        for (auto& r : AdSdkHost::Records()) {
            if (r.network == network && r.action == action) out.push_back(r);
        }
        return out;
    }

    Harness h;
    GameObject* root = nullptr;
    AdNetAController* controller = nullptr;
    AdNetAOpenAdController* openController = nullptr;
};
