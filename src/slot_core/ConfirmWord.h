// The one word on every button that confirms a message, in the player's language.
#pragma once

#include "slot_core/Lang.h"

inline const char* ConfirmWord() {
    return Lang("確定", "OK");
}
