// The lobby by keyboard: Space or Enter opens the table, Escape quits, and
// with the no-ad note on top only the note's OK takes a key; Tab and the arrows
// move a visible focus through the lobby's buttons and Enter presses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "backend/FrontEnd.h"
#include "platform/KeyRouting.h"
#include "platform/UIFocus.h"
#include "screens/Cs_MsgTip.h"
#include "screens/ScreensFixture.h"
#include "slot_core/GameNames.h"

using screens_test::ScreensTest;

namespace {

class LobbyKeysTest : public ScreensTest {
protected:
    void OpenLobby() {
        ASSERT_NE(h.Instantiate(paths::kLobby), nullptr);
        h.Frame();
    }
    static std::string Target(const char* key) {
        const Button* b = KeyRouting::Target(key);
        return b ? b->gameObject()->name() : "";
    }
    static std::string Focused() {
        const Button* b = UIFocus::Current();
        return b ? b->gameObject()->name() : "";
    }
    static int Rings() {
        DrawList list;
        FrontEnd::Draw(list);
        int n = 0;
        for (const DrawCommand& c : list.commands) n += c.kind == DrawCommand::Kind::Ring;
        return n;
    }
};

TEST_F(LobbyKeysTest, PlayQuitAndTheNoteTakeTheirKeys) {
    OpenLobby();
    EXPECT_EQ(Target("Space"), "BTN_PlayVornFruit");
    EXPECT_EQ(Target("Enter"), "BTN_PlayVornFruit");
    EXPECT_EQ(Target("Escape"), "BTN_QUIT");
    // No ad network: free coins answers with the note, which covers the lobby.
    ASSERT_TRUE(h.Press("BTN_FreeCoins"));
    EXPECT_EQ(Target("Space"), "Btn_OK") << "a note with only OK is read and closed";
    EXPECT_EQ(Target("Enter"), "Btn_OK");
    EXPECT_EQ(Target("Escape"), "Btn_OK");
    ASSERT_EQ(KeyRouting::Handle("Enter"), "Btn_OK");
    ASSERT_EQ(KeyRouting::Handle("Space"), "BTN_PlayVornFruit");
    h.Frame();
    EXPECT_NE(Cs_PlayTamsel::Live(), nullptr) << "the table opened";
}

TEST_F(LobbyKeysTest, TabMovesAVisibleFocusThatEnterPresses) {
    OpenLobby();
    EXPECT_EQ(Rings(), 0) << "no ring before the keyboard is used";
    const std::vector<std::string> order = {"BTN_QUIT",     "BTN_Policy",      "BTN_PlayVornFruit", "BTN_FreeCoins",
                                            "BTN_MoreGame", "BTN_Down_Murrow", "BTN_Down_Pollik"};
    for (const std::string& name : order) {
        EXPECT_EQ(KeyRouting::Handle("Tab"), name);
        EXPECT_EQ(Focused(), name);
        EXPECT_EQ(Rings(), 2) << "a dark and a bright band round " << name;
    }
    EXPECT_EQ(KeyRouting::Handle("Tab"), "BTN_QUIT") << "Tab wraps round";
    EXPECT_EQ(KeyRouting::Handle("Shift+Tab"), "BTN_Down_Pollik");
    // Along a row: free coins and more games sit side by side.
    ASSERT_EQ(KeyRouting::Handle("Shift+Tab"), "BTN_Down_Murrow");
    EXPECT_EQ(KeyRouting::Handle("Right"), "BTN_Down_Pollik");
    EXPECT_EQ(KeyRouting::Handle("Right"), "BTN_Down_Murrow") << "the row wraps round";
    EXPECT_EQ(KeyRouting::Handle("Left"), "BTN_Down_Pollik");

    // Enter presses the focused button, not the key's own list (PLAY).
    ASSERT_EQ(KeyRouting::Handle("Shift+Tab"), "BTN_Down_Murrow");
    ASSERT_EQ(KeyRouting::Handle("Shift+Tab"), "BTN_MoreGame");
    ASSERT_EQ(KeyRouting::Handle("Shift+Tab"), "BTN_FreeCoins");
    EXPECT_EQ(KeyRouting::Handle("Enter"), "BTN_FreeCoins");
    // The note now covers the lobby: the ring is off the covered button and
    // Tab finds the note's one button.
    EXPECT_EQ(Focused(), "");
    EXPECT_EQ(Rings(), 0);
    EXPECT_EQ(KeyRouting::Handle("Tab"), "Btn_OK");
    EXPECT_EQ(KeyRouting::Handle("Tab"), "Btn_OK") << "only the top-most panel takes part";
    EXPECT_EQ(KeyRouting::Handle("Enter"), "Btn_OK");
    EXPECT_EQ(Focused(), "");

    // A pointer press hides the ring until the next move.
    ASSERT_EQ(KeyRouting::Handle("Tab"), "BTN_QUIT");
    UIInput::PointerDown({5, 5});
    UIInput::PointerUp({5, 5});
    EXPECT_EQ(Focused(), "");
    EXPECT_EQ(Target("Enter"), "BTN_PlayVornFruit");
}

}  // namespace
