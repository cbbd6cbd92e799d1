// The SDL window's keys, by the names of the game's key table.
#pragma once

#include <SDL.h>

// The key table's name for a key ("Space", "Tab", "Shift+Tab", "1"), or
// nullptr for a key the game does not use (and for any key held with Ctrl,
// Alt or a system modifier).
const char* ShortcutKey(const SDL_Keysym& key);
