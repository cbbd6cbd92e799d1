// Keys routed to buttons by a table the game installs: each key names the
// buttons it stands for, tried in order; the first one a player could press
// right now gets the click. A key therefore never reaches a screen that
// something else covers. Front ends translate their key codes to these names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class Button;

// What a key does with the keyboard focus (platform/UIFocus).
enum class KeyFocus {
    None,   // clicks the first pressable of its buttons
    Press,  // presses the focused button; without one, as None
    Next,   // moves the focus (such a key lists no buttons)
    Previous,
    Left,
    Right,
};

struct Shortcut {
    const char* key;                   // "Space", "Up", "Enter", "Escape", ...
    std::vector<const char*> buttons;  // object names, tried in order
    const char* zh;                    // what it does, for the pay table
    const char* en;
    KeyFocus focus = KeyFocus::None;
};

namespace KeyRouting {

// The game's table; it lives as long as the process.
void Install(const std::vector<Shortcut>& table);
const std::vector<Shortcut>& Table();
const Shortcut* Find(std::string_view key);

// What a key press did: the name of the button it clicked (for a focus move,
// the button the focus went to), "ad-close" or "ad-skip" when Escape ended a
// full-screen ad, or "" when nothing took it (unknown key, every button
// covered, disabled or absent).
std::string Handle(std::string_view key);
// The button a press of key would click now, clicking nothing (nullptr for
// a focus move, over a full-screen ad, or when nothing would take it).
Button* Target(std::string_view key);

}  // namespace KeyRouting
