// Cs_FreeCoins: the double-coins offer on the slot table. After some plain
// wins it shows the win with " x 2" and a pulsing button; the button asks for
// a rewarded ad whose reward the table pays by doubling the win.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "util/Wired.h"

class GameObject;
class Text;

class Cs_FreeCoins : public Component, public Wired {
public:
    void ForEachWired(const Visit& visit) const override;
    Text* Txt_FreeCoins = nullptr;
    GameObject* Btn_GetCoins = nullptr;
    int32_t Ads_mode = 1;  // the panel's own network alternation bit

    // Shows the offer for `coins`; true if it stays on screen (a rewarded ad
    // can be shown).
    bool Set_FreeCoins(int64_t coins);
    void Fun_Btn_GetCoins();
    void Fun_Btn_Close();
};
