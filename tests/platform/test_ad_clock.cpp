// The ad SDKs' clock: a frame with nothing due moves SDK time without waking
// the SDK thread; a frame with something due hands it over and waits for it.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/adsdk/AdSdkHost.h"
#include "platform/adsdk/AdSdkRuntime.h"

namespace {

TEST(AdClock, FramesWithNothingDueMoveTheClockWithoutWakingTheSdkThread) {
    AdSdkHost::Reset();
    AdSdk::Runtime& runtime = AdSdk::Runtime::Get();
    AdSdkHost::Advance(0.02);  // starts the SDK thread, which seeds its engine
    const uint64_t passes = runtime.SdkThreadPasses();
    EXPECT_EQ(passes, 1u);

    for (int frame = 0; frame < 100; ++frame) AdSdkHost::Advance(0.02);
    EXPECT_EQ(runtime.SdkThreadPasses(), passes) << "no pass of the SDK thread while nothing is due";
    EXPECT_NEAR(AdSdkHost::Now(), 101 * 0.02, 1e-9);

    std::atomic<bool> ran{false}, onSdkThread{false};
    runtime.Schedule(0.05, [&] {
        onSdkThread = runtime.OnSdkThread();
        ran = true;
    });
    AdSdkHost::Advance(0.02);
    AdSdkHost::Advance(0.02);
    EXPECT_FALSE(ran) << "not due yet";
    EXPECT_EQ(runtime.SdkThreadPasses(), passes);
    AdSdkHost::Advance(0.02);
    EXPECT_TRUE(ran) << "due at this frame: Advance waited for it";
    EXPECT_TRUE(onSdkThread);
    EXPECT_EQ(runtime.SdkThreadPasses(), passes + 1);
    AdSdkHost::Reset();
}

}  // namespace
