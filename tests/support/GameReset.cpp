// Resets every static game holder between tests, as a fresh launch would.
#include "content/Boot.h"
#include "support/Harness.h"

void ResetGameState() {
    Boot::ResetForNewProcess();
}
