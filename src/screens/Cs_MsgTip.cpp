// Message box.
#include "screens/Cs_MsgTip.h"

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "slot_core/GameNames.h"
#include "table/Cs_PlayTamsel.h"

namespace {
// A non-empty label shows its button with that text; an empty one hides the
// button and leaves the old text on its (hidden) label.
void SetButton(GameObject* button, Text* label, const std::string& text) {
    if (!text.empty()) {
        if (label) label->text = text;
        if (button) button->SetActive(true);
    } else if (button) {
        button->SetActive(false);
    }
}
}  // namespace

// Sets up the box's content but doesn't activate its object. go_Mode is kept for the later button
// press, which compares it with fixed strings.
void Cs_MsgTip::SetText(const std::string& ShowWord, const std::string& _NO, const std::string& _GO,
                        const std::string& _OK, const std::string& go_Mode) {
    if (Tx_Note) Tx_Note->text = ShowWord;
    if (Tx_NoteLeft) Tx_NoteLeft->text = "";
    SetButton(Btn_GO, Tx_GO, _GO);
    SetButton(Btn_NO, Tx_NO, _NO);
    SetButton(Btn_OK, Tx_OK, _OK);
    Go_Mode = go_Mode;
}

// GO reacts only to the mode "GoLobby" and OK only to "ShowAD"; with another mode the button just
// closes the box.
void Cs_MsgTip::MyBTN_GO() {
    if (Go_Mode == "GoLobby") Cs_PlayTamsel::EnterFlow(TableFlow::GoLobby);
    CloseMsgTip();
}

void Cs_MsgTip::MyBTN_OK() {
    if (Go_Mode == "ShowAD") Cs_PlayTamsel::EnterFlow(TableFlow::Ads_cnt01);
    CloseMsgTip();
}

void Cs_MsgTip::MyBTN_NO() {
    CloseMsgTip();
}

// Only hides the object: the texts and Go_Mode stay until the next SetText.
void Cs_MsgTip::CloseMsgTip() {
    if (gameObject()) gameObject()->SetActive(false);
}

// Pointers are passed on unchecked, so visit also receives those that are null.
void Cs_MsgTip::ForEachWired(const Visit& visit) const {
    visit("Tx_Note", Tx_Note);
    visit("Tx_NoteLeft", Tx_NoteLeft);
    visit("Tx_GO", Tx_GO);
    visit("Tx_OK", Tx_OK);
    visit("Tx_NO", Tx_NO);
    visit("Btn_GO", Btn_GO);
    visit("Btn_OK", Btn_OK);
    visit("Btn_NO", Btn_NO);
}
