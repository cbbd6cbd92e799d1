// Cs_WinLines: the winning lines drawn over a reel window, each as an outline
// round its three cells with the line's number on a plate at its end, so a
// win reads without telling colours apart. The table and the history panel's
// small window copies each have one.
#pragma once

#include <array>
#include <cstdint>

#include "platform/Component.h"
#include "util/Wired.h"

class GameObject;
class Image;
class Text;

class Cs_WinLines : public Component, public Wired {
public:
    void ForEachWired(const Visit& visit) const override;

    // Wired by the template, one per pay line.
    std::array<Image*, 8> Outline{};
    std::array<GameObject*, 8> Badge{};  // the plate, with the number as its Text

    // Shows the lines whose bit is set (bit L: line L) and hides the others.
    void Show(uint32_t lines);
    void Hide() { Show(0); }
    // The lines on show, as the same bits.
    uint32_t Shown() const;

    // The number shown for line L (the player counts from 1).
    static int32_t Number(int32_t line) { return line + 1; }
};
