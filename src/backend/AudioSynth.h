// The game's sounds, made in code at start-up: no sound files to ship. Each
// clip is 16-bit signed stereo PCM; the looping ones join seamlessly (whole
// cycles of every partial, ticks evenly spaced).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace AudioSynth {

// The clips made here: "button", "reel_spin", "reel_stop", "win",
// "coin_count", "cell_stop", "big_win", "compare_win", "compare_draw",
// "compare_lose" and the looping "music"; anything else gets a soft beep.
const std::vector<std::string>& KnownClips();
bool IsKnownClip(const std::string& name);
std::vector<int16_t> Clip(const std::string& name, int sampleRate);

}  // namespace AudioSynth
