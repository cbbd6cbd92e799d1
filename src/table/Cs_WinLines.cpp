// Winning-line outlines and numbers over a reel window.
#include "table/Cs_WinLines.h"

#include "platform/GameObject.h"
#include "platform/UI.h"

void Cs_WinLines::Show(uint32_t lines) {
    for (size_t L = 0; L < 8; ++L) {
        const bool on = (lines >> L & 1u) != 0;
        if (Outline[L]) Outline[L]->gameObject()->SetActive(on);
        if (Badge[L]) Badge[L]->SetActive(on);
    }
}

// Reads the state back from the outlines alone, so a line without a wired outline is not reported,
// whatever its badge shows.
uint32_t Cs_WinLines::Shown() const {
    uint32_t lines = 0;
    for (size_t L = 0; L < 8; ++L) {
        if (Outline[L] && Outline[L]->gameObject()->activeSelf()) lines |= 1u << L;
    }
    return lines;
}

void Cs_WinLines::ForEachWired(const Visit& visit) const {
    for (const Image* o : Outline) visit("Outline", o);
    for (const GameObject* b : Badge) visit("Badge", b);
}
