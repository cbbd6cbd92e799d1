// UI model: graphics drawn in tree order in the 640 x 960 logical space
// (origin bottom-left, y up; a UI object's rect is its size centred on its
// world position). Text hands its mesh to mesh effects; Button carries the
// click handler a template builder binds.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/UIVertex.h"

class Sprite;

constexpr float kLogicalWidth = 640;
constexpr float kLogicalHeight = 960;

class Graphic : public Component {
public:
    Color color{};
    // Blocks pointer input to whatever lies beneath (buttons always do).
    bool raycastTarget = false;
};

class Image : public Graphic {
public:
    const Sprite* sprite = nullptr;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Graphic {
public:
    std::string text;
    int fontSize = 28;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    // Outline effect: drawn behind the glyphs when outlineWidth > 0.
    Color outlineColor{0, 0, 0, 1};
    float outlineWidth = 0;

    // Mesh effects see the vertex list each time the mesh is rebuilt.
    std::vector<IMeshModifier*> meshEffects;

    // One quad per line (top-left, top-right, bottom-right, bottom-left), in
    // local units relative to the object's position, with per-vertex colours.
    // Rebuilt when the text, size, alignment, rect or colour changed.
    const std::vector<UIVertex>& Mesh();

    static float LineHeight(int fontSize) { return static_cast<float>(fontSize) * 1.25f; }

private:
    std::vector<UIVertex> mesh_;
    std::string builtText_;
    int builtSize_ = -1;
    TextAnchor builtAlignment_ = TextAnchor::MiddleCenter;
    Vector2 builtRect_{-1, -1};
    Color builtColor_{};
    size_t builtEffects_ = 0;
};

class Button : public Component {
public:
    bool interactable = true;
    std::function<void()> onClick;
    // Looks of the Image on the same object; null keeps that Image's sprite.
    const Sprite* normalSprite = nullptr;
    const Sprite* pressedSprite = nullptr;
    const Sprite* disabledSprite = nullptr;

    // Held down by the pointer right now (pressed look).
    bool held = false;

    // Sprite the backend draws for this button's Image.
    const Sprite* CurrentSprite(const Sprite* imageSprite) const;

    // Runs the handler when the button is live and interactable.
    bool Click();
};

// Clips the drawing of its object's children to the object's rect.
class RectMask : public Component {};

// Pointer and shortcut routing, shared by every backend and the test harness.
class UIInput {
public:
    // Topmost raycast target under the point: the Button there when it is
    // live and interactable, otherwise nullptr (covered or disabled).
    static Button* HitTest(Vector2 logical);
    // The player could press it now: its centre is not covered by anything.
    static bool IsReachable(const Button* button);
    // Clicks the button if reachable and interactable (keyboard shortcuts,
    // scripted presses). Returns whether it clicked.
    static bool Press(Button* button);
    // First live button whose object has that name, topmost first.
    static Button* FindButton(const std::string& objectName);

    static void PointerDown(Vector2 logical);
    static void PointerUp(Vector2 logical);
    static void PointerCancel();
};
