// Keyboard focus: moves in tree order and along rows among the buttons a
// player could press, keeps off covered, hidden and disabled ones, lets a
// button of the same panel in the focused one's place hold the ring, and
// never hands the ring to a button of another panel or screen.
#include <gtest/gtest.h>

#include <string>

#include "content/Build.h"
#include "platform/Engine.h"
#include "platform/UIFocus.h"
#include "support/Harness.h"

namespace {

class UIFocusTest : public ::testing::Test {
protected:
    void SetUp() override { screen = Build::Object(nullptr, "screen", {320, 480}, {640, 960}); }
    Button* Add(GameObject* parent, const std::string& name, Vector2 pos) {
        return Build::MakeButton(parent, name, "generic", pos, {100, 60}, [] {});
    }
    static std::string Focused() {
        const Button* b = UIFocus::Current();
        return b ? b->gameObject()->name() : "";
    }
    static std::string Move(UIFocus::Move m) {
        const Button* b = UIFocus::MoveFocus(m);
        return b ? b->gameObject()->name() : "";
    }
    Harness h;
    GameObject* screen = nullptr;
};

TEST_F(UIFocusTest, MovesInTreeOrderAndAlongRowsSkippingWhatCannotBePressed) {
    Add(screen, "A", {-200, 0});
    Button* b = Add(screen, "B", {0, 0});
    Add(screen, "C", {200, 0});
    Add(screen, "Below", {0, -200});
    b->interactable = false;
    EXPECT_EQ(Focused(), "") << "no focus before the first move";
    using M = UIFocus::Move;
    const struct {
        M move;
        const char* to;
    } steps[] = {
        {M::Next, "A"},     {M::Next, "C"},         {M::Next, "Below"},
        {M::Next, "A"},     {M::Previous, "Below"}, {M::Right, "Below"},  // alone in its row
        {M::Previous, "C"}, {M::Right, "A"},                              // the row wraps round
        {M::Left, "C"},
    };
    for (const auto& s : steps) EXPECT_EQ(Move(s.move), s.to);
    b->interactable = true;
    EXPECT_EQ(Move(M::Left), "B");
}

TEST_F(UIFocusTest, ABoxOverTheFocusedButtonTakesNoRingItOpensThePanelToTab) {
    Add(screen, "Quit", {-150, -100});
    ASSERT_EQ(Move(UIFocus::Move::Next), "Quit");
    // A box whose NO button lies right over the focused button.
    GameObject* box = Build::Object(screen, "Box", {0, 0}, {640, 960});
    Build::MakeBlocker(box, "Dim");
    Add(box, "Btn_NO", {-150, -100});
    EXPECT_EQ(Focused(), "") << "the covered button loses the ring, and NO does not take it";
    EXPECT_EQ(Move(UIFocus::Move::Next), "Btn_NO") << "Tab goes into the box";
    box->SetActive(false);
    EXPECT_EQ(Focused(), "");
}

TEST_F(UIFocusTest, AButtonOfTheSamePanelInItsPlaceHoldsTheRingUntilItComesBack) {
    Button* spin = Add(screen, "Spin", {0, -300});
    Button* stop = Add(screen, "Stop", {0, -300});
    stop->gameObject()->SetActive(false);
    ASSERT_EQ(Move(UIFocus::Move::Next), "Spin");
    spin->gameObject()->SetActive(false);
    stop->gameObject()->SetActive(true);
    EXPECT_EQ(Focused(), "Stop");
    stop->interactable = false;
    EXPECT_EQ(Focused(), "");
    stop->gameObject()->SetActive(false);
    spin->gameObject()->SetActive(true);
    EXPECT_EQ(Focused(), "Spin");
}

TEST_F(UIFocusTest, TheRingGoesWithItsScreenAndWithAPointerPress) {
    Add(screen, "Play", {0, 0});
    ASSERT_EQ(Move(UIFocus::Move::Next), "Play");
    UIInput::PointerDown({5, 5});
    UIInput::PointerUp({5, 5});
    EXPECT_EQ(Focused(), "");
    ASSERT_EQ(Move(UIFocus::Move::Next), "Play");
    // The next screen has a button where the last one's was.
    Engine::Instance().Destroy(screen);
    h.Frame();
    GameObject* next = Build::Object(nullptr, "next", {320, 480}, {640, 960});
    Add(next, "Other", {0, 0});
    EXPECT_EQ(Focused(), "");
}

}  // namespace
