// Auto-play run: its spin count and the stop rules' tips.
#include "table/AutoPlayRun.h"

#include "platform/NumberFormat.h"
#include "slot_core/Lang.h"

// Counts spins against a limit and turns the first matching stop rule into a tip in one of two
// languages. Begin zeroes made_, so a second run doesn't inherit the first one's spins.
void AutoPlayRun::Begin(int32_t count) {
    count_ = count;
    made_ = 0;
}

void AutoPlayRun::Spun() {
    ++made_;
}

std::string AutoPlayRun::BeforeSpin(const AutoPlayRules& rules, int64_t credit) const {
    // With count_ at 3, made_ values 0 to 2 pass and 3 stops; this outranks the credit rule.
    if (count_ > 0 && made_ >= count_) {
        const std::string n = std::to_string(count_);
        return Lang("自動完成：" + n + " 次", "Auto done: " + n + " spins");
    }
    if (rules.stopBelowCredit > 0 && credit < rules.stopBelowCredit) {
        const std::string floor = NumberFormat::Grouped(rules.stopBelowCredit);
        return Lang("自動停止：餘額低於 " + floor, "Auto stopped: credit under " + floor);
    }
    return "";
}

std::string AutoPlayRun::AfterWin(const AutoPlayRules& rules, int64_t win, bool bigWin) {
    if (rules.stopOnBigWin && bigWin) return Lang<std::string>("自動停止：大獎", "Auto stopped: big win");
    // Reached only when the big-win rule didn't fire; zero or less disables it, and a win equal to
    // the threshold stops.
    if (rules.stopOnWinAtLeast > 0 && win >= rules.stopOnWinAtLeast) {
        const std::string least = NumberFormat::Grouped(rules.stopOnWinAtLeast);
        return Lang("自動停止：贏分 " + least + " 以上", "Auto stopped: win of " + least + "+");
    }
    return "";
}

std::string AutoPlayRun::OnBonus(const AutoPlayRules& rules) {
    if (!rules.stopOnBonus) return "";
    return Lang<std::string>("自動停止：免費金幣獎勵", "Auto stopped: free-coins bonus");
}
