// The shared frame loop and the draw list of the scene and the ad overlays.
#include "backend/FrontEnd.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/KeyRouting.h"
#include "platform/Sprite.h"
#include "platform/UIFocus.h"

namespace {

// Runs one frame of the game and turns the live scene into a flat list of drawing steps.
// Loop::Frame hands the input events to the pointer router, the key table or the background state
// before it advances the engine, so the engine's frame already sees their effect. Draw then walks
// the object tree, each object before its children, and appends to a shared DrawList whose order
// is the paint order. The scene walker, the focus ring and the ad painter write to that same list,
// so each clip pushed must be popped before the next part begins.
HAlign HorizontalOf(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft:
            return HAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight:
            return HAlign::Right;
        default:
            return HAlign::Center;
    }
}

Color FromColor32(Color32 c) {
    return {static_cast<float>(c.r) / 255.0f, static_cast<float>(c.g) / 255.0f, static_cast<float>(c.b) / 255.0f,
            static_cast<float>(c.a) / 255.0f};
}

// Gives at least one entry: empty text yields one empty line, and "a\n" yields "a" and "". Empty
// lines are kept because TextOf uses a line's index to find its quad in the mesh.
std::vector<std::string> SplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (;;) {
        const size_t nl = text.find('\n', start);
        if (nl == std::string::npos) {
            lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
}

// The defaults suit commands that need less: PopClip passes neither rect nor colour.
DrawCommand Command(DrawCommand::Kind kind, const LogicalRect& rect = {}, Color color = {1, 1, 1, 1}) {
    DrawCommand cmd;
    cmd.kind = kind;
    cmd.rect = rect;
    cmd.color = color;
    return cmd;
}

// shift: how far the object is drawn from where it is, for objects drawn
// between two fixed steps (and everything under them).
LogicalRect WorldRect(const GameObject& obj, Vector2 shift) {
    const Vector3 p = obj.position();
    const Vector3 s = obj.lossyScale();
    // The position is the centre of the rect. The scale loses its sign so that a mirrored object
    // (scale -1, size 100) still gets a width of 100; a negative width would make ImageOf drop it.
    return LogicalRect::Centred({p.x + shift.x, p.y + shift.y},
                                {obj.size.x * std::fabs(s.x), obj.size.y * std::fabs(s.y)});
}

class SceneWalker {
public:
    SceneWalker(DrawList& out, float stepFraction) : out_(out), stepFraction_(stepFraction) {}

    // The shift is passed by value, so what an object adds reaches its own subtree but not its
    // siblings.
    void Object(GameObject& obj, Vector2 shift) {
        // Returning here hides the whole subtree, not just this object.
        if (!obj.activeSelf() || obj.IsDestroyed()) return;
        if (obj.interpolated()) shift = Shifted(obj, shift);
        const RectMask* mask = nullptr;
        for (const auto& c : obj.components()) {
            if (!c->enabled) continue;
            if (auto* image = ComponentCast<Image>(c.get())) {
                ImageOf(obj, *image, shift);
            } else if (auto* text = ComponentCast<Text>(c.get())) {
                TextOf(obj, *text, shift);
            } else if (auto* m = ComponentCast<RectMask>(c.get())) {
                // The mask is only noted here and pushed after the loop, so the object's own image
                // and text are not cut by it; only its children are.
                mask = m;
            }
        }
        if (obj.children().empty()) return;
        if (mask) {
            out_.commands.push_back(Command(DrawCommand::Kind::PushClip, WorldRect(obj, shift)));
        }
        for (const auto& child : obj.children()) Object(*child, shift);
        // Pairs with the push above. The early return for childless objects comes before both, so
        // the clips stay balanced.
        if (mask) out_.commands.push_back(Command(DrawCommand::Kind::PopClip));
    }

private:
    // The parent's shift plus this object's own, scaled as its parent scales it.
    Vector2 Shifted(const GameObject& obj, Vector2 shift) const {
        // Only the difference between the drawn and the real local position is added, since
        // WorldRect adds the shift to the real world position. With a drawn x of 12, a local x of
        // 10, a parent scale of 2 and an incoming shift of 1, the result is 1 + 2 * 2 = 5.
        const Vector3 drawn = obj.DrawnLocalPosition(stepFraction_);
        const Vector3 s = obj.parent() ? obj.parent()->lossyScale() : Vector3{1, 1, 1};
        return {shift.x + (drawn.x - obj.localPosition.x) * s.x, shift.y + (drawn.y - obj.localPosition.y) * s.y};
    }

    void ImageOf(GameObject& obj, Image& image, Vector2 shift) {
        DrawCommand cmd;
        cmd.rect = WorldRect(obj, shift);
        cmd.color = image.color;
        if (cmd.color.a <= 0 || cmd.rect.Width() <= 0 || cmd.rect.Height() <= 0) return;
        const Button* button = obj.GetComponent<Button>();
        // A button may swap the sprite for its current state. With no sprite at all the command
        // keeps its default kind, Rect, and becomes a plain fill in the image's colour.
        const Sprite* sprite = button ? button->CurrentSprite(image.sprite) : image.sprite;
        if (sprite) {
            cmd.kind = DrawCommand::Kind::Sprite;
            cmd.name = sprite->name();
            cmd.sprite = sprite;
        }
        out_.commands.push_back(std::move(cmd));
    }

    void TextOf(GameObject& obj, Text& text, Vector2 shift) {
        if (text.text.empty()) return;
        const std::vector<UIVertex>& mesh = text.Mesh();
        const Vector3 at = obj.position();
        const Vector2 pos{at.x + shift.x, at.y + shift.y};
        const Vector3 scale = obj.lossyScale();
        const float ax = std::fabs(scale.x), ay = std::fabs(scale.y);
        if (ax <= 0 || ay <= 0) return;
        const std::vector<std::string> lines = SplitLines(text.text);
        for (size_t i = 0; i < lines.size() && 4 * i + 3 < mesh.size(); ++i) {
            if (lines[i].empty()) continue;
            DrawCommand cmd;
            cmd.kind = DrawCommand::Kind::Text;
            cmd.name = lines[i];
            for (size_t k = 0; k < 4; ++k) {
                const UIVertex& v = mesh[4 * i + k];
                // The signed scale is used here, so mirrored text keeps a mirrored quad, while the
                // font size and outline below take the absolute height scale.
                cmd.quad[k] = {pos.x + v.position[0] * scale.x, pos.y + v.position[1] * scale.y};
                cmd.corners[k] = FromColor32(v.color);
            }
            cmd.align = HorizontalOf(text.alignment);
            cmd.fontSize = static_cast<float>(text.fontSize) * ay;
            cmd.bold = text.bold;
            cmd.outlineWidth = text.outlineWidth > 0 ? text.outlineWidth * ay : 0;
            cmd.outlineColor = text.outlineColor;
            // The outline fades along with the text: an outline alpha of 0.5 on text of alpha 0.5
            // gives 0.25.
            cmd.outlineColor.a *= text.color.a;
            out_.commands.push_back(std::move(cmd));
        }
    }

    DrawList& out_;
    float stepFraction_;
};

// Lets the ad overlay code paint through its own interface while its output lands behind the
// scene's commands in the same list.
class ListPainter : public OverlayPainter {
public:
    explicit ListPainter(DrawList& out) : out_(out) {}
    void FillRect(const LogicalRect& r, Color c) override {
        if (c.a <= 0 || r.Width() <= 0 || r.Height() <= 0) return;
        out_.commands.push_back(Command(DrawCommand::Kind::Rect, r, c));
    }
    void DrawLabel(const std::string& text, Vector2 centre, int fontSize, Color c, bool bold) override {
        DrawCommand cmd;
        cmd.kind = DrawCommand::Kind::Label;
        // A label has no box of its own; the empty rect only carries the centre point.
        cmd.rect = LogicalRect::Centred(centre, {0, 0});
        cmd.color = c;
        cmd.name = text;
        cmd.fontSize = static_cast<float>(fontSize);
        cmd.bold = bold;
        out_.commands.push_back(std::move(cmd));
    }

private:
    DrawList& out_;
};

}  // namespace

namespace FrontEnd {

void Loop::Apply(const FrontEndEvent& e) {
    switch (e.type) {
        case FrontEndEvent::Type::PointerDown:
            pointer_.Down(e.position);
            break;
        case FrontEndEvent::Type::PointerUp:
            pointer_.Up(e.position);
            break;
        case FrontEndEvent::Type::PointerCancel:
            pointer_.Cancel();
            break;
        case FrontEndEvent::Type::Key:
            KeyRouting::Handle(e.key);
            break;
        case FrontEndEvent::Type::Background:
            background_ = true;
            // A press still held when the app leaves the screen is dropped, so it cannot finish as
            // a click later.
            pointer_.Cancel();
            AdSdkHost::SetAppForeground(false);
            break;
        case FrontEndEvent::Type::Foreground:
            background_ = false;
            AdSdkHost::SetAppForeground(true);
            break;
    }
}

void Loop::Frame(const std::vector<FrontEndEvent>& events, double realDt) {
    for (const FrontEndEvent& e : events) Apply(e);
    // The finite check must come first, because clamp passes NaN straight through. With the
    // default limit, 2.5 s becomes 0.1, and a clock that steps back gives 0. Being in the
    // background does not stop the engine here; a caller that wants that asks InBackground().
    const double dt = std::isfinite(realDt) ? std::clamp(realDt, 0.0, maxFrameSeconds_) : 0.0;
    Engine::Instance().Frame(static_cast<float>(dt));
}

void Draw(DrawList& out) {
    out.Clear();
    // This clip keeps the scene and the focus ring inside the logical screen. It is popped before
    // the overlays are painted, so they are not bound by it.
    out.commands.push_back(Command(DrawCommand::Kind::PushClip, {0, 0, kLogicalWidth, kLogicalHeight}));
    SceneWalker walker(out, Engine::Instance().StepFraction());
    const auto& roots = Engine::Instance().Roots();
    for (size_t i = 0; i < roots.size(); ++i) walker.Object(*roots[i], {0, 0});
    AddFocusRing(out);
    out.commands.push_back(Command(DrawCommand::Kind::PopClip));
    ListPainter painter(out);
    AdOverlayView::Paint(painter);
}

void AddFocusRing(DrawList& out) {
    const Button* focused = UIFocus::Current();
    if (!focused) return;
    const LogicalRect r = WorldRect(*focused->gameObject(), {0, 0});  // buttons move on no fixed step
    // The outer ring covers 8 to 5 units beyond the button and the inner one 5 to 1, so the bands
    // touch without overlapping and leave a gap of 1 unit. Changing a growth or a width means
    // changing its neighbour too.
    auto grown = [&r](float by) { return LogicalRect{r.x0 - by, r.y0 - by, r.x1 + by, r.y1 + by}; };
    DrawCommand outer = Command(DrawCommand::Kind::Ring, grown(8), {0.08f, 0.02f, 0.12f, 1});
    outer.outlineWidth = 3;
    DrawCommand inner = Command(DrawCommand::Kind::Ring, grown(5), {1, 1, 1, 1});
    inner.outlineWidth = 4;
    out.commands.push_back(std::move(outer));
    out.commands.push_back(std::move(inner));
}

std::array<LogicalRect, 4> RingSides(const DrawCommand& ring) {
    const LogicalRect& r = ring.rect;
    const float w = ring.outlineWidth;
    // Top and bottom take the full width and the sides stop short of them, so no corner is painted
    // twice, which would show with a translucent colour. For a 10 x 10 rect and a width of 2, the
    // left side runs from y 2 to y 8.
    return {LogicalRect{r.x0, r.y1 - w, r.x1, r.y1}, LogicalRect{r.x0, r.y0, r.x1, r.y0 + w},
            LogicalRect{r.x0, r.y0 + w, r.x0 + w, r.y1 - w}, LogicalRect{r.x1 - w, r.y0 + w, r.x1, r.y1 - w}};
}

OverlaySnapshot Overlays() {
    return {AdSdkHost::Overlay(), AdSdkHost::BannerShown()};
}

}  // namespace FrontEnd
