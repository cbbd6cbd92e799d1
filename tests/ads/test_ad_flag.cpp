// The ad flags: their start values, interning, and whole values seen across threads.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>

#include "ads/AdFlag.h"
#include "ads/AdNetAInfo.h"
#include "ads/AdNetBInfo.h"
#include "ads/Ads.h"

namespace {

TEST(AdFlag, EveryFlagStartsAtItsInitialValueAndResetRestoresIt) {
    const AdFlag* a[] = {&AdNetAInfo::IsAdInterstitial_Close, &AdNetAInfo::IsAdInterstitial,
                         &AdNetAInfo::IsHandleAdLoaded,       &AdNetAInfo::IsVideoLoaded,
                         &AdNetAInfo::IsVideoShowed,          &AdNetAInfo::BannerCmd,
                         &AdNetAInfo::Rew_IsHandleAdLoaded,   &AdNetAInfo::Rew_IsAdInterstitial_Close,
                         &AdNetAInfo::Rew_IsAdInterstitial,   &AdNetAInfo::Rew_IsAdInterstitial_Showed};
    // Flags of all three owners are moved off their start values first, so a Reset that did
    // nothing would fail the checks below.
    AdNetAInfo::IsVideoLoaded = "Yes";
    AdNetAInfo::BannerCmd = "Load";
    AdNetBInfo::Ads_Flow = "ShowAds_OK";
    Ads::Ads_mode = "Coins";
    AdNetAInfo::Reset();
    AdNetBInfo::Reset();
    Ads::Reset();
    for (const AdFlag* f : a) EXPECT_EQ(*f, "");
    // This flag starts at "nothing", unlike the others checked here, which start empty.
    EXPECT_EQ(AdNetBInfo::Ads_Flow, "nothing");
    EXPECT_EQ(Ads::Ads_mode, "");
}

// Flags hand out plain character pointers, so the test compares addresses as well as text: equal
// texts must give the same pointer, whichever string they were assigned from.
TEST(AdFlag, EqualTextsShareOneStoredCopy) {
    AdFlag f{""};
    std::string built = "Show";
    built += "_Ok";
    f = built;  // a run-time string equal to a fixed value
    const char* p = f.c_str();
    EXPECT_EQ(p, AdFlag::Intern("Show_Ok"));
    // Overwrites the source with the same length, so its buffer is most likely reused; a flag that
    // pointed into it would now read "xxxxxxx".
    built.assign(built.size(), 'x');
    EXPECT_EQ(f, "Show_Ok") << "the flag must not point into the caller's string";

    // The same check for a text put together at run time, which is stored on first use and found
    // again on the second assignment.
    std::string unit = "unit-";
    unit += std::to_string(42);
    f = unit;
    const char* first = f.c_str();
    f = std::string("unit-42");
    EXPECT_EQ(f.c_str(), first);
    EXPECT_EQ(f, "unit-42");
    EXPECT_FALSE(f == "unit-4");
}

TEST(AdFlag, ReaderOnAnotherThreadSeesOnlyWholeValues) {
    AdFlag f{""};
    const std::set<std::string> values = {"", "Yes", "Show", "Opened", "Closed"};
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        const char* cycle[] = {"Yes", "Show", "Opened", "Closed", ""};
        for (int i = 0; i < 20000; ++i) f = cycle[i % 5];
        stop = true;
    });
    int reads = 0;
    std::set<std::string> seen;
    // Reads until the writer is done, and at least 1000 times even if it finishes before the loop
    // starts.
    while (!stop || reads < 1000) {
        seen.insert(f.Str());
        ++reads;
    }
    // The thread uses f and stop by reference, so it must be joined before they go out of scope.
    writer.join();
    for (const auto& v : seen) EXPECT_TRUE(values.count(v)) << "torn value '" << v << "'";
}

}  // namespace
