// Cs_SaveNotice: while the store's saves fail, tells the player once, in the
// screen's message box, that progress is not being saved. It never covers
// another message (it waits until the box is closed); the player has been
// told when they close the notice. When a save succeeds again the notice
// goes, and a later failure tells again.
#pragma once

#include <string>

#include "platform/Component.h"

class Cs_MsgTip;

class Cs_SaveNotice : public Component {
public:
    Cs_MsgTip* Tip = nullptr;

    void Update() override;

    // The notice in the player's language.
    static std::string NoticeText();

private:
    bool BoxShowsNotice() const;

    bool showing_ = false;
};
