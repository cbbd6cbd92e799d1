// Keyboard focus: the one button Enter presses, shown with a ring. Tab and
// Shift+Tab move it through the buttons a player could press now (active,
// interactable, not covered: so only the top-most screen or panel takes
// part) in tree order, which is draw order; Left and Right move it along a
// row. A pointer press hides it until the next move. While the focused
// button cannot be pressed (hidden, covered, disabled) the ring is off, or on
// a pressable button of the same panel that took its place (STOP over SPIN);
// it comes back when the button can be pressed again, and is gone with the
// button's screen.
#pragma once

#include <vector>

class Button;

namespace UIFocus {

enum class Move { Next, Previous, Left, Right };

// The button the ring is on now, or nullptr.
Button* Current();
// Moves the focus from Current() (from the first candidate when there is
// none); returns the button it is on afterwards, or nullptr when nothing
// could be pressed.
Button* MoveFocus(Move move);
// Drops the focus (a pointer press, a new process).
void Reset();
// The buttons a player could press now, in focus order.
std::vector<Button*> Pressable();

}  // namespace UIFocus
