// The SDL window's keys, by the names of the game's key table.
#include "backend/sdl/SdlKeys.h"

// Turns an SDL key press into the name the key table uses. The Ctrl, Alt and system modifier test
// comes first, so those combinations never reach the switch. Shift is let through and changes only
// Tab: Shift and M still gives "M". Keypad 8, 2, 4 and 6 act as arrows, while keypad 1 and 3 act
// as digits. The names are string literals, so the caller must not free them.
const char* ShortcutKey(const SDL_Keysym& key) {
    if (key.mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) return nullptr;
    switch (key.sym) {
        case SDLK_SPACE:
            return "Space";
        case SDLK_UP:
        case SDLK_KP_8:
            return "Up";
        case SDLK_DOWN:
        case SDLK_KP_2:
            return "Down";
        case SDLK_m:
            return "M";
        case SDLK_a:
            return "A";
        case SDLK_p:
            return "P";
        case SDLK_s:
            return "S";
        case SDLK_o:
            return "O";
        case SDLK_q:
            return "Q";
        case SDLK_r:
            return "R";
        case SDLK_h:
            return "H";
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return "Enter";
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return "Escape";
        case SDLK_c:
            return "C";
        case SDLK_1:
        case SDLK_KP_1:
            return "1";
        case SDLK_2:  // keypad 2 is Down
            return "2";
        case SDLK_3:
        case SDLK_KP_3:
            return "3";
        case SDLK_LEFT:
        case SDLK_KP_4:
            return "Left";
        case SDLK_RIGHT:
        case SDLK_KP_6:
            return "Right";
        case SDLK_TAB:
            return (key.mod & KMOD_SHIFT) ? "Shift+Tab" : "Tab";
        default:
            return nullptr;
    }
}
