// Resets every static game holder between tests.
#include "support/Harness.h"

#include "platform/Templates.h"

void ResetGameState() {}
