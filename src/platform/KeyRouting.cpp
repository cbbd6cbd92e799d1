// Routing of named keys to the buttons of the installed table.
#include "platform/KeyRouting.h"

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/UIFocus.h"
#include "platform/adsdk/AdSdkHost.h"

namespace {
// Constant-initialised, so a table installed from another file's static
// initialiser is never overwritten.
constinit const std::vector<Shortcut>* g_table = nullptr;
}  // namespace

void KeyRouting::Install(const std::vector<Shortcut>& table) {
    g_table = &table;
}

const std::vector<Shortcut>& KeyRouting::Table() {
    static const std::vector<Shortcut> none;
    return g_table ? *g_table : none;
}

const Shortcut* KeyRouting::Find(std::string_view key) {
    for (const Shortcut& s : Table()) {
        if (key == s.key) return &s;
    }
    return nullptr;
}

Button* KeyRouting::Target(std::string_view key) {
    const Shortcut* shortcut = Find(key);
    if (!shortcut || AdSdkHost::FullScreenShowing()) return nullptr;
    if (shortcut->focus == KeyFocus::Press) {
        if (Button* focused = UIFocus::Current()) return focused;
    }
    for (const char* name : shortcut->buttons) {
        Button* b = UIInput::FindButton(name);
        if (b && b->interactable && UIInput::IsReachable(b)) return b;
    }
    return nullptr;
}

std::string KeyRouting::Handle(std::string_view key) {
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
    if (shortcut->focus != KeyFocus::None && shortcut->focus != KeyFocus::Press) {
        const auto move = shortcut->focus == KeyFocus::Next       ? UIFocus::Move::Next
                          : shortcut->focus == KeyFocus::Previous ? UIFocus::Move::Previous
                          : shortcut->focus == KeyFocus::Left     ? UIFocus::Move::Left
                                                                  : UIFocus::Move::Right;
        Button* to = UIFocus::MoveFocus(move);
        return to ? to->gameObject()->name() : "";
    }
    Button* target = Target(key);
    if (!target) return "";
    // Copy the name first: the press may destroy the button's screen.
    std::string name = target->gameObject()->name();
    return UIInput::Press(target) ? name : "";
}
