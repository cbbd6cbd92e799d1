// App-open ads: the four-hour freshness bound on a fake clock, the show steps,
// and the app-state controller's banner handling on returning to the foreground.
#include <chrono>

#include "ads/AdTestScene.h"

namespace {

using namespace std::chrono;

AppOpenAdManager& Manager() {
    return *AppOpenAdManager::Instance();
}

// Counts the load calls network A has received for one kind of ad, which is how the tests tell a
// reload from an ad still held.
int Loads(const char* kind) {
    int n = 0;
    for (const auto& r : AdScene::Calls(AdNetwork::A, "load")) n += r.kind == kind;
    return n;
}

// A scene whose banner is up and whose first app-open load has ended.
void StartWithBanner(AdScene& s) {
    s.Build(true, true, false);
    AdNetAInfo::BannerCmd = "Load";
    ASSERT_TRUE(s.RunUntil([] { return AdSdkHost::BannerShown().shown && Loads("appopen") == 1; }));
    // Either outcome ends the wait: with fill=never no ad becomes available, and step 999 is the
    // sign that the load failed.
    ASSERT_TRUE(s.RunUntil([] { return Manager().IsAdAvailable() || Manager().IsShowIngAd() == 999; }));
}

TEST(AppOpenAd, IsStaleFromExactlyFourHoursAfterItLoaded) {
    AdScene s("latency=0");
    s.Build(true, true, false);
    ASSERT_TRUE(s.RunUntil([] { return Manager().IsAdAvailable(); }));
    const Clock::TimePoint loaded = Manager().loadTime.load();
    EXPECT_EQ(loaded, Clock::UtcNow()) << "loadTime is the fake now of the load";
    struct Case {
        std::chrono::system_clock::duration age;
        bool available;
    };
    // Fresh means younger than four hours: one clock tick short of the bound still passes and four
    // hours exactly does not.
    const Case cases[] = {
        {seconds(0), true},
        {hours(3) + minutes(59) + seconds(59), true},
        {duration_cast<std::chrono::system_clock::duration>(hours(4)) - std::chrono::system_clock::duration(1), true},
        {hours(4), false},
        {hours(5), false},
    };
    for (const auto& c : cases) {
        // Each age is set from the load time, not added to the previous case, so the cases do not
        // depend on their order.
        Clock::SetFake(loaded + c.age);
        EXPECT_EQ(Manager().IsAdAvailable(), c.available)
            << duration_cast<duration<double>>(c.age).count() << " s after the load";
    }
    // A stale ad is refused, stays held and is not reloaded.
    Clock::SetFake(loaded + hours(4));
    s.h.ClearLog();
    Manager().ShowAdIfAvailable();
    EXPECT_EQ(Manager().IsShowIngAd(), 99);
    EXPECT_EQ(s.h.ErrorLines(), (std::vector<std::string>{"App open ad is not ready yet."}));
    // Gives a reload time to appear before the count is checked.
    s.Frames(30);
    EXPECT_TRUE(Manager().appOpenAd.load());
    EXPECT_EQ(Loads("appopen"), 1);
    EXPECT_TRUE(AdScene::Calls(AdNetwork::A, "show").empty());
}

TEST(AppOpenAd, IsNotAvailableWithoutAnAdWhateverTheStep) {
    AdScene s("init=never");
    // The values the other tests see: 0 before any show, 1 asked, 2 opened, 3 closed, 4 failed to
    // open, 99 refused for want of a fresh ad, 999 load failed. They are set by hand here with no
    // ad held, so a step alone cannot make one available.
    for (int step : {0, 1, 2, 3, 4, 99, 999}) {
        Manager().NowShowStep = step;
        EXPECT_FALSE(Manager().IsAdAvailable()) << "step " << step;
    }
    EXPECT_EQ(Manager().AD_UNIT_ID, AdTestIds::AppOpen) << "the construction value";
}

TEST(AppOpenAd, LoadFailureSetsStep999WithItsErrorAndIsNotRetried) {
    AdScene s("latency=0,appopen.fill=never");
    s.Build(true, true, false);
    ASSERT_TRUE(s.RunUntil([] { return Manager().IsShowIngAd() == 999; }));
    EXPECT_EQ(s.h.ErrorLines(), (std::vector<std::string>{"app open ad failed to load an ad with error : Code: 3, "
                                                          "Message: No fill., Domain: AdSdkA"}));
    EXPECT_EQ(Manager().AD_UNIT_ID, s.controller->android_OpenAds);
    s.Frames(120);
    EXPECT_EQ(Loads("appopen"), 1);
}

TEST(AppOpenAd, ForegroundWithNoAdHidesTheBannerForTheRestOfTheRun) {
    AdScene s("latency=0,appopen.fill=never");
    StartWithBanner(s);
    s.h.ClearLog();
    AdSdkHost::SetAppForeground(false);
    s.Frame();
    // The number logged is the manager's step, here 999 from the failed load. Going to the
    // background leaves the banner command empty.
    EXPECT_EQ(s.h.InfoLines(), (std::vector<std::string>{"OnAppStateChanged :999", "App State is Background"}));
    EXPECT_EQ(AdNetAInfo::BannerCmd, "");
    s.h.ClearLog();
    AdSdkHost::SetAppForeground(true);
    s.Frame();
    EXPECT_EQ(s.h.InfoLines(),
              (std::vector<std::string>{"OnAppStateChanged :999", "App State is Foreground", "HideBanner()"}));
    EXPECT_EQ(s.h.ErrorLines(), (std::vector<std::string>{"App open ad is not ready yet."}));
    EXPECT_EQ(Manager().IsShowIngAd(), 99);
    // The flag marks a banner still to be brought back. After an ad that closes it is cleared at
    // step 3; here the show was refused with step 99, and the flag is still set 300 frames on.
    EXPECT_TRUE(s.openController->IsNeedCkBanner);
    s.Frames(300);
    EXPECT_FALSE(AdSdkHost::BannerShown().shown);
    EXPECT_TRUE(s.openController->IsNeedCkBanner);
}

TEST(AppOpenAd, ForegroundWithAFreshAdShowsItThenBringsTheBannerBack) {
    // The app-open latency of 0.5 s keeps the reload after the close pending for some frames, so
    // the checks on the closing frame come before its result.
    AdScene s("latency=0,show=2,appopen.latency=0.5");
    StartWithBanner(s);
    ASSERT_TRUE(Manager().IsAdAvailable());
    s.h.ClearLog();
    AdSdkHost::SetAppForeground(false);
    s.Frame();
    AdSdkHost::SetAppForeground(true);
    s.Frame();
    // Asked (step 1) and opened (step 2) within the SDK's events of this frame.
    EXPECT_EQ(Manager().IsShowIngAd(), 2);
    EXPECT_TRUE(AdSdkHost::FullScreenShowing());
    EXPECT_EQ(AdSdkHost::Overlay().kind, "App open");
    EXPECT_EQ(AdNetAInfo::BannerCmd, "Hide") << "the game is paused under the ad";
    EXPECT_EQ(s.h.InfoLines(),
              (std::vector<std::string>{"OnAppStateChanged :0", "App State is Background", "OnAppStateChanged :0",
                                        "App State is Foreground", "Showing app open ad.",
                                        "App open ad full screen content opened.",
                                        "App open ad recorded an impression.", "App open ad paid 1200 USD."}));
    // Cleared while the ad is up, so the first line checked at the end is the close.
    s.h.ClearLog();
    ASSERT_TRUE(s.RunUntil([] { return !AdSdkHost::FullScreenShowing(); }));
    // The frame the ad closed in: step 3, a reload under way, the hide carried
    // out and the banner asked back.
    EXPECT_EQ(Manager().IsShowIngAd(), 3);
    EXPECT_EQ(Loads("appopen"), 2);
    EXPECT_EQ(AdNetAInfo::BannerCmd, "Show");
    EXPECT_FALSE(s.openController->IsNeedCkBanner);
    EXPECT_FALSE(AdSdkHost::BannerShown().shown);
    // The banner command is carried out a frame after it is given, which clears it to empty and
    // puts the strip back.
    s.Frame();
    EXPECT_EQ(AdNetAInfo::BannerCmd, "");
    EXPECT_TRUE(AdSdkHost::BannerShown().shown);
    // The reload succeeds and the step stays 3.
    ASSERT_TRUE(s.RunUntil([] { return Manager().IsAdAvailable(); }));
    EXPECT_EQ(Manager().IsShowIngAd(), 3);
    EXPECT_EQ(s.h.InfoLines()[0], "App open ad full screen content closed.");
}

TEST(AppOpenAd, FailureToOpenSetsStep4AndReloads) {
    AdScene s("latency=0,appopen.end=failed");
    s.Build(true, true, false);
    ASSERT_TRUE(s.RunUntil([] { return Manager().IsAdAvailable(); }));
    s.h.ClearLog();
    Manager().ShowAdIfAvailable();
    // Set by the call itself; the failure to open comes with the SDK's events in the next frame.
    EXPECT_EQ(Manager().IsShowIngAd(), 1);
    s.Frame();
    EXPECT_EQ(Manager().IsShowIngAd(), 4);
    EXPECT_EQ(s.h.ErrorLines(),
              (std::vector<std::string>{"App open ad failed to open full screen content with "
                                        "error : Code: 0, Message: The ad failed to open., Domain: AdSdkA"}));
    // With no latency the reload asked for by the failure fills within the same frame.
    EXPECT_EQ(Loads("appopen"), 2);
    EXPECT_TRUE(Manager().IsAdAvailable()) << "the reload has filled";
}

TEST(AppOpenAd, LoadFailureAfterACloseTurnsTheStepTo999) {
    AdScene s("latency=0,show=1");
    s.Build(true, true, false);
    ASSERT_TRUE(s.RunUntil([] { return Manager().IsAdAvailable(); }));
    // Changed once the first ad is held: that ad still shows, and the setting meets the reload
    // made when it closes.
    AdSdkHost::Configure(AdNetwork::A, "appopen.fill=never");
    Manager().ShowAdIfAvailable();
    // The failed reload overwrites the 3 left by the close.
    ASSERT_TRUE(s.RunUntil([] { return Manager().IsShowIngAd() == 999; }));
    EXPECT_FALSE(Manager().IsAdAvailable());
    EXPECT_TRUE(s.h.LogContains("App open ad full screen content closed."));
}

}  // namespace
