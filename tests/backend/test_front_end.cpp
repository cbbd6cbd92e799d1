// The front-end seam: the shared loop takes events in logical units (a tap
// is a press and a release on the same button; the background reaches the
// app-state notifier), and the draw list shows the scene in tree order with
// its clips balanced, then the ad overlays over it.
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "backend/FrontEnd.h"
#include "platform/adsdk/AdSdkA.h"
#include "screens/ScreensFixture.h"

using screens_test::ScreensTest;

namespace {

class FrontEndTest : public ScreensTest {
protected:
    FrontEnd::Loop loop;

    void Launch() {
        BuildFirstScene();
        ASSERT_TRUE(h.RunUntil([&] { return Lobby() != nullptr; }, 4000));
        h.Frame();
    }

    // Sends the press and release in one frame at the object's own position, so the loop's hit
    // test has to find the button; nothing is pressed by name.
    void Tap(const char* name) {
        GameObject* o = h.Find(name);
        ASSERT_NE(o, nullptr) << name;
        const Vector3 p = o->position();
        loop.Frame(
            {{FrontEndEvent::Type::PointerDown, {p.x, p.y}, ""}, {FrontEndEvent::Type::PointerUp, {p.x, p.y}, ""}},
            1.0 / 60);
    }

    // A text command carries its string as its name, and the match is exact. The pointer looks
    // into the list, so it holds until the list is changed or drawn again.
    static const DrawCommand* FindText(const DrawList& list, const std::string& text) {
        for (const DrawCommand& c : list.commands) {
            if (c.kind == DrawCommand::Kind::Text && c.name == text) return &c;
        }
        return nullptr;
    }
};

TEST_F(FrontEndTest, LobbyDrawListHasItsCreditWhereTheLabelIsAndBalancedClips) {
    UseAds("fill=never", "fill=never");
    Launch();
    DrawList list;
    FrontEnd::Draw(list);

    const DrawCommand* credit = FindText(list, TextOf(Lobby(), "Txt_MyCoins"));
    ASSERT_NE(credit, nullptr);
    const Vector3 at = Lobby()->Find("Txt_MyCoins")->position();
    // Corners 0 and 1 span the width and corners 0 and 3 the height, so these midpoints are the
    // centre of the quad, to be within one logical unit of the label's position.
    const float midX = (credit->quad[0].x + credit->quad[1].x) / 2, midY = (credit->quad[0].y + credit->quad[3].y) / 2;
    EXPECT_NEAR(midX, at.x, 1.0f);
    EXPECT_NEAR(midY, at.y, 1.0f);
    EXPECT_GT(credit->fontSize, 0);

    // Checked after each command as well as at the end, since a pop before its push would still
    // leave the total at zero.
    int depth = 0, sprites = 0;
    for (const DrawCommand& c : list.commands) {
        if (c.kind == DrawCommand::Kind::PushClip) ++depth;
        if (c.kind == DrawCommand::Kind::PopClip) --depth;
        ASSERT_GE(depth, 0);
        if (c.kind == DrawCommand::Kind::Sprite) {
            ++sprites;
            EXPECT_FALSE(c.name.empty());
        }
    }
    EXPECT_EQ(depth, 0);
    EXPECT_GT(sprites, 0);
    // The whole screen is the outermost clip.
    ASSERT_FALSE(list.commands.empty());
    EXPECT_EQ(list.commands.front().kind, DrawCommand::Kind::PushClip);
    EXPECT_EQ(list.commands.front().rect.x1, kLogicalWidth);
    EXPECT_EQ(list.commands.front().rect.y1, kLogicalHeight);
}

TEST_F(FrontEndTest, FullScreenAdIsDrawnAfterTheWholeScene) {
    UseAds("appopen.fill=always,appopen.latency=0.1", "fill=never");
    BuildFirstScene();
    ASSERT_TRUE(h.RunUntil([] { return AdSdkHost::FullScreenShowing(); }, 2000)) << h.LogTail();
    DrawList list;
    FrontEnd::Draw(list);
    // The outermost clip spans the scene, so the last pop marks the scene's end. Both start at 0,
    // so a missing label also fails the comparison.
    size_t lastScenePop = 0, networkLabel = 0;
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const DrawCommand& c = list.commands[i];
        if (c.kind == DrawCommand::Kind::PopClip) lastScenePop = i;
        if (c.kind == DrawCommand::Kind::Label && c.name == "Network A") networkLabel = i;
    }
    EXPECT_GT(networkLabel, lastScenePop);
    EXPECT_TRUE(FrontEnd::Overlays().overlay.showing);
}

TEST_F(FrontEndTest, TapInLogicalUnitsPressesTheButtonUnderIt) {
    UseAds("fill=never", "fill=never");
    Launch();
    Tap("BTN_PlayVornFruit");
    // The tap is judged by its effect: the table's spin button turns up.
    EXPECT_TRUE(h.RunUntil([&] { return h.Find("BTN_Spin") != nullptr; }, 600)) << h.LogTail();
}

TEST_F(FrontEndTest, BackgroundAndForegroundReachTheAppStateNotifier) {
    UseAds("fill=never", "fill=never");
    Launch();
    // Atomic because the notifier calls its handlers on the SDK thread.
    std::atomic<int> background{0}, foreground{0};
    const auto token = AdSdkA::AppStateEventNotifier::AppStateChanged.Add(
        [&](AdSdkA::AppState s) { (s == AdSdkA::AppState::Background ? background : foreground)++; });
    // No time passes in this frame, yet the change has been delivered by the time it returns.
    loop.Frame({{FrontEndEvent::Type::Background, {}, ""}}, 0);
    EXPECT_TRUE(loop.InBackground());
    EXPECT_EQ(background.load(), 1);
    loop.Frame({{FrontEndEvent::Type::Foreground, {}, ""}}, 0);
    EXPECT_FALSE(loop.InBackground());
    EXPECT_EQ(foreground.load(), 1);
    // The handler refers to the two local counters, so it is removed before they go out of scope.
    AdSdkA::AppStateEventNotifier::AppStateChanged.Remove(token);
}

TEST_F(FrontEndTest, LongStallIsClampedToOneTenthOfASecond) {
    UseAds("fill=never", "fill=never");
    Launch();
    const float before = Engine::Instance().time();
    loop.Frame({}, 5.0);
    // A step of 5 s moves engine time by the limit alone; the tolerance covers float rounding.
    EXPECT_NEAR(Engine::Instance().time() - before, FrontEnd::kMaxFrameSeconds, 1e-4);
}

}  // namespace
