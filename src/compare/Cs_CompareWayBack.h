// Cs_CompareWayBack: once a lost turn has ended the compare game ("PB_Over",
// nothing left to play for), points the player at the exit at once: a pulsing
// frame round the exit button and a tip line. It only watches the flow.
#pragma once

#include "platform/Component.h"
#include "util/Wired.h"

class Cs_VornCompare;
class GameObject;
class Text;

class Cs_CompareWayBack : public Component, public Wired {
public:
    void ForEachWired(const Visit& visit) const override;
    Cs_VornCompare* Game = nullptr;
    GameObject* Img_ExitGlow = nullptr;
    Text* Txt_WayBack = nullptr;

protected:
    void Start() override;
    void Update() override;

private:
    bool shown_ = true;  // so the first frame hides both
    void Show(bool on);
};
