// The simulated SDKs themselves: events on the SDK thread at the SDK time they
// are due, the main-thread executor, fill draws, the overlay and the player's
// presses, how each configured ending reaches each network's API, banners,
// the app-state notifier and Reset.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Random.h"
#include "platform/adsdk/AdSdkA.h"
#include "platform/adsdk/AdSdkB.h"
#include "platform/adsdk/AdSdkHost.h"

using namespace AdSdkA;

namespace {

// Collects events from any thread.
struct Trace {
    std::mutex mutex;
    std::vector<std::string> events;
    void Add(std::string e) {
        std::lock_guard lock(mutex);
        events.push_back(std::move(e));
    }
    // Swaps an empty list in under the lock, so each call returns just what arrived since the
    // previous one and a test can compare its phases one at a time.
    std::vector<std::string> Take() {
        std::lock_guard lock(mutex);
        return std::exchange(events, {});
    }
};

class AdSdkSim : public ::testing::Test {
protected:
    void SetUp() override { AdSdkHost::Reset(); }
    // Runs while the trace still exists: Reset drops pending events and app-state handlers, which
    // may hold references to it.
    void TearDown() override { AdSdkHost::Reset(); }

    // A bad text ends just this helper, since ASSERT returns from the function it is in; the test
    // goes on with the failure recorded. The table tests call it twice and rely on the second text
    // changing the keys it names and keeping the rest.
    static void Configure(AdNetwork n, const char* text) {
        std::string error;
        ASSERT_TRUE(AdSdkHost::Configure(n, text, &error)) << error;
    }
    // Advances SDK time in frame-sized steps.
    static void Run(double seconds, double dt = 0.1) {
        for (double t = 0; t < seconds - 1e-9; t += dt) AdSdkHost::Advance(dt);
    }

    // Loads a rewarded ad and returns it (null on no fill), with all its events traced.
    std::shared_ptr<RewardedAd> LoadRewarded() {
        // Needs a latency of 0: the callback writes to this local through a reference, so it has
        // to run inside the Advance(0) below, before the function returns.
        std::shared_ptr<RewardedAd> out;
        RewardedAd::Load("unit-r", AdRequest(), [&](std::shared_ptr<RewardedAd> ad, const LoadAdError*) { out = ad; });
        AdSdkHost::Advance(0);
        if (out) {
            out->OnAdFullScreenContentOpened.Add([this] { trace.Add("opened"); });
            out->OnAdFullScreenContentClosed.Add([this] { trace.Add("closed"); });
            out->OnAdFullScreenContentFailed.Add([this](const AdError& e) { trace.Add("failed:" + e.GetMessage()); });
            out->OnAdClicked.Add([this] { trace.Add("clicked"); });
        }
        return out;
    }

    Trace trace;
};

TEST_F(AdSdkSim, LoadResultArrivesOnTheSdkThreadWhenSdkTimeReachesItsLatency) {
    Configure(AdNetwork::A, "latency=1");
    // Atomic because the SDK thread sets it while the test thread reads it. The thread id needs no
    // such care: it is read after the Advance that ran the callback has returned.
    std::atomic<bool> done{false};
    std::thread::id callbackThread;
    InterstitialAd::Load("unit-i", AdRequest(), [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError* error) {
        callbackThread = std::this_thread::get_id();
        EXPECT_TRUE(ad);
        EXPECT_EQ(error, nullptr);
        done = true;
    });
    AdSdkHost::Advance(0.999);
    EXPECT_FALSE(done) << "fired early at SDK time " << AdSdkHost::Now();
    AdSdkHost::Advance(0.001);
    // Advance returns only once the due callback has finished.
    EXPECT_TRUE(done) << "SDK time " << AdSdkHost::Now();
    EXPECT_NE(callbackThread, std::this_thread::get_id());
    EXPECT_DOUBLE_EQ(AdSdkHost::Now(), 1.0);
}

TEST_F(AdSdkSim, ExecutorActionsRunOnTheMainThreadOnlyWhenAsked) {
    Configure(AdNetwork::A, "latency=0.5");
    std::vector<std::string> order;
    std::thread::id actionThread;
    // Two hops: the callback runs on the SDK thread at 0.5 s and just queues an action, then the
    // main thread runs that action when it drains the queue.
    MobileAds::Initialize([&](const InitializationStatus& status) {
        EXPECT_TRUE(status.ready);
        MobileAdsEventExecutor::ExecuteInUpdate([&] {
            actionThread = std::this_thread::get_id();
            order.push_back("action");
            // Posted from inside an action: waits for the next frame.
            MobileAdsEventExecutor::ExecuteInUpdate([&] { order.push_back("next frame"); });
        });
    });
    AdSdkHost::Advance(0.5);
    EXPECT_TRUE(order.empty());
    // Takes the actions queued before this call. The one posted while it runs is left for the
    // second call, so an action that posts itself again cannot hold up a frame.
    AdSdkHost::RunMainThreadActions();
    EXPECT_EQ(order, (std::vector<std::string>{"action"}));
    EXPECT_EQ(actionThread, std::this_thread::get_id());
    AdSdkHost::RunMainThreadActions();
    EXPECT_EQ(order, (std::vector<std::string>{"action", "next frame"}));
}

TEST_F(AdSdkSim, FillDrawsRepeatWithTheSeedAndLeaveTheGamesDrawsAlone) {
    // Makes 200 loads from a fresh SDK seeded with 77 and returns one character per load, 1 for a
    // fill and 0 for none. A non-null mainDraws also collects one draw of the game's generator
    // after each load.
    auto pattern = [&](uint64_t mainSeed, std::vector<int>* mainDraws) {
        AdSdkHost::Reset();
        Configure(AdNetwork::A, "fill=0.5,latency=0,seed=77");
        Random::Seed(mainSeed);
        std::string fills;
        for (int i = 0; i < 200; ++i) {
            InterstitialAd::Load("u", AdRequest(), [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError*) {
                fills += ad ? '1' : '0';
            });
            AdSdkHost::Advance(0.01);
            // Taken between the loads, so a fill drawn from this generator would shift every
            // number after it.
            if (mainDraws) mainDraws->push_back(Random::Range(0, 1000000));
        }
        return fills;
    };
    std::vector<int> withAds;
    const std::string first = pattern(5, &withAds);
    const std::string second = pattern(99, nullptr);
    EXPECT_EQ(first, second) << "the SDK's fills must not depend on the game's seed";
    const auto ones = std::count(first.begin(), first.end(), '1');
    // At fill 0.5 about 100 of 200 loads fill, with a standard deviation near 7, so the limits lie
    // more than five deviations out. The seed is fixed, so the count is the same on every run.
    EXPECT_GT(ones, 60);
    EXPECT_LT(ones, 140);

    Random::Seed(5);
    std::vector<int> alone;
    for (int i = 0; i < 200; ++i) alone.push_back(Random::Range(0, 1000000));
    EXPECT_EQ(withAds, alone) << "SDK draws disturbed the main thread's sequence";
}

TEST_F(AdSdkSim, NetworkAShowEndingsReachTheAdsEvents) {
    struct Case {
        const char* config;
        double pressCloseAt;  // < 0: no press
        std::vector<std::string> events;
    };
    // With show=2 the ad's length is 2 s. A close at 1 s comes before the reward, while a close at
    // 3 s on end=player follows the reward paid at 2 s. On end=never a close takes the ad off the
    // screen, yet no closed event follows.
    const Case cases[] = {
        {"end=completed,show=2", -1, {"opened", "reward", "closed"}},
        {"end=skipped,show=2,skip=1", -1, {"opened", "closed"}},
        {"end=closed,show=2", -1, {"opened", "closed"}},
        {"end=unknown,show=2", -1, {"opened", "closed"}},
        {"end=failed", -1, {"failed:The ad failed to open."}},
        {"end=never,show=2", -1, {"opened"}},
        {"end=never,show=2", 3, {"opened"}},
        {"end=player,show=2", -1, {"opened", "reward"}},
        {"end=player,show=2", 3, {"opened", "reward", "closed"}},
        // Closing a rewarded ad before its end pays nothing.
        {"end=completed,show=2", 1, {"opened", "closed"}},
        {"end=player,show=2", 1, {"opened", "closed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.config) + " close at " + std::to_string(c.pressCloseAt));
        AdSdkHost::Reset();
        Configure(AdNetwork::A, "latency=0");
        Configure(AdNetwork::A, c.config);
        auto ad = LoadRewarded();
        ASSERT_TRUE(ad);
        ad->Show([this](const Reward& r) {
            EXPECT_GT(r.Amount, 0);
            trace.Add("reward");
        });
        // Steps of 0.25 are exact in binary, so t meets 1 and 3 without drift. The press comes
        // before the Advance of its step, when the ad has run for t seconds.
        for (double t = 0; t < 5; t += 0.25) {
            if (c.pressCloseAt >= 0 && std::abs(t - c.pressCloseAt) < 1e-9) {
                EXPECT_TRUE(AdSdkHost::PressClose());
            }
            AdSdkHost::Advance(0.25);
        }
        EXPECT_EQ(trace.Take(), c.events);
        // These two endings leave the ad up after its 2 s until someone closes it; the others have
        // taken it down, or never opened it, by 5 s.
        const bool staysOnScreen = std::string(c.config).find("never") != std::string::npos ||
                                   std::string(c.config).find("player") != std::string::npos;
        EXPECT_EQ(AdSdkHost::FullScreenShowing(), staysOnScreen && c.pressCloseAt < 0);
    }
}

// One object serves as all three listeners and writes each callback as a line of text. Load and
// show messages are left out, so those expectations rest on the placement and the enum name; a
// failed initialisation keeps its message.
struct BListener : AdSdkB::IInitializationListener, AdSdkB::ILoadListener, AdSdkB::IShowListener {
    Trace* trace;
    explicit BListener(Trace* t) : trace(t) {}
    void OnInitializationComplete() override { trace->Add("init"); }
    void OnInitializationFailed(AdSdkB::InitializationError e, const std::string& m) override {
        trace->Add(std::string("init failed ") + AdSdkB::ToString(e) + " " + m);
    }
    void OnAdLoaded(const std::string& id) override { trace->Add("loaded " + id); }
    void OnAdFailedToLoad(const std::string& id, AdSdkB::LoadError e, const std::string&) override {
        trace->Add("load failed " + id + " " + AdSdkB::ToString(e));
    }
    void OnShowFailure(const std::string& id, AdSdkB::ShowError e, const std::string&) override {
        trace->Add("show failed " + id + " " + AdSdkB::ToString(e));
    }
    void OnShowStart(const std::string& id) override { trace->Add("start " + id); }
    void OnShowClick(const std::string& id) override { trace->Add("click " + id); }
    void OnShowComplete(const std::string& id, AdSdkB::ShowCompletionState s) override {
        trace->Add("complete " + id + " " + AdSdkB::ToString(s));
    }
};

TEST_F(AdSdkSim, NetworkBShowEndingsBecomeCompletionStates) {
    struct Case {
        const char* config;
        const char* press;  // "", "skip", "close" at 1.5 s
        std::vector<std::string> events;
    };
    // The ad lasts 3 s. A press on skip at 1.5 s is past skip=1 and gives SKIPPED; with skip=never
    // it is refused and the ad runs on to COMPLETED. Closing also arrives as SKIPPED, and a failed
    // show has no start before it.
    const Case cases[] = {
        {"end=completed", "", {"start p", "complete p COMPLETED"}},
        {"end=skipped,skip=1", "", {"start p", "complete p SKIPPED"}},
        {"end=closed", "", {"start p", "complete p SKIPPED"}},
        {"end=unknown", "", {"start p", "complete p UNKNOWN"}},
        {"end=failed", "", {"show failed p VIDEO_PLAYER_ERROR"}},
        {"end=never", "", {"start p"}},
        {"end=completed,skip=1", "skip", {"start p", "complete p SKIPPED"}},
        {"end=completed,skip=never", "skip", {"start p", "complete p COMPLETED"}},
        {"end=player", "close", {"start p", "complete p SKIPPED"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.config) + " " + c.press);
        AdSdkHost::Reset();
        Configure(AdNetwork::B, "latency=0,show=3");
        Configure(AdNetwork::B, c.config);
        BListener l(&trace);
        AdSdkB::Advertisement::Initialize("1234567", false, &l);
        // Load may follow Initialize before its result is in; with no latency the two results
        // arrive in the order of the calls.
        AdSdkB::Advertisement::Load("p", &l);
        AdSdkHost::Advance(0);
        ASSERT_EQ(trace.Take(), (std::vector<std::string>{"init", "loaded p"}));
        AdSdkB::Advertisement::Show("p", &l);
        for (double t = 0; t < 6; t += 0.5) {
            if (t == 1.5 && std::string(c.press) == "skip") {
                // The end=never case has no press, so here the word can come only from skip=never,
                // where the press must return false.
                EXPECT_EQ(AdSdkHost::PressSkip(), std::string(c.config).find("never") == std::string::npos);
            }
            if (t == 1.5 && std::string(c.press) == "close") {
                EXPECT_TRUE(AdSdkHost::PressClose());
            }
            AdSdkHost::Advance(0.5);
        }
        EXPECT_EQ(trace.Take(), c.events);
    }
}

TEST_F(AdSdkSim, NetworkBNeedsInitialisationAndOneLoadPerShow) {
    Configure(AdNetwork::B, "latency=0,show=1");
    BListener l(&trace);
    AdSdkB::Advertisement::Load("p", &l);
    AdSdkB::Advertisement::Show("p", &l);
    AdSdkHost::Advance(0);
    EXPECT_EQ(trace.Take(),
              (std::vector<std::string>{"load failed p INITIALIZE_FAILED", "show failed p NOT_INITIALIZED"}));
    AdSdkB::Advertisement::Initialize("1234567", true, &l);
    AdSdkB::Advertisement::Load("p", &l);
    AdSdkHost::Advance(0);
    AdSdkB::Advertisement::Show("p", &l);
    // Twice the ad's length, so it has completed and used up its load before the next Show.
    AdSdkHost::Advance(2);
    AdSdkB::Advertisement::Show("p", &l);  // the same placement again, not reloaded
    AdSdkHost::Advance(0);
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"init", "loaded p", "start p", "complete p COMPLETED",
                                                      "show failed p NOT_READY"}));
    AdSdkB::Advertisement::Initialize("12a", false, &l);
    AdSdkHost::Advance(0);
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"init failed INVALID_ARGUMENT Invalid game id '12a'."}));
}

TEST_F(AdSdkSim, RemovedListenerReceivesNothingMore) {
    Configure(AdNetwork::B, "latency=1");
    auto l = std::make_unique<BListener>(&trace);
    AdSdkB::Advertisement::Initialize("1234567", false, l.get());
    // Has to come before the listener is destroyed, since the initialisation result is still due
    // at 1 s and would be sent to it.
    AdSdkB::Advertisement::RemoveListener(l.get());
    l.reset();
    AdSdkHost::Advance(2);  // would crash or trace if the callback still ran
    EXPECT_TRUE(trace.Take().empty());
    // Removing the listener drops the callback, not the initialisation, which completes at 1 s as
    // usual.
    EXPECT_TRUE(AdSdkB::Advertisement::IsInitialized());
}

TEST_F(AdSdkSim, OverlayCountsDownAndOffersSkipAfterItsDelay) {
    Configure(AdNetwork::A, "latency=0,show=4,skip=2,end=completed");
    auto ad = LoadRewarded();
    ASSERT_TRUE(ad);
    EXPECT_FALSE(AdSdkHost::Overlay().showing);
    ad->Show(nullptr);
    EXPECT_FALSE(AdSdkHost::FullScreenShowing()) << "opens at the next Advance";
    // The step that opens the ad also counts towards it: 4 s less 0.5 s leaves 3.5 s.
    AdSdkHost::Advance(0.5);
    AdOverlay o = AdSdkHost::Overlay();
    ASSERT_TRUE(o.showing);
    EXPECT_EQ(o.networkName, "Network A");
    EXPECT_EQ(o.kind, "Rewarded");
    EXPECT_EQ(o.unitId, "unit-r");
    EXPECT_DOUBLE_EQ(o.secondsLeft, 3.5);
    EXPECT_TRUE(o.canClose);
    EXPECT_FALSE(o.canSkip);
    EXPECT_FALSE(AdSdkHost::PressSkip());
    // Brings the ad to exactly 2 s, the skip delay, and skip is offered at that very moment.
    AdSdkHost::Advance(1.5);
    o = AdSdkHost::Overlay();
    EXPECT_DOUBLE_EQ(o.secondsLeft, 2.0);
    EXPECT_TRUE(o.canSkip);
    EXPECT_TRUE(AdSdkHost::PressAd());
    EXPECT_TRUE(AdSdkHost::PressSkip());
    // The overlay goes at once; the events follow at the next Advance.
    EXPECT_FALSE(AdSdkHost::FullScreenShowing());
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"opened"}));
    AdSdkHost::Advance(0);
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"clicked", "closed"}));
    EXPECT_FALSE(AdSdkHost::PressClose());
}

TEST_F(AdSdkSim, OneFullScreenAdAtATimeAndEachAdShowsOnce) {
    Configure(AdNetwork::A, "latency=0,show=2");
    auto first = LoadRewarded();
    auto second = LoadRewarded();
    ASSERT_TRUE(first && second);
    first->Show(nullptr);
    second->Show(nullptr);
    // An ad is spent from the call to Show, before it has opened.
    EXPECT_FALSE(first->CanShowAd());
    AdSdkHost::Advance(0.1);
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"opened", "failed:Another full-screen ad is already showing."}));
    // SDK time reaches 3.1 s, past the 2 s ad, so the screen is free again and the next refusal is
    // due to the ad itself.
    AdSdkHost::Advance(3);
    first->Show(nullptr);
    AdSdkHost::Advance(0);
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"closed", "failed:The ad has already been shown."}));
}

TEST_F(AdSdkSim, BannerStripFollowsLoadHideShowAndDestroy) {
    Configure(AdNetwork::A, "banner.latency=1");
    auto banner = std::make_shared<BannerView>(
        "unit-b", AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSize::FullWidth),
        AdPosition::Bottom);
    banner->OnBannerAdLoaded.Add([this] { trace.Add("loaded"); });
    banner->LoadAd(AdRequest());
    AdSdkHost::Advance(0.5);
    EXPECT_FALSE(AdSdkHost::BannerShown().shown);
    AdSdkHost::Advance(0.5);
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"loaded"}));
    // A loaded banner appears without a call to Show. Hide, Show and Destroy then take effect at
    // once, with no Advance in between.
    AdBanner b = AdSdkHost::BannerShown();
    EXPECT_TRUE(b.shown);
    EXPECT_EQ(b.networkName, "Network A");
    EXPECT_EQ(b.unitId, "unit-b");
    banner->Hide();
    EXPECT_FALSE(AdSdkHost::BannerShown().shown);
    banner->Show();
    EXPECT_TRUE(AdSdkHost::BannerShown().shown);
    banner->Destroy();
    EXPECT_FALSE(AdSdkHost::BannerShown().shown);
    banner->Show();
    EXPECT_FALSE(AdSdkHost::BannerShown().shown) << "a destroyed banner stays gone";
}

TEST_F(AdSdkSim, FailedInitialisationFailsLaterLoads) {
    Configure(AdNetwork::A, "init=fail,latency=0");
    // Starts true, so a callback that is not called fails the test as well.
    bool ready = true;
    MobileAds::Initialize([&](const InitializationStatus& s) { ready = s.ready; });
    AdSdkHost::Advance(0);
    EXPECT_FALSE(ready);
    std::string message;
    InterstitialAd::Load("u", AdRequest(), [&](std::shared_ptr<InterstitialAd> ad, const LoadAdError* e) {
        EXPECT_FALSE(ad);
        message = e ? e->GetMessage() : "no error";
    });
    AdSdkHost::Advance(0);
    EXPECT_EQ(message, "Internal error: the SDK failed to initialise.");
}

TEST_F(AdSdkSim, AppStateChangesFireOnTheSdkThreadOnlyWhenTheyChange) {
    std::thread::id handlerThread;
    AppStateEventNotifier::AppStateChanged.Add([&](AppState s) {
        handlerThread = std::this_thread::get_id();
        trace.Add(AdSdkA::ToString(s));
    });
    // Four calls make two changes, and each change is delivered by the next Advance; the first and
    // last calls repeat the current state and raise nothing.
    AdSdkHost::SetAppForeground(true);  // already in the foreground
    AdSdkHost::SetAppForeground(false);
    AdSdkHost::Advance(0);
    AdSdkHost::SetAppForeground(true);
    AdSdkHost::SetAppForeground(true);
    AdSdkHost::Advance(0);
    EXPECT_EQ(trace.Take(), (std::vector<std::string>{"Background", "Foreground"}));
    EXPECT_NE(handlerThread, std::this_thread::get_id());
}

TEST_F(AdSdkSim, ResetDropsPendingEventsHandlersAndSettings) {
    Configure(AdNetwork::A, "latency=1,fill=never");
    // Shared by three routes that Reset has to cut: the pending load, the app-state handler and
    // the queued main-thread action.
    bool called = false;
    InterstitialAd::Load("u", AdRequest(), [&](auto, const LoadAdError*) { called = true; });
    AppStateEventNotifier::AppStateChanged.Add([&](AppState) { called = true; });
    MobileAdsEventExecutor::ExecuteInUpdate([&] { called = true; });
    // Leaves the load half a second from its latency of 1 s, so it is still pending at Reset.
    AdSdkHost::Advance(0.5);
    AdSdkHost::Reset();
    EXPECT_EQ(AppStateEventNotifier::AppStateChanged.Count(), 0u);
    AdSdkHost::SetAppForeground(false);
    AdSdkHost::Advance(5);
    AdSdkHost::RunMainThreadActions();
    EXPECT_FALSE(called);
    EXPECT_EQ(AdSdkHost::Config(AdNetwork::A).defaults.fill, AdFill::Always);
    // Reads 5.0 rather than 5.5, because Reset also puts SDK time back to zero.
    EXPECT_DOUBLE_EQ(AdSdkHost::Now(), 5.0);
}

}  // namespace
