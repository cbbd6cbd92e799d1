// Keyboard shortcuts: each key tries its buttons in order and presses the
// first a player could press; a covered screen never gets the key, and a
// full-screen ad takes only Escape.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "backend/sdl/SdlKeys.h"
#include "content/Build.h"
#include "content/Shortcuts.h"
#include "platform/KeyRouting.h"
#include "platform/UI.h"
#include "platform/adsdk/AdSdkHost.h"
#include "sdl/SdlTestUtil.h"
#include "support/Harness.h"

namespace {

class ShortcutTest : public ::testing::Test {
protected:
    void SetUp() override { table_ = Build::Object(nullptr, "Table", {320, 480}, {640, 960}); }

    Button* Add(GameObject* parent, const std::string& name, Vector2 pos) {
        return Build::MakeButton(parent, name, "generic", pos, {100, 60}, [this, name] { clicks_[name]++; });
    }

    // A message box over the table: a full-screen blocker with its buttons.
    GameObject* MessageBox() {
        GameObject* box = Build::Object(table_, "MsgTip", {0, 0}, {640, 960});
        Build::MakeBlocker(box, "Dim");
        Add(box, "Btn_NO", {-150, -100});
        Add(box, "Btn_GO", {150, -100});
        return box;
    }

    Harness h_;
    GameObject* table_ = nullptr;
    std::map<std::string, int> clicks_;
};

TEST_F(ShortcutTest, TableListsEveryKeyOnceWithBothLanguages) {
    std::set<std::string> keys;
    for (const Shortcut& s : Shortcuts::Table()) {
        EXPECT_TRUE(keys.insert(s.key).second) << "duplicate key " << s.key;
        const bool movesFocus = s.focus != KeyFocus::None && s.focus != KeyFocus::Press;
        EXPECT_EQ(s.buttons.empty(), movesFocus) << s.key << ": a key clicks buttons or moves the focus";
        EXPECT_STRNE(s.zh, "") << s.key;
        EXPECT_STRNE(s.en, "") << s.key;
        EXPECT_EQ(KeyRouting::Find(s.key), &s);
    }
    EXPECT_EQ(KeyRouting::Find("F1"), nullptr);
}

TEST_F(ShortcutTest, SpacePressesSpinOrElseStop) {
    Button* spin = Add(table_, "BTN_Spin", {0, -300});
    Button* stop = Add(table_, "BTN_Stop", {0, -300});
    stop->gameObject()->SetActive(false);
    EXPECT_EQ(KeyRouting::Handle("Space"), "BTN_Spin");
    // While spinning the table swaps spin for stop.
    spin->gameObject()->SetActive(false);
    stop->gameObject()->SetActive(true);
    EXPECT_EQ(KeyRouting::Handle("Space"), "BTN_Stop");
    // A disabled stop takes nothing.
    stop->interactable = false;
    EXPECT_EQ(KeyRouting::Handle("Space"), "");
    EXPECT_EQ(clicks_["BTN_Spin"], 1);
    EXPECT_EQ(clicks_["BTN_Stop"], 1);
}

TEST_F(ShortcutTest, CoveredScreenDoesNotGetTheKey) {
    Add(table_, "BTN_Spin", {0, -300});
    Add(table_, "BTN_BetAdd", {-200, -300});
    Add(table_, "BTN_GameQuit", {-250, 400});
    GameObject* box = MessageBox();
    const struct {
        const char* key;
        const char* pressed;
    } cases[] = {
        {"Space", ""},         // the table's spin is covered
        {"Up", ""},            // so is the bet
        {"Enter", "Btn_GO"},   // the box's confirm (it has no Btn_OK)
        {"Escape", "Btn_NO"},  // the box's no, not the table's quit
    };
    for (const auto& c : cases) EXPECT_EQ(KeyRouting::Handle(c.key), c.pressed) << c.key;
    EXPECT_EQ(clicks_["BTN_Spin"], 0);
    EXPECT_EQ(clicks_["BTN_BetAdd"], 0);
    EXPECT_EQ(clicks_["BTN_GameQuit"], 0);

    box->SetActive(false);
    EXPECT_EQ(KeyRouting::Handle("Space"), "BTN_Spin");
    EXPECT_EQ(KeyRouting::Handle("Escape"), "BTN_GameQuit");
    EXPECT_EQ(KeyRouting::Handle("Enter"), "");
}

TEST_F(ShortcutTest, FullScreenAdTakesOnlyEscape) {
    Add(table_, "BTN_Spin", {0, -300});
    auto ad = OpenInterstitial(30, std::nullopt);
    ASSERT_TRUE(ad);
    EXPECT_EQ(KeyRouting::Handle("Space"), "");
    EXPECT_EQ(clicks_["BTN_Spin"], 0);
    EXPECT_EQ(KeyRouting::Handle("Escape"), "ad-close");
    AdSdkHost::Advance(0.1);
    EXPECT_FALSE(AdSdkHost::FullScreenShowing());
    EXPECT_EQ(KeyRouting::Handle("Space"), "BTN_Spin");
}

TEST_F(ShortcutTest, EscapeSkipsAnAdThatOffersASkip) {
    auto ad = OpenInterstitial(30, 1.0);
    ASSERT_TRUE(ad);
    AdSdkHost::Advance(1.5);
    ASSERT_TRUE(AdSdkHost::Overlay().canSkip);
    EXPECT_EQ(KeyRouting::Handle("Escape"), "ad-skip");
}

// A key in the table that the window never reports could only be pressed in
// tests: every one of them must come from some key of a real keyboard.
TEST(WindowKeys, EveryKeyOfTheTableCanBeTypedInTheWindow) {
    std::set<std::string> typed;
    std::vector<SDL_Keycode> codes = {SDLK_UP,       SDLK_DOWN,   SDLK_LEFT, SDLK_RIGHT,  SDLK_RETURN,
                                      SDLK_KP_ENTER, SDLK_ESCAPE, SDLK_TAB,  SDLK_AC_BACK};
    for (SDL_Keycode c = 32; c < 127; ++c) codes.push_back(c);
    for (SDL_Keycode c = SDLK_KP_1; c <= SDLK_KP_0; ++c) codes.push_back(c);
    for (const SDL_Keycode code : codes) {
        for (const Uint16 mod : {Uint16{KMOD_NONE}, Uint16{KMOD_LSHIFT}}) {
            SDL_Keysym key{};
            key.sym = code;
            key.mod = mod;
            if (const char* name = ShortcutKey(key)) typed.insert(name);
        }
    }
    ASSERT_FALSE(KeyRouting::Table().empty());
    for (const Shortcut& s : KeyRouting::Table()) EXPECT_TRUE(typed.count(s.key)) << s.key << " cannot be typed";
}

}  // namespace
