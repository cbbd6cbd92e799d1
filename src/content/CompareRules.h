// The compare game's rules panel: how a turn is settled, the symbol ranking,
// what a line pays (read from the game's own rates) and the jackpot.
#pragma once

#include <array>
#include <cstdint>

class GameObject;

// Builds the panel, hidden, under the compare screen's root. spriteOf names
// the sprite of symbol s (0..8).
GameObject* BuildCompareRules(GameObject* parent, const std::array<int32_t, 10>& rates, const char* (*spriteOf)(int));
