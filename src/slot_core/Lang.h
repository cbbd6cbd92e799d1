// The one way the game picks a text by language: Traditional Chinese or
// English, the player's language unless a screen built for one names it.
#pragma once

#include "slot_core/GsData.h"

template <class T>
T Lang(T zh, T en, bool english = GsData::LanguageMode != 0) {
    return english ? en : zh;
}
