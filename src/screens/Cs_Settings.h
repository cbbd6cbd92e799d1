// Cs_Settings: the settings panel over the table (sound levels, quick spin,
// reduced motion, the auto-play count and stop rules) and the table's
// quick-spin switch. Every change is saved at once; the panel shows the
// settings in use whenever it opens.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/Component.h"
#include "util/Wired.h"

class GameObject;
class Image;
class Text;

class Cs_Settings : public Component, public Wired {
public:
    void ForEachWired(const Visit& visit) const override;

    // The choices the arrows step through (wrapping round); 0 is "off", or
    // for the count "until stopped".
    static constexpr int32_t kVolumeStep = 10;
    static constexpr std::array<int64_t, 5> kCounts = {0, 10, 25, 50, 100};
    static constexpr std::array<int64_t, 7> kWinSteps = {0, 500, 1000, 5000, 10000, 50000, 100000};
    static constexpr std::array<int64_t, 7> kCreditSteps = {0, 500, 1000, 5000, 10000, 50000, 100000};

    // --- Wired by the template -------------------------------------------
    bool english = false;
    GameObject* SettingsUI = nullptr;  // the panel with its dimmed backdrop
    Text* Txt_Music = nullptr;
    Text* Txt_Effects = nullptr;
    Text* Txt_QuickSpin = nullptr;
    Text* Txt_ReducedMotion = nullptr;
    Text* Txt_AutoCount = nullptr;
    Text* Txt_StopWin = nullptr;
    Text* Txt_StopBigWin = nullptr;
    Text* Txt_StopCredit = nullptr;
    Text* Txt_StopBonus = nullptr;
    Image* Img_QuickSpin = nullptr;  // lit on the table's switch while quick spin is on

    void Fun_BTN_Settings();  // opens the panel
    void Fun_Btn_Close();
    void Fun_Btn_QuickSpin();
    void Fun_Btn_ReducedMotion();
    void Fun_Btn_Music(int32_t dir);
    void Fun_Btn_Effects(int32_t dir);
    void Fun_Btn_AutoCount(int32_t dir);
    void Fun_Btn_StopWin(int32_t dir);
    void Fun_Btn_StopBigWin();
    void Fun_Btn_StopCredit(int32_t dir);
    void Fun_Btn_StopBonus();

    // The labels from the settings in use.
    void Refresh();

    // The next choice from `now` in direction dir (+1 / -1), wrapping round;
    // a value between two choices moves to the neighbour on that side.
    static int64_t StepThrough(std::span<const int64_t> choices, int64_t now, int32_t dir);

protected:
    void Start() override;

private:
    void Changed();
    std::string OnOff(bool on) const;
    std::string Amount(int64_t v) const;
};
