// The seam between the game and its front ends. A front end turns its
// window's input into events in logical units (the 640 x 960 screen, origin
// bottom-left, y up), calls FrontEnd::Frame once per displayed frame with the
// real time that passed, and draws the draw list that FrontEnd::Draw makes:
// the scene in tree order, then the ad overlays. Nothing here knows a window,
// a canvas or a sound device.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "backend/AdOverlayView.h"
#include "backend/LogicalRect.h"
#include "platform/Math.h"
#include "platform/Sprite.h"
#include "platform/UI.h"
#include "platform/adsdk/AdSdkHost.h"

struct FrontEndEvent {
    enum class Type { PointerDown, PointerUp, PointerCancel, Key, Background, Foreground };
    Type type = Type::PointerDown;
    Vector2 position{};  // pointer events
    std::string key;     // a name of the shortcut table ("Space", "Escape", ...)
};

enum class HAlign { Left, Center, Right };

// One drawing step, in logical units. Colours are 0..1.
struct DrawCommand {
    enum class Kind {
        Rect,      // rect filled with color
        Sprite,    // the sprite called name stretched over rect, tinted by color
        Text,      // one line: text laid out in quad (see below)
        Label,     // one line centred on the centre of rect
        PushClip,  // later commands are clipped to rect (and every clip pushed before)
        PopClip,
        Ring,  // the border of rect, outlineWidth thick, in color (the focus ring)
    };
    Kind kind = Kind::Rect;
    LogicalRect rect;
    Color color{1, 1, 1, 1};
    std::string name;                // sprite name or the line of text
    const Sprite* sprite = nullptr;  // Sprite: the sprite itself, for front ends that cache by it
    // Text: corners top-left, top-right, bottom-right, bottom-left in world
    // logical units, with their colours (a gradient when they differ). A quad
    // without width (or height) means: lay the line out around that point,
    // aligned by align.
    Vector2 quad[4]{};
    Color corners[4]{};
    HAlign align = HAlign::Center;
    float fontSize = 0;  // logical units
    bool bold = false;
    float outlineWidth = 0;  // logical units; 0: no outline
    Color outlineColor{};
};

struct DrawList {
    std::vector<DrawCommand> commands;
    void Clear() { commands.clear(); }
};

// What a front end shows over the game, as plain values.
struct OverlaySnapshot {
    AdOverlay overlay;
    AdBanner banner;
};

namespace FrontEnd {

// A long stall (a debugger, a tab in the background) must not fast-forward the game.
constexpr double kMaxFrameSeconds = 0.1;

class Loop {
public:
    // Drivers on a game clock of their own (the harness, the soak) choose
    // their own longest frame; a window keeps the default.
    explicit Loop(double maxFrameSeconds = kMaxFrameSeconds) : maxFrameSeconds_(maxFrameSeconds) {}

    // Applies the events in order, then runs one Engine::Frame of realDt
    // (clamped to 0 .. the longest frame).
    void Frame(const std::vector<FrontEndEvent>& events, double realDt);
    bool InBackground() const { return background_; }

private:
    void Apply(const FrontEndEvent& e);
    double maxFrameSeconds_;
    PointerRouter pointer_;
    bool background_ = false;
};

// The scene (active objects in tree order, RectMask clips included, objects
// that move on the fixed step drawn between their last two positions), the
// keyboard focus ring, then the banner strip and the full-screen ad.
void Draw(DrawList& out);
// The keyboard focus ring round the focused button (platform/UIFocus), if
// one is focused: a dark band outside a bright one, so it shows on any art.
void AddFocusRing(DrawList& out);
// A Ring command's four sides as filled rects: top, bottom, left, right.
std::array<LogicalRect, 4> RingSides(const DrawCommand& ring);
OverlaySnapshot Overlays();

}  // namespace FrontEnd
