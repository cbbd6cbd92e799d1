// The keyboard shortcut table.
#include "content/Shortcuts.h"

const std::vector<Shortcut>& Shortcuts::Table() {
    static const std::vector<Shortcut> table = {
        {"Space", {"BTN_Spin", "BTN_Stop"}, "旋轉 / 停止", "Spin / stop"},
        {"Up", {"BTN_BetAdd"}, "加注", "Raise the bet"},
        {"Down", {"BTN_BetSub"}, "減注", "Lower the bet"},
        {"M", {"BTN_BetMax"}, "最大注", "Maximum bet"},
        {"A", {"BTN_AutoPlay"}, "自動", "Auto-play"},
        {"P", {"BTN_PayTable"}, "賠率表", "Pay table"},
        {"S", {"MyBTN_SoundOff"}, "聲音開關", "Sound on / off"},
        {"R", {"BTN_Rules"}, "比倍規則", "Compare rules"},
        {"O", {"BTN_Settings"}, "設定", "Settings"},
        {"Q", {"BTN_QuickSpin", "Btn_QuickSpin"}, "快速旋轉", "Quick spin"},
        {"H", {"BTN_History", "BTN_HistoryClose"}, "紀錄與統計", "History and statistics"},
        {"Enter", {"Btn_OK", "Btn_GO"}, "確定", "Confirm"},
        // A box with only OK is closed by it: OK is its one way back.
        {"Escape",
         {"Btn_NO", "Btn_OK", "Btn_Close", "BTN_Exit", "BTN_GameQuit", "BTN_QUIT"},
         "返回 / 離開",
         "Back / quit"},
    };
    return table;
}

namespace {
// Installed before main, so every front end routes keys through it.
const bool g_installed = (KeyRouting::Install(Shortcuts::Table()), true);
}  // namespace
