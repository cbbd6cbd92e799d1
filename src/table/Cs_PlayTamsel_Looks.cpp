// Slot table buttons shown disabled while they cannot act.
#include "platform/UI.h"
#include "table/Cs_PlayTamsel.h"
#include "table/Cs_RollVorn.h"
#include "table/TableControls.h"

void Cs_PlayTamsel::ShowWhatCanAct() {
    using TableControls::Control;
    TableControls::Moment now;
    now.state = Play_Pa;
    now.compareOpen = CompareOpen();
    for (const Cs_RollVorn* cell : Cs_Roll) {
        // At 1 the cell already turns to its symbol at the next shift.
        if (cell && cell->Roll_Cnt > 1) now.reelsToStop = true;
    }
    const struct {
        ::Button* button;
        Control control;
    } controls[] = {
        {BTN_Spin, Control::Spin},     {BTN_Stop, Control::Stop},     {BTN_BetSub, Control::Bet},
        {BTN_BetAdd, Control::Bet},    {BTN_BetMax, Control::Bet},    {BTN_Compare, Control::Compare},
        {BTN_AddSCore, Control::Take}, {BTN_GameQuit, Control::Quit},
    };
    for (const auto& c : controls) {
        if (c.button) c.button->interactable = TableControls::CanAct(c.control, now);
    }
}
