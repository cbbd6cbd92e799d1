// Keyboard focus over the pressable buttons.
#include "platform/UIFocus.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace {

ObjectRef g_focus;        // the button the player moved to
Vector2 g_focusCentre{};  // its centre, for a button taking its place
bool g_hasFocus = false;

Vector2 CentreOf(const Button& b) {
    const Vector3 p = b.gameObject()->position();
    return {p.x, p.y};
}

float HalfHeight(const Button& b) {
    const GameObject* obj = b.gameObject();
    return obj->size.y * std::fabs(obj->lossyScale().y) * 0.5f;
}

bool CanPress(Button* b) {
    return b && b->enabled && b->interactable && UIInput::IsReachable(b);
}

void Collect(GameObject& obj, std::vector<Button*>& out) {
    if (!obj.activeSelf() || obj.IsDestroyed()) return;
    if (Button* b = obj.GetComponent<Button>(); CanPress(b)) out.push_back(b);
    for (const auto& child : obj.children()) Collect(*child, out);
}

void FocusOn(Button* b) {
    g_hasFocus = b != nullptr;
    g_focus = b ? ObjectRef(b->gameObject()) : ObjectRef();
    if (b) g_focusCentre = CentreOf(*b);
}

// The nearest button of `from`'s row on one side, else the farthest on the
// other (the row wraps round).
Button* AlongRow(const std::vector<Button*>& all, Button* from, bool right) {
    const Vector2 c = CentreOf(*from);
    Button* nearest = nullptr;
    Button* wrap = nullptr;
    float nearestDx = 0, wrapDx = 0;
    for (Button* b : all) {
        if (b == from) continue;
        const Vector2 p = CentreOf(*b);
        if (std::fabs(p.y - c.y) > std::max(HalfHeight(*b), HalfHeight(*from))) continue;
        const float dx = right ? p.x - c.x : c.x - p.x;
        if (dx > 0 && (!nearest || dx < nearestDx)) {
            nearest = b;
            nearestDx = dx;
        }
        if (dx < 0 && (!wrap || dx < wrapDx)) {
            wrap = b;
            wrapDx = dx;
        }
    }
    return nearest ? nearest : wrap ? wrap : from;
}

}  // namespace

std::vector<Button*> UIFocus::Pressable() {
    std::vector<Button*> out;
    for (const auto& root : Engine::Instance().Roots()) Collect(*root, out);
    return out;
}

Button* UIFocus::Current() {
    if (!g_hasFocus || !Engine::Instance().IsAlive(g_focus)) return nullptr;
    Button* b = g_focus->GetComponent<Button>();
    if (CanPress(b)) return b;
    // A pressable button of the same panel in its place holds the ring
    // meanwhile; a button of another screen or panel never takes it.
    Button* there = UIInput::HitTest(g_focusCentre);
    return there && there->gameObject()->parent() == g_focus->parent() ? there : nullptr;
}

Button* UIFocus::MoveFocus(Move move) {
    const std::vector<Button*> all = Pressable();
    if (all.empty()) return nullptr;
    Button* from = Current();
    size_t at = all.size();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == from) at = i;
    }
    Button* to = nullptr;
    if (at == all.size()) {
        to = move == Move::Previous ? all.back() : all.front();
    } else if (move == Move::Next) {
        to = all[(at + 1) % all.size()];
    } else if (move == Move::Previous) {
        to = all[(at + all.size() - 1) % all.size()];
    } else {
        to = AlongRow(all, from, move == Move::Right);
    }
    FocusOn(to);
    return to;
}

void UIFocus::Reset() {
    FocusOn(nullptr);
}
