// Shared set-up for the start-up screen, lobby and whole-game tests: the
// headless harness with every template, the simulated ad networks attached to
// the engine, fresh static holders, and helpers to find the screen on show.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ads/AdNetAController.h"
#include "ads/AdNetAInfo.h"
#include "ads/AdNetBAgent.h"
#include "ads/AdNetBInfo.h"
#include "ads/Ads.h"
#include "ads/AppOpenAdManager.h"
#include "content/Build.h"
#include "content/CompareTemplate.h"
#include "content/FirstScene.h"
#include "content/LobbyTemplate.h"
#include "content/TableTemplates.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Templates.h"
#include "platform/UI.h"
#include "platform/adsdk/AdSdkHost.h"
#include "screens/Loading.h"
#include "screens/MyLobby.h"
#include "slot_core/GsData.h"
#include "slot_core/Settings.h"
#include "slot_core/Vorn_Data.h"
#include "support/Harness.h"
#include "table/Cs_PlayTamsel.h"

namespace screens_test {

// Holders these screens read or write; reset around every test.
inline void ResetHolders() {
    ResetGameState();  // the one reset of a fresh process
}

inline void RegisterScreens() {
    RegisterTableTemplates();
    RegisterCompareTemplates();
    RegisterLobbyTemplates();
}

class ScreensTest : public ::testing::Test {
protected:
    Harness h;

    void SetUp() override {
        ResetHolders();
        RegisterScreens();
    }
    void TearDown() override {
        Engine::Instance().Reset();
        ResetHolders();
        RegisterScreens();  // a test may have cleared the registry
    }

    // Simulated networks in the --ads-a / --ads-b syntax, attached to the engine.
    void UseAds(std::string_view a, std::string_view b) {
        std::string error;
        ASSERT_TRUE(AdSdkHost::Configure(AdNetwork::A, a, &error)) << error;
        ASSERT_TRUE(AdSdkHost::Configure(AdNetwork::B, b, &error)) << error;
        AdSdkHost::AttachToEngine();
    }

    GameObject* Lobby() const { return h.Find("MyLobby"); }
    MyLobby* LobbyComponent() const {
        GameObject* o = Lobby();
        return o ? o->GetComponent<MyLobby>() : nullptr;
    }

    std::string TextOf(GameObject* root, const char* name) const {
        GameObject* o = root ? root->Find(name) : nullptr;
        auto* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<missing " + std::string(name) + ">";
    }

    std::string SavedString(const std::string& key) {
        const auto& saved = h.store().Saved();
        auto it = saved.find(key);
        if (it == saved.end()) return "<absent>";
        const std::string* v = std::get_if<std::string>(&it->second);
        return v ? *v : "<not a string>";
    }

    // The networks asked to show a rewarded ad, in order ("A" or "B").
    static std::vector<std::string> RewardedShows() {
        std::vector<std::string> out;
        for (const AdSdkRecord& r : AdSdkHost::Records()) {
            if (r.action != "show") continue;
            if (r.network == AdNetwork::A && r.kind == "rewarded") out.push_back("A");
            if (r.network == AdNetwork::B && r.kind == "rewardedVideo") out.push_back("B");
        }
        return out;
    }
};

}  // namespace screens_test
