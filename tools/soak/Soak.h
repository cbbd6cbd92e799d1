// The soak runner: plays the whole game headless for N spins with the
// simulated ad networks set to a random mix of fills and failures, keeping its
// own coin ledger and checking it after every frame.
#pragma once

#include "backend/AppOptions.h"

// Returns 0 when every check held, 1 on the first violation (reported on
// stderr with the recent log).
int RunSoak(const AppOptions& options);
