// The winning-line outlines and numbers over a reel window, built the same
// way for the table's window and the history panel's small copies.
#pragma once

#include "platform/Math.h"

class Cs_WinLines;
class GameObject;

namespace WinLinesBuild {

// Table cells sit 105 units apart; `pitch` is the copy's own spacing.
constexpr float kTablePitch = 105;

// Lines over the window centred at `centre` (local to parent), all hidden.
Cs_WinLines* Make(GameObject* parent, Vector2 centre, float pitch = kTablePitch);

}  // namespace WinLinesBuild
