// Minimising (or hiding) the window drives network A's app-state notifier:
// each trip to the background and back is heard once, whichever events the
// window system sends for it. Focus moving to another window is no trip.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "ads/AdTestScene.h"
#include "backend/sdl/AppStateTracker.h"
#include "platform/adsdk/AdSdkA.h"
#include "platform/adsdk/AdSdkHost.h"
#include "support/Harness.h"

namespace {

class AppStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        token_ = AdSdkA::AppStateEventNotifier::AppStateChanged.Add([this](AdSdkA::AppState s) {
            std::lock_guard lock(mutex_);
            heard_.push_back(AdSdkA::ToString(s));
        });
    }
    void TearDown() override { AdSdkA::AppStateEventNotifier::AppStateChanged.Remove(token_); }

    std::vector<std::string> Feed(std::initializer_list<Uint8> events) {
        for (Uint8 e : events) tracker_.OnWindowEvent(e);
        AdSdkHost::Advance(0.01);  // the notifier fires on the SDK thread
        std::lock_guard lock(mutex_);
        return std::exchange(heard_, {});
    }

    Harness h_;
    AppStateTracker tracker_;
    AdSdk::EventToken token_ = 0;
    std::mutex mutex_;
    std::vector<std::string> heard_;
};

using Seq = std::vector<std::string>;

TEST_F(AppStateTest, FocusMovingToAnotherWindowIsNoTripToTheBackground) {
    EXPECT_EQ(Feed({SDL_WINDOWEVENT_FOCUS_GAINED}), Seq{}) << "already in the foreground";
    EXPECT_EQ(Feed({SDL_WINDOWEVENT_FOCUS_LOST}), Seq{}) << "another window was clicked";
    EXPECT_EQ(Feed({SDL_WINDOWEVENT_FOCUS_GAINED}), Seq{}) << "clicked back";
    EXPECT_FALSE(tracker_.minimised());
}

TEST_F(AppStateTest, RestoredByFocusAloneStillReturnsToTheForeground) {
    // Some window managers restore an iconified window with a focus event only.
    EXPECT_EQ(Feed({SDL_WINDOWEVENT_HIDDEN}), Seq{"Background"});
    EXPECT_EQ(Feed({SDL_WINDOWEVENT_FOCUS_GAINED}), Seq{"Foreground"});
    EXPECT_FALSE(tracker_.minimised());
}

TEST_F(AppStateTest, MinimiseAndRestoreCountOnceWithTheirFocusEvents) {
    // Minimising: focus goes, the window is hidden and iconified.
    EXPECT_EQ(Feed({SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_MINIMIZED}), Seq{"Background"});
    EXPECT_TRUE(tracker_.minimised());
    // Restoring: shown, restored, focus back.
    EXPECT_EQ(Feed({SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_GAINED}), Seq{"Foreground"});
    EXPECT_FALSE(tracker_.minimised());
}

TEST_F(AppStateTest, RestoreWithoutFocusStillReturnsToTheForeground) {
    EXPECT_EQ(Feed({SDL_WINDOWEVENT_MINIMIZED}), Seq{"Background"});
    EXPECT_EQ(Feed({SDL_WINDOWEVENT_RESTORED}), Seq{"Foreground"});
    // A restore of a window that was never minimised (un-maximising) is no return.
    EXPECT_EQ(Feed({SDL_WINDOWEVENT_RESTORED}), Seq{});
}

}  // namespace

// The app-open ad follows the window: clicking another window and back shows
// none; minimising and restoring shows the fresh one.
TEST(AppOpenFromWindow, ShowsAfterMinimiseNotAfterFocusLoss) {
    AdScene s("latency=0,show=2,appopen.latency=0.5");
    s.Build(true, true, false);
    ASSERT_TRUE(s.RunUntil([] { return AppOpenAdManager::Instance()->IsAdAvailable(); }));
    AppStateTracker tracker;
    for (Uint8 e : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        tracker.OnWindowEvent(e);
        s.Frame();
    }
    s.Frames(5);
    EXPECT_FALSE(AdSdkHost::FullScreenShowing()) << "focus came back: no ad";
    EXPECT_FALSE(s.h.LogContains("Showing app open ad.")) << s.h.LogTail();
    for (Uint8 e : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED,
                    SDL_WINDOWEVENT_FOCUS_GAINED}) {
        tracker.OnWindowEvent(e);
        s.Frame();
    }
    EXPECT_TRUE(AdSdkHost::FullScreenShowing()) << s.h.LogTail();
    EXPECT_EQ(AdSdkHost::Overlay().kind, "App open");
}
