// Every piece of process-wide state, in one list: each holder and singleton
// with the reset that gives it what a fresh process holds. Start-up, the
// test harness and the soak call ResetAll; a test checks the list against
// the holders it finds in the sources.
#pragma once

#include <vector>

namespace ProcessState {

struct Holder {
    const char* name;      // the holder's type or namespace
    void (*reset)();       // null when another reset covers it or it must not go back
    const char* why = "";  // for a null reset: why none
};

// In the order they are reset: the engine and the ad SDK first, as dropping
// their objects still reads the holders below them.
const std::vector<Holder>& Holders();

// Runs every reset in order.
void ResetAll();

}  // namespace ProcessState
