// The ad SDKs' pictures over the game: the full-screen card covers the game
// and takes every press (close, skip, the ad itself), the banner strip sits at
// the bottom and swallows presses on it, and neither lets a press through to
// a game button beneath.
#include <gtest/gtest.h>

#include <memory>

#include "backend/AdOverlayView.h"
#include "backend/sdl/Offscreen.h"
#include "content/Build.h"
#include "platform/UI.h"
#include "platform/adsdk/AdSdkA.h"
#include "platform/adsdk/AdSdkHost.h"
#include "sdl/SdlTestUtil.h"
#include "support/Harness.h"

namespace {

Vector2 Centre(const LogicalRect& r) {
    return {(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2};
}

class AdOverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* root = Build::Object(nullptr, "Screen", {320, 480}, {640, 960});
        root->AddComponent<Image>()->color = {0, 0.6f, 0, 1};
        // One button in the middle (under the ad card), one at the bottom
        // (under the banner).
        middle_ = Build::MakeButton(root, "BTN_Middle", "generic", {0, 0}, {200, 80}, [this] { ++middleClicks_; });
        bottom_ = Build::MakeButton(root, "BTN_Bottom", "generic", {0, -440}, {200, 60}, [this] { ++bottomClicks_; });
    }

    void Click(Vector2 p) {
        router_.Down(p);
        router_.Up(p);
    }

    Harness h_;
    PointerRouter router_;
    Button* middle_ = nullptr;
    Button* bottom_ = nullptr;
    int middleClicks_ = 0, bottomClicks_ = 0;
};

TEST_F(AdOverlayTest, FullScreenAdCoversTheGameAndTakesEveryPress) {
    auto ad = OpenInterstitial(5, 2.0);
    ASSERT_TRUE(ad);
    int clicked = 0;
    ad->OnAdClicked.Add([&] { ++clicked; });

    OffscreenRenderer target(640, 960, VF_ASSET_DIR_BUILD);
    ASSERT_TRUE(target.ok());
    target.Render();
    // The green game shows nowhere: the backdrop darkens all of it.
    for (int y = 20; y < 960; y += 97) {
        for (int x = 10; x < 640; x += 89) {
            const Rgba p = Rgba::Of(target.PixelAt(x, y));
            EXPECT_FALSE(p.g > 100 && p.r < 60 && p.b < 60) << "game visible at " << x << "," << y << ": " << p;
        }
    }

    Click({320, 480});  // on the card, where the game's button is
    EXPECT_EQ(middleClicks_, 0);
    AdSdkHost::Advance(0.01);
    EXPECT_EQ(clicked, 1) << "a press on the card is a click on the ad";
    EXPECT_FALSE(AdSdkHost::PressSkip()) << "skip offered too early";

    // No skip button yet: its place is part of the ad.
    EXPECT_EQ(AdOverlayView::HitTest(AdSdkHost::Overlay(), Centre(AdOverlayView::SkipRect())), AdOverlayView::Hit::Ad);
    AdSdkHost::Advance(2.5);
    ASSERT_TRUE(AdSdkHost::Overlay().canSkip);
    Click(Centre(AdOverlayView::SkipRect()));
    AdSdkHost::Advance(0.01);
    EXPECT_FALSE(AdSdkHost::FullScreenShowing()) << "the skip button did not skip";
    EXPECT_EQ(middleClicks_, 0);

    Click({320, 480});
    EXPECT_EQ(middleClicks_, 1) << "the game did not get its press back after the ad";
}

TEST_F(AdOverlayTest, CloseButtonClosesAndAPressDraggedOffItDoesNot) {
    ASSERT_TRUE(OpenInterstitial(5, std::nullopt));
    const Vector2 close = Centre(AdOverlayView::CloseRect());
    router_.Down(close);
    router_.Up({320, 200});  // released elsewhere
    AdSdkHost::Advance(0.01);
    EXPECT_TRUE(AdSdkHost::FullScreenShowing());
    Click(close);
    AdSdkHost::Advance(0.01);
    EXPECT_FALSE(AdSdkHost::FullScreenShowing());
}

TEST_F(AdOverlayTest, AdOpeningWhileAButtonIsHeldCancelsThePress) {
    router_.Down({320, 480});
    EXPECT_TRUE(middle_->held);
    ASSERT_TRUE(OpenInterstitial(5, std::nullopt));
    router_.Up({320, 480});
    EXPECT_EQ(middleClicks_, 0);
    EXPECT_FALSE(middle_->held);
}

TEST_F(AdOverlayTest, BannerStripSitsAtTheBottomAndSwallowsPressesOnIt) {
    auto banner = std::make_shared<AdSdkA::BannerView>(
        "banner-unit",
        AdSdkA::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(AdSdkA::AdSize::FullWidth),
        AdSdkA::AdPosition::Bottom);
    banner->LoadAd(AdSdkA::AdRequest{});
    AdSdkHost::Advance(2);
    banner->Show();
    AdSdkHost::Advance(0.1);
    ASSERT_TRUE(AdSdkHost::BannerShown().shown) << "the banner did not show";

    OffscreenRenderer target(640, 960, VF_ASSET_DIR_BUILD);
    ASSERT_TRUE(target.ok());
    target.Render();
    const int stripTop = 960 - static_cast<int>(AdOverlayView::BannerHeight());
    const Rgba inStrip = Rgba::Of(target.PixelAt(600, 960 - 10));
    const Rgba above = Rgba::Of(target.PixelAt(600, stripTop - 10));
    EXPECT_EQ(above, Rgba(0, 153, 0)) << "the game above the strip";
    EXPECT_NE(inStrip, Rgba(0, 153, 0)) << "no strip drawn at the bottom";

    Click({320, 40});  // the game's bottom button, under the strip
    EXPECT_EQ(bottomClicks_, 0);
    // The tap opened the banner's page over the game; close it.
    AdSdkHost::Advance(0.05);
    EXPECT_EQ(AdSdkHost::Overlay().kind, "Banner");
    ASSERT_TRUE(AdSdkHost::PressClose());
    AdSdkHost::Advance(0.1);
    Click({320, 480});
    EXPECT_EQ(middleClicks_, 1);

    banner->Hide();
    AdSdkHost::Advance(0.1);
    Click({320, 40});
    EXPECT_EQ(bottomClicks_, 1) << "a hidden banner still swallowed the press";
    banner->Destroy();
}

}  // namespace
