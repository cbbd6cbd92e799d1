// The music track: one looping source in the music group on a long-lived
// object of its own, playing from start-up to the end of the run. The sound
// toggle pauses it with every other sound; its level is the player's music
// volume.
#pragma once

class GameObject;

namespace Music {
inline constexpr const char* kObjectName = "Music";
inline constexpr const char* kClip = "music";

GameObject* Build();
}  // namespace Music
