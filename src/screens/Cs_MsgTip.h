// Cs_MsgTip: the message box shared by the slot table and the lobby. The
// caller shows the box's panel, then fills it with SetText: a message, up to
// three buttons (NO, GO, OK; an empty label hides that button) and a mode
// that tells GO and OK what to do besides closing the box.
//
// Modes: "GoLobby" - GO moves the slot table to "PA_GoLobby";
//        "ShowAD"  - OK moves the slot table to "Pa_Ads_cnt01";
//        anything else ("Nothing") - every button only closes the box.
#pragma once

#include <string>

#include "platform/Component.h"
#include "util/Wired.h"

class GameObject;
class Text;

class Cs_MsgTip : public Component, public Wired {
public:
    void ForEachWired(const Visit& visit) const override;
    Text* Tx_Note = nullptr;
    Text* Tx_NoteLeft = nullptr;
    Text* Tx_GO = nullptr;
    Text* Tx_OK = nullptr;
    Text* Tx_NO = nullptr;
    GameObject* Btn_GO = nullptr;
    GameObject* Btn_OK = nullptr;
    GameObject* Btn_NO = nullptr;
    std::string Go_Mode;

    void SetText(const std::string& ShowWord, const std::string& _NO, const std::string& _GO, const std::string& _OK,
                 const std::string& go_Mode);

    void MyBTN_GO();
    void MyBTN_OK();
    void MyBTN_NO();
    // Hides the box's own object.
    void CloseMsgTip();
};
