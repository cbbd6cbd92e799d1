// Which of the slot table's buttons can act at a moment of the play flow. A
// button that cannot is shown disabled, so nothing on the table looks
// pressable when pressing it would do nothing. Auto-play, the pay table,
// sound and free coins act in every state and are not listed.
#pragma once

#include "slot_core/GameNames.h"

namespace TableControls {

enum class Control { Spin, Stop, Bet, Compare, Take, Quit };

struct Moment {
    TableFlow::Name state = TableFlow::None;
    bool reelsToStop = false;  // a cell still runs fast shifts that STOP would cut short
    bool compareOpen = false;  // the compare game's screen is over the table
};

inline bool CanAct(Control control, const Moment& now) {
    const TableFlow::Name s = now.state;
    switch (control) {
        case Control::Spin:
        case Control::Bet:
        case Control::Quit:
            return s == TableFlow::Play;
        case Control::Stop:
            return s == TableFlow::Roll && now.reelsToStop;
        case Control::Compare:
            return s == TableFlow::WaitCompare;
        case Control::Take:
            return s == TableFlow::WaitCompare || (s == TableFlow::Compare && !now.compareOpen);
    }
    return false;
}

}  // namespace TableControls
