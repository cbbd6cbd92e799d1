// Settings panel: each control changes one field of the settings in use and
// saves them.
#include "screens/Cs_Settings.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/NumberFormat.h"
#include "platform/UI.h"
#include "slot_core/Lang.h"
#include "slot_core/Settings.h"

namespace {
// A null label is skipped, so Refresh still fills the remaining texts when one of them is not
// wired.
void SetText(Text* t, const std::string& s) {
    if (t) t->text = s;
}
}  // namespace

// Refreshes even before the panel is opened, because Img_QuickSpin sits on the table and must
// match the setting from the start.
void Cs_Settings::Start() {
    Refresh();
}

// The choices must be in ascending order, since the first match in the scan is taken as the
// nearest one. With kCounts, 30 goes up to 50 or down to 25, 100 goes up to 0, and 0 goes down to
// 100. A dir of 0 counts as down.
int64_t Cs_Settings::StepThrough(std::span<const int64_t> choices, int64_t now, int32_t dir) {
    if (choices.empty()) return now;
    if (dir > 0) {
        for (int64_t c : choices) {
            if (c > now) return c;
        }
        return choices.front();
    }
    for (auto it = choices.rbegin(); it != choices.rend(); ++it) {
        if (*it < now) return *it;
    }
    return choices.back();
}

// The labels are brought up to date before the panel is shown, so it never appears with old
// values.
void Cs_Settings::Fun_BTN_Settings() {
    Refresh();
    if (SettingsUI) SettingsUI->SetActive(true);
}

void Cs_Settings::Fun_Btn_Close() {
    if (SettingsUI) SettingsUI->SetActive(false);
}

void Cs_Settings::Fun_Btn_QuickSpin() {
    Settings::Current().quickSpin = !Settings::Current().quickSpin;
    Changed();
}

void Cs_Settings::Fun_Btn_ReducedMotion() {
    Settings::Current().reducedMotion = !Settings::Current().reducedMotion;
    Changed();
}

void Cs_Settings::Fun_Btn_Music(int32_t dir) {
    // The reference writes straight into the settings in use; Changed then saves them and redraws
    // the label.
    int32_t& v = Settings::Current().musicVolume;
    // Volume stops at the ends instead of wrapping: 95 goes up to 100, and a further press leaves
    // it there.
    v = std::clamp(v + dir * kVolumeStep, 0, 100);
    Changed();
}

void Cs_Settings::Fun_Btn_Effects(int32_t dir) {
    int32_t& v = Settings::Current().effectsVolume;
    v = std::clamp(v + dir * kVolumeStep, 0, 100);
    Changed();
}

void Cs_Settings::Fun_Btn_AutoCount(int32_t dir) {
    int32_t& v = Settings::Current().autoPlay.count;
    // The cast back to 32 bits loses nothing: the result is one of kCounts, at most 100.
    v = static_cast<int32_t>(StepThrough(kCounts, v, dir));
    Changed();
}

void Cs_Settings::Fun_Btn_StopWin(int32_t dir) {
    int64_t& v = Settings::Current().autoPlay.stopOnWinAtLeast;
    v = StepThrough(kWinSteps, v, dir);
    Changed();
}

void Cs_Settings::Fun_Btn_StopBigWin() {
    bool& v = Settings::Current().autoPlay.stopOnBigWin;
    v = !v;
    Changed();
}

void Cs_Settings::Fun_Btn_StopCredit(int32_t dir) {
    int64_t& v = Settings::Current().autoPlay.stopBelowCredit;
    // Stepping down from 500 gives 0, which turns the rule off; one more step down wraps to
    // 100000.
    v = StepThrough(kCreditSteps, v, dir);
    Changed();
}

void Cs_Settings::Fun_Btn_StopBonus() {
    bool& v = Settings::Current().autoPlay.stopOnBonus;
    v = !v;
    Changed();
}

// Each handler ends here after writing its field, so a new control must do the same to be saved
// and shown.
void Cs_Settings::Changed() {
    Settings::Save();
    Refresh();
}

// Passes the panel's own english flag, so the words follow the template's language rather than
// GsData::LanguageMode.
std::string Cs_Settings::OnOff(bool on) const {
    return on ? Lang<std::string>("開", "ON", english) : Lang<std::string>("關", "OFF", english);
}

std::string Cs_Settings::Amount(int64_t v) const {
    return v == 0 ? Lang<std::string>("關", "OFF", english) : NumberFormat::Grouped(v);
}

void Cs_Settings::Refresh() {
    const Settings& s = Settings::Current();
    SetText(Txt_Music, std::to_string(s.musicVolume));
    SetText(Txt_Effects, std::to_string(s.effectsVolume));
    SetText(Txt_QuickSpin, OnOff(s.quickSpin));
    SetText(Txt_ReducedMotion, OnOff(s.reducedMotion));
    SetText(Txt_AutoCount, s.autoPlay.count == 0 ? Lang<std::string>("直到停止", "Until stopped", english)
                                                 : std::to_string(s.autoPlay.count));
    SetText(Txt_StopWin, Amount(s.autoPlay.stopOnWinAtLeast));
    SetText(Txt_StopBigWin, OnOff(s.autoPlay.stopOnBigWin));
    SetText(Txt_StopCredit, Amount(s.autoPlay.stopBelowCredit));
    SetText(Txt_StopBonus, OnOff(s.autoPlay.stopOnBonus));
    if (Img_QuickSpin) Img_QuickSpin->gameObject()->SetActive(s.quickSpin);
}

// Pairs each wired pointer with its field name; a pointer added to the class is visited only if it
// gets a line here.
void Cs_Settings::ForEachWired(const Visit& visit) const {
    visit("SettingsUI", SettingsUI);
    visit("Txt_Music", Txt_Music);
    visit("Txt_Effects", Txt_Effects);
    visit("Txt_QuickSpin", Txt_QuickSpin);
    visit("Txt_ReducedMotion", Txt_ReducedMotion);
    visit("Txt_AutoCount", Txt_AutoCount);
    visit("Txt_StopWin", Txt_StopWin);
    visit("Txt_StopBigWin", Txt_StopBigWin);
    visit("Txt_StopCredit", Txt_StopCredit);
    visit("Txt_StopBonus", Txt_StopBonus);
    visit("Img_QuickSpin", Img_QuickSpin);
}
