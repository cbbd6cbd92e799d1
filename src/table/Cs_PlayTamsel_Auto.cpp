// Slot table auto-play: where a run ends by its count or the player's stop
// rules, with the tip that says why.
#include "platform/UI.h"
#include "slot_core/Settings.h"
#include "slot_core/Vorn_Data.h"
#include "table/Cs_PlayTamsel.h"

bool Cs_PlayTamsel::StopAuto(const std::string& why) {
    if (why.empty()) return false;
    SetAuto(false);
    if (Txt_GameTip) Txt_GameTip->text = why;
    return true;
}

bool Cs_PlayTamsel::AutoStopsBeforeSpin() {
    return StopAuto(autoRun_.BeforeSpin(Settings::Current().autoPlay, Vorn_Data::MyCoins));
}
