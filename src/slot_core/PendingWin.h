// A win that is decided but not yet counted into the stored credit. The credit
// is stored only when a count-up ends, while the bet is stored when the spin
// starts; keeping the win owed to the player in the store as well means a
// crash, a kill or a power cut in between costs no coin: the next start-up
// adds it to the credit.
#pragma once

#include <cstdint>

namespace PendingWin {

inline constexpr const char* kKey = "Vorn_PendingWin";

// Writes the amount owed (0: nothing) when it changed; the caller saves.
// Returns whether it wrote.
bool Stage(int64_t owed);

// What this run last wrote (-1: nothing yet, or unknown after Take/Reset).
int64_t Staged();

// While the compare game is open it stages its own stake every frame, and
// the table takes what was staged as what is owed.
void KeepStakeElsewhere(bool kept);
bool StakeKeptElsewhere();

// At start-up: the amount a previous run left owed (0 when none, or when the
// stored text is not a positive number), and clears it (the caller saves).
int64_t Take();

// Forgets what was last staged (a new process knows nothing; tests).
void Reset();

}  // namespace PendingWin
