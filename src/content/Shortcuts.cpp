// The keyboard shortcut table.
#include "content/Shortcuts.h"

#include <cstring>

const std::vector<Shortcut>& Shortcuts::Table() {
    static const std::vector<Shortcut> table = {
        // One key plays on: spin, stop, and take the win that waits (never
        // while the compare game covers the table); PLAY in the lobby; and a
        // note with only OK (a bonus paid) is read and closed. A question
        // (NO and GO) it leaves alone.
        {"Space",
         {"BTN_Spin", "BTN_Stop", "BTN_AddSCore", "BTN_PlayVornFruit", "Btn_OK"},
         "旋轉 / 停止 / 得分",
         "Spin / stop / take"},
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
        {"Enter", {"Btn_OK", "Btn_GO", "BTN_PlayVornFruit"}, "確定", "Confirm", KeyFocus::Press},
        // A box with only OK is closed by it: OK is its one way back.
        {"Escape",
         {"Btn_NO", "Btn_OK", "Btn_Close", "BTN_Exit", "BTN_GameQuit", "BTN_QUIT"},
         "返回 / 離開",
         "Back / quit"},
        {"C", {"BTN_Compare"}, "比倍", "Compare game"},
        {"1", {"BTN_Slt"}, "選格", "Pick a cell"},
        {"2", {"BTN_Slt01"}, "選格", "Pick a cell"},
        {"3", {"BTN_Slt02"}, "選格", "Pick a cell"},
        {"Left", {}, "同列移動", "Move along a row", KeyFocus::Left},
        {"Right", {}, "同列移動", "Move along a row", KeyFocus::Right},
        {"Tab", {}, "下一個 / 上一個按鈕", "Next / previous button", KeyFocus::Next},
        {"Shift+Tab", {}, "下一個 / 上一個按鈕", "Next / previous button", KeyFocus::Previous},
    };
    return table;
}

std::vector<Shortcuts::Line> Shortcuts::Lines() {
    std::vector<Line> lines;
    for (const Shortcut& s : Table()) {
        if (!lines.empty() && std::strcmp(lines.back().zh, s.zh) == 0 && std::strcmp(lines.back().en, s.en) == 0) {
            lines.back().keys += std::string(" / ") + s.key;
        } else {
            lines.push_back({s.key, s.zh, s.en});
        }
    }
    return lines;
}

namespace {
// Installed before main, so every front end routes keys through it.
const bool g_installed = (KeyRouting::Install(Shortcuts::Table()), true);
}  // namespace
