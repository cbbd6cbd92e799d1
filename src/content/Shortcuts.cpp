// Keyboard shortcut table and routing.
#include "backend/Shortcuts.h"

#include "platform/UI.h"
#include "platform/adsdk/AdSdkHost.h"

const std::vector<Shortcut>& Shortcuts::Table() {
    static const std::vector<Shortcut> table = {
        {"Space", {"BTN_Spin", "BTN_Stop"}, "旋轉 / 停止", "Spin / stop"},
        {"Up", {"BTN_BetAdd"}, "加注", "Raise the bet"},
        {"Down", {"BTN_BetSub"}, "減注", "Lower the bet"},
        {"M", {"BTN_BetMax"}, "最大注", "Maximum bet"},
        {"A", {"BTN_AutoPlay"}, "自動", "Auto-play"},
        {"P", {"BTN_PayTable"}, "賠率表", "Pay table"},
        {"S", {"MyBTN_SoundOff"}, "聲音開關", "Sound on / off"},
        {"Enter", {"Btn_OK", "Btn_GO"}, "確定", "Confirm"},
        // A box with only OK is closed by it: OK is its one way back.
        {"Escape",
         {"Btn_NO", "Btn_OK", "Btn_Close", "BTN_Exit", "BTN_GameQuit", "BTN_QUIT"},
         "返回 / 離開",
         "Back / quit"},
    };
    return table;
}

const Shortcut* Shortcuts::Find(std::string_view key) {
    for (const Shortcut& s : Table()) {
        if (key == s.key) return &s;
    }
    return nullptr;
}

std::string Shortcuts::Handle(std::string_view key) {
    const Shortcut* shortcut = Find(key);
    if (!shortcut) return "";
    // A full-screen ad covers everything: only Escape means something, and
    // only to the ad.
    if (AdSdkHost::FullScreenShowing()) {
        if (key != "Escape") return "";
        if (AdSdkHost::PressSkip()) return "ad-skip";
        if (AdSdkHost::PressClose()) return "ad-close";
        return "";
    }
    for (const char* name : shortcut->buttons) {
        if (UIInput::Press(UIInput::FindButton(name))) return name;
    }
    return "";
}
