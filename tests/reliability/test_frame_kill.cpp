// A kill at every frame: a long seeded play of the whole game (start-up,
// lobby, table, compare game, rewarded and interstitial ads), and after every
// frame the store as committed at that moment is what a killed process would
// leave. The next launch built from it must start with exactly the coins the
// player owned on show, and the spins-until-reward bonus already paid must not
// be paid again. The play runs once as it looks by default and once under
// reduced motion, whose instant count-ups must keep the same promise.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "compare/Cs_VornCompare.h"
#include "screens/ScreensFixture.h"
#include "slot_core/GameNames.h"
#include "slot_core/PendingWin.h"
#include "slot_core/Settings.h"
#include "tools/soak/CoinInvariant.h"

namespace {

using screens_test::ScreensTest;
using SavedMap = std::map<std::string, MapPreferenceStore::Value>;

// Short, always filled ads, so that rewards land in every state of the table.
constexpr const char* kAdsA = "fill=always,latency=0.2,show=0.4,skip=never,end=completed";
constexpr const char* kAdsB = "fill=always,latency=0.2,show=0.4,skip=never,end=completed";

// One step of what was on show: the committed store (by index) and the coins
// owned on show, recorded whenever either changes.
struct Seen {
    size_t snapshot = 0;
    int64_t owned = 0;
    int64_t frame = 0;
    std::string flow;
};

class FrameKill : public ScreensTest {
protected:
    std::mt19937_64 dice{20261224};

    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(dice) < p; }
    int Below(int n) { return static_cast<int>(dice() % static_cast<uint64_t>(n)); }

    bool Tap(const char* name) {
        Button* b = UIInput::FindButton(name);
        return b && UIInput::IsReachable(b) && h.Press(name);
    }

    // A restless player: free coins in every state, bets up and down, the
    // compare game often, now and then back to the lobby.
    void Act() {
        if (AdSdkHost::FullScreenShowing()) {
            if (AdSdkHost::Overlay().secondsLeft <= 0) AdSdkHost::PressClose();
            return;
        }
        if (!Chance(0.7)) return;
        if (Tap("Btn_OK")) return;
        if (Chance(0.5) && (Tap("Btn_GetCoins") || Tap("Btn_Close"))) return;
        if (Chance(0.04) && Tap("BTN_FreeCoins")) return;
        if (!Cs_PlayTamsel::Live()) {
            if (Chance(0.2)) Tap("BTN_PlayVornFruit");
            return;
        }
        const TableFlow::Name s = Cs_PlayTamsel::Play_Pa;
        if (s == TableFlow::Play) {
            if (Tap("Btn_GO")) return;  // the quit question
            switch (Below(20)) {
                case 0:
                    Tap("BTN_BetAdd");
                    break;
                case 1:
                    Tap("BTN_BetSub");
                    break;
                case 2:
                    Tap("BTN_BetMax");
                    break;
                case 3:
                    Tap("BTN_GameQuit");
                    break;
                default:
                    Tap("BTN_Spin");
                    break;
            }
        } else if (s == TableFlow::Roll) {
            if (Chance(0.3)) Tap("BTN_Stop");
        } else if (s == TableFlow::WaitCompare) {
            Tap(Chance(0.6) ? "BTN_Compare" : "BTN_AddSCore");
        } else if (const Cs_VornCompare* game = Cs_VornCompare::Live()) {
            if (game->PlayFlow_B == CompareFlow::Over || (game->PlayFlow_B == CompareFlow::Play && Chance(0.3))) {
                Tap("BTN_Exit");
            } else if (game->PlayFlow_B == CompareFlow::Play) {
                static const char* const kPick[] = {"BTN_Slt", "BTN_Slt01", "BTN_Slt02"};
                Tap(kPick[Below(3)]);
            }
        }
    }

    // The next launch of a process killed with `saved` committed: the coins
    // its start-up screen comes to.
    int64_t LaunchFrom(const SavedMap& saved) {
        Engine::Instance().Reset();
        screens_test::ResetHolders();
        PendingWin::Reset();
        auto store = std::make_shared<MemoryPreferenceStore>();
        for (const auto& [key, value] : saved) {
            if (const auto* i = std::get_if<int>(&value)) {
                store->SetInt(key, *i);
            } else {
                store->SetString(key, std::get<std::string>(value));
            }
        }
        store->Save();
        h.UseStore(store);
        UseAds("fill=never", "fill=never");
        BuildFirstScene();
        h.Frame();  // the start-up screen reads the store before its first frame
        return GsData::MyCoins;
    }
};

class FrameKillMotion : public FrameKill, public ::testing::WithParamInterface<bool> {};

TEST_P(FrameKillMotion, AtEveryFrameTheStoreHandsTheNextLaunchExactlyWhatThePlayerOwnedOnShow) {
    Settings::Current().reducedMotion = GetParam();
    // The sanitizer builds run it several times slower: a shorter play there.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    constexpr int64_t kFrames = 40000;
#else
    constexpr int64_t kFrames = 120000;
#endif
    constexpr int64_t kScale = 120000 / kFrames;
    h.store().SetString("Vorn_Credit", "2000000");
    h.store().Save();
    UseAds(kAdsA, kAdsB);
    BuildFirstScene();

    std::vector<SavedMap> snapshots;
    std::vector<Seen> seen;
    int64_t invariantFailures = 0, counterFailures = 0, spins = 0, compares = 0, rewards = 0;
    std::string firstFailure, firstCounterFailure;
    for (int64_t frame = 0; frame < kFrames; ++frame) {
        h.Frame(frame % 4 == 0 ? Harness::kDefaultDt : 0.05f);
        const SavedMap& saved = h.store().Saved();
        if (snapshots.empty() || snapshots.back() != saved) snapshots.push_back(saved);
        const int64_t owned = CoinInvariant::OwnedOnShow();
        if (seen.empty() || seen.back().snapshot != snapshots.size() - 1 || seen.back().owned != owned) {
            seen.push_back({snapshots.size() - 1, owned, frame, Cs_PlayTamsel::Play_Pa.Str()});
        }
        const std::string broken = CoinInvariant::Check(CoinInvariant::FromSaved(saved), owned);
        if (!broken.empty() && invariantFailures++ == 0) {
            firstFailure = "frame " + std::to_string(frame) + ": " + broken + "\n" + h.LogTail(20);
        }
        // A bonus paid is a counter reloaded in the same commit.
        const auto counter = saved.find("Ads_cnt");
        if (counter != saved.end() && std::get_if<int>(&counter->second) && std::get<int>(counter->second) <= 0 &&
            counterFailures++ == 0) {
            firstCounterFailure = "frame " + std::to_string(frame) + ": stored counter " +
                                  std::to_string(std::get<int>(counter->second)) + " after a paid bonus (flow \"" +
                                  Cs_PlayTamsel::Play_Pa + "\")";
        }
        Act();
    }
    for (const LogLine& l : h.Log()) {
        if (l.text == "PA_Play-->PA_Roll") ++spins;
        if (l.text == "Nothing-->PB_Ini") ++compares;
        if (l.text == "Network B rewarded ad completed." || l.text.rfind("Rewarded ad rewarded the user.", 0) == 0)
            ++rewards;
    }
    std::printf("frame-by-frame kill: %lld frames, %lld spins, %lld compare games, %lld rewards, %zu distinct stores\n",
                static_cast<long long>(kFrames), static_cast<long long>(spins), static_cast<long long>(compares),
                static_cast<long long>(rewards), snapshots.size());
    EXPECT_EQ(invariantFailures, 0) << firstFailure;
    EXPECT_EQ(counterFailures, 0) << firstCounterFailure;
    // The play reached every place a coin can hide.
    EXPECT_GE(spins, 800 / kScale);
    EXPECT_GE(compares, 200 / kScale);
    EXPECT_TRUE(h.LogContains("PA_Compare-->PA_AddCoin"));
    EXPECT_TRUE(h.LogContains("PA_Init-->PA_Ads_cnt02"));
    EXPECT_GE(rewards, 300 / kScale);

    // The next launch from every committed store, against what was on show.
    std::vector<int64_t> launch;
    launch.reserve(snapshots.size());
    for (const SavedMap& s : snapshots) launch.push_back(LaunchFrom(s));
    int64_t mismatches = 0;
    for (const Seen& s : seen) {
        const int64_t expected = s.owned < Loading::kLowestCredit ? Loading::kFreshCredit : s.owned;
        if (launch[s.snapshot] != expected && mismatches++ < 5) {
            ADD_FAILURE() << "a kill after frame " << s.frame << " (flow \"" << s.flow << "\") relaunches with "
                          << launch[s.snapshot] << " coins; the player owned " << s.owned;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Motion, FrameKillMotion, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "ReducedMotion" : "FullMotion";
});

}  // namespace
