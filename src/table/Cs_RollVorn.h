// Cs_RollVorn: one reel cell. A strip of four symbol images scrolls down
// through the cell's window, fast then slow, and comes to rest with the
// symbol it was told to stop on, with a knock; afterwards it can blink that
// symbol.
//
// Motion is counted in fixed steps (0.02 s), so every cell takes the same
// number of steps on every machine: cell k of a screen stops 16k + 101 steps
// after Go. The step only moves the strip and swaps sprite pointers, so it
// allocates nothing. Under quick spin a fixed step makes three motion steps,
// so the last cell stops after 77 fixed steps (1.54 s) instead of 229.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "util/Wired.h"

class AudioSource;
class Image;
class Sprite;

class Cs_RollVorn : public Component, public Wired {
public:
    void ForEachWired(const Visit& visit) const override;
    // Symbol pictures, two per symbol: 2*s plain, 2*s+1 highlighted.
    std::vector<const Sprite*> Roll_Tx;
    int32_t Roll_Cnt = 0;   // fast shifts still to run
    int32_t Roll_Cnt1 = 0;  // slow passes still to run
    int32_t Roll_Type = 0;  // symbol to stop on
    std::string Roll_PA;    // "", "Roll_0" fast, "Roll_1" slow, "Roll_OK" stopped
    int32_t Roll_inx = 0;   // position in the screen, from 1

    // Wired by the template.
    Image* Roll = nullptr;             // the moving strip
    std::array<Image*, 4> Roll_Img{};  // image 0 at the top .. image 3 at the bottom
    Image* Roll_Box = nullptr;         // win frame
    Image* Roll_BoxBG = nullptr;       // cell background, tinted on a win
    AudioSource* StopAudio = nullptr;  // the knock of coming to rest

    bool Roll_Ok = false;
    bool IsWin = false;
    float NowTimer = 0;
    bool _show = false;

    // Strip geometry: one symbol pitch is 96 units; at rest image 1 fills the
    // window with the strip at y = -72.
    static constexpr float kRestY = -72;
    static constexpr float kFastStep = 24;
    static constexpr float kSlowStep = 6;
    static constexpr float kPitch = 96;
    static constexpr float kBlinkSeconds = 0.3f;
    // Every cell of a screen shifts, and so draws, on the same motion steps
    // (one in four): a fixed step of at most four motion steps keeps every
    // draw in its usual order.
    static constexpr int32_t kQuickSteps = 3;

    // Called once by the screen before its first frame; _inx is 0-based.
    void SetIni(const std::vector<const Sprite*>& _Spr, int32_t _inx);
    // Starts a spin that ends on symbol `mode`.
    void Go(int32_t mode);
    // Starts the win blink (the screens also frame and tint the cell).
    void ShowWin();

    // The sprite at index i of Roll_Tx, or null when the list is short.
    const Sprite* SpriteAt(int32_t i) const;

protected:
    void Start() override;
    void FixedUpdate() override;
    // Knocks in the frame the cell comes to rest, not in the fixed step,
    // which stays free of sound (and of the play log's allocations).
    void Update() override;

private:
    int32_t motionSteps_ = 1;  // per fixed step, fixed at Go
    bool knocked_ = false;     // Roll_Ok as the last knock check saw it

    void FastStep();
    void SlowStep();
    void Blink();
    void ShiftStrip();
    void StripWrapped();
    float StripY() const;
    void SetStripY(float y);
    void ShowOn(int image, const Sprite* sprite);
};
