// UI model: text meshes, buttons and pointer routing.
#include "platform/UI.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/UIFocus.h"

namespace {

// Builds text quads and decides which button a pointer or shortcut reaches. Hit tests walk the
// object trees in draw order and keep the last match, so whatever is drawn on top blocks what lies
// below. HitTest, IsReachable and FindButton all rest on that walk. PointerDown stores the pressed
// button in shared state, and PointerUp or PointerCancel clears it; a click needs both ends on the
// same button.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

struct Rect {
    float x0, y0, x1, y1;
    bool Contains(Vector2 p) const { return p.x >= x0 && p.x <= x1 && p.y >= y0 && p.y <= y1; }
};

Rect WorldRect(const GameObject& obj) {
    const Vector3 p = obj.position();
    const Vector3 s = obj.lossyScale();
    // The absolute scale keeps x0 <= x1 for a mirrored object: width 100 at scale -2 gives a half
    // width of 100, not -100.
    const float hw = obj.size.x * std::fabs(s.x) * 0.5f;
    const float hh = obj.size.y * std::fabs(s.y) * 0.5f;
    return {p.x - hw, p.y - hh, p.x + hw, p.y + hh};
}

bool IsRaycastTarget(const GameObject& obj) {
    for (const auto& c : obj.components()) {
        if (!c->enabled) continue;
        // A Button blocks the pointer even when it is not interactable, so a press on a disabled
        // button does not fall through to what is beneath it.
        if (ComponentCast<Button>(c.get())) return true;
        if (auto* g = ComponentCast<Graphic>(c.get()); g && g->raycastTarget) return true;
    }
    return false;
}

// Depth-first in draw order; the last hit is the topmost.
void HitWalk(const GameObject& obj, Vector2 p, const GameObject*& top) {
    if (!obj.activeSelf() || obj.IsDestroyed()) return;
    if (IsRaycastTarget(obj) && obj.size.x > 0 && obj.size.y > 0 && WorldRect(obj).Contains(p)) top = &obj;
    const bool clips = obj.GetComponent<RectMask>() != nullptr;
    // The mask's own object was tested above; this only stops a point outside its rect from
    // reaching children that are clipped there.
    if (clips && !WorldRect(obj).Contains(p)) return;
    for (const auto& child : obj.children()) HitWalk(*child, p, top);
}

const GameObject* TopAt(Vector2 p) {
    const GameObject* top = nullptr;
    for (const auto& root : Engine::Instance().Roots()) HitWalk(*root, p, top);
    return top;
}

// Dereference this only after IsAlive(g_heldObject), since the button can be destroyed while it is
// held.
Button* g_held = nullptr;
ObjectRef g_heldObject;  // a reused address cannot pass for the pressed button

void CollectButtons(GameObject& obj, const std::string& name, std::vector<Button*>& out) {
    if (!obj.activeSelf() || obj.IsDestroyed()) return;
    if (obj.name() == name) {
        if (auto* b = obj.GetComponent<Button>()) out.push_back(b);
    }
    for (const auto& child : obj.children()) CollectButtons(*child, name, out);
}

}  // namespace

const std::vector<UIVertex>& Text::Mesh() {
    const GameObject* obj = gameObject();
    const Vector2 rect = obj ? obj->size : Vector2{};
    // The sizes start at -1, so a new Text with an ordinary font size does not match and gets
    // built on its first call.
    if (builtSize_ == fontSize && builtText_ == text && builtAlignment_ == alignment && builtRect_.x == rect.x &&
        builtRect_.y == rect.y && builtColor_ == color && builtEffects_ == meshEffects.size()) {
        return mesh_;
    }
    builtText_ = text;
    builtSize_ = fontSize;
    builtAlignment_ = alignment;
    builtRect_ = rect;
    builtColor_ = color;
    builtEffects_ = meshEffects.size();

    mesh_.clear();
    // Empty text still counts as one line and yields one quad.
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    const float lh = LineHeight(fontSize);
    const float block = lh * static_cast<float>(lines);
    float top;
    switch (alignment) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight:
            top = rect.y * 0.5f;
            break;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight:
            // Places the bottom of the last line on the rect's lower edge. With font size 28 a
            // line is 35 high, so two lines in a rect 100 high start at -50 + 70 = 20 and end at
            // -50.
            top = -rect.y * 0.5f + block;
            break;
        default:
            top = block * 0.5f;
    }
    const float hw = rect.x * 0.5f;
    const Color32 c{ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
    for (int i = 0; i < lines; ++i) {
        const float y0 = top - lh * static_cast<float>(i);
        const float y1 = y0 - lh;
        const float xs[4] = {-hw, hw, hw, -hw};
        const float ys[4] = {y0, y0, y1, y1};
        for (int k = 0; k < 4; ++k) {
            UIVertex v{};
            v.position[0] = xs[k];
            v.position[1] = ys[k];
            v.color = c;
            // Corners 1 and 2 are the right side and 2 and 3 the bottom, so v grows downward while
            // y grows upward.
            v.uv0[0] = (k == 1 || k == 2) ? 1.0f : 0.0f;
            v.uv0[1] = (k >= 2) ? 1.0f : 0.0f;
            mesh_.push_back(v);
        }
    }
    // Effects share one vertex list and run in order, so a later one sees what an earlier one
    // changed.
    for (IMeshModifier* effect : meshEffects) {
        if (effect) effect->ModifyMesh(mesh_);
    }
    return mesh_;
}

const Sprite* Button::CurrentSprite(const Sprite* imageSprite) const {
    // The disabled look wins over the held one.
    if (!interactable) return disabledSprite ? disabledSprite : imageSprite;
    if (held && pressedSprite) return pressedSprite;
    return normalSprite ? normalSprite : imageSprite;
}

bool Button::Click() {
    if (!interactable || !IsLive() || !onClick) return false;
    // Copy: the handler may destroy this button's screen.
    auto handler = onClick;
    handler();
    return true;
}

Button* UIInput::HitTest(Vector2 p) {
    const GameObject* top = TopAt(p);
    if (!top) return nullptr;
    Button* b = top->GetComponent<Button>();
    // A covering graphic without a button ends the search here; the button under it is not looked
    // for.
    if (!b || !b->interactable || !b->IsLive()) return nullptr;
    return b;
}

bool UIInput::IsReachable(const Button* button) {
    if (!button || !button->IsLive()) return false;
    const Vector3 p = button->gameObject()->position();
    // Only the centre point is tested, and interactable is not considered, which is why Press
    // checks it separately.
    return TopAt({p.x, p.y}) == button->gameObject();
}

bool UIInput::Press(Button* button) {
    if (!button || !button->interactable || !IsReachable(button)) return false;
    return button->Click();
}

Button* UIInput::FindButton(const std::string& objectName) {
    std::vector<Button*> found;
    for (const auto& root : Engine::Instance().Roots()) CollectButtons(*root, objectName, found);
    // Prefer the one the player can reach (topmost), else the last drawn.
    for (auto it = found.rbegin(); it != found.rend(); ++it) {
        if (IsReachable(*it)) return *it;
    }
    return found.empty() ? nullptr : found.back();
}

void UIInput::PointerDown(Vector2 p) {
    // A second press without a release would otherwise leave the earlier button with its pressed
    // look.
    PointerCancel();
    UIFocus::Reset();  // pointing hides the keyboard's ring
    if (Button* b = HitTest(p)) {
        g_held = b;
        g_heldObject = b->gameObject();
        b->held = true;
    }
}

void UIInput::PointerUp(Vector2 p) {
    Button* b = g_held;
    const ObjectRef obj = g_heldObject;
    // The shared state is cleared before the click, so a press started by the handler is not wiped
    // afterwards.
    g_held = nullptr;
    g_heldObject = ObjectRef();
    if (!b || !Engine::Instance().IsAlive(obj)) return;
    b->held = false;
    // Release inside the same button clicks it.
    if (HitTest(p) == b) b->Click();
}

void UIInput::PointerCancel() {
    if (g_held && Engine::Instance().IsAlive(g_heldObject)) g_held->held = false;
    g_held = nullptr;
    g_heldObject = ObjectRef();
}
