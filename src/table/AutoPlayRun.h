// AutoPlayRun: one auto-play run, from the press that starts it to the spin
// or rule that ends it. It counts the run's spins and asks the player's stop
// rules; each check answers with the tip that says why the run stops, or ""
// to go on.
#pragma once

#include <cstdint>
#include <string>

#include "slot_core/Settings.h"

class AutoPlayRun {
public:
    // A run of `count` spins; 0 plays until stopped.
    void Begin(int32_t count);
    // A spin was made during the run.
    void Spun();

    // Before the run's next spin: the count is used up, or the credit fell
    // below the player's floor.
    std::string BeforeSpin(const AutoPlayRules& rules, int64_t credit) const;
    // At the reels' stop with a win on show.
    static std::string AfterWin(const AutoPlayRules& rules, int64_t win, bool bigWin);
    // The spins-until-reward bonus is being paid.
    static std::string OnBonus(const AutoPlayRules& rules);

private:
    int32_t count_ = 0;
    int32_t made_ = 0;
};
