// Small helpers for template builders: make a UI object with an image, a text
// or a button in one call. Positions are local to the parent, y up; sizes in
// logical units (the screen is 640 x 960).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"
#include "platform/UI.h"
#include "platform/UIVertex.h"

namespace Build {

GameObject* Object(GameObject* parent, const std::string& name, Vector2 pos = {}, Vector2 size = {});

// An image with the sprite assets/<sprite>.svg ("" for none).
Image* MakeImage(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 pos, Vector2 size,
                 Color color = Color::White());

Text* MakeText(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos, Vector2 size,
               int fontSize, Color color = Color::White(), TextAnchor align = TextAnchor::MiddleCenter);

// A button with an image of sprite "btn_<look>" and its "_pressed" and
// "_disabled" looks, bound to onClick.
Button* MakeButton(GameObject* parent, const std::string& name, const std::string& look, Vector2 pos, Vector2 size,
                   std::function<void()> onClick);

// A label drawn over a button (child of the button's object).
Text* MakeLabel(Button* button, const std::string& text, int fontSize, Color color = Color::White());

// The game's look for both: a bold, outlined label sitting slightly above
// the button's middle (the bottom 6 units are the lip), and a caption with a
// thin dark outline.
Text* ButtonLabel(Button* button, const std::string& text, int fontSize, Color color = Color::White());
Text* Caption(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos, Vector2 size,
              int fontSize, Color color, TextAnchor align = TextAnchor::MiddleCenter);

// A full-rect image that swallows pointer input to what lies beneath.
Image* MakeBlocker(GameObject* parent, const std::string& name, Color color = {0, 0, 0, 0.6f});

// Screen root: centred on the 640 x 960 logical screen, full size.
void AsScreen(GameObject& root);

// Registers a template whose tree is checked once built: each reference a
// component lists as wired (util/Wired.h) and the builder left unset is
// logged as an error line naming the template.
void Register(const char* path, std::function<void(GameObject&)> builder);
// The unset wired references in root's tree, each as "object.field".
std::vector<std::string> Unwired(const GameObject& root);
// How many components in root's tree list wired references.
int WiredComponents(const GameObject& root);

constexpr Color Rgb(int r, int g, int b, float a = 1) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f, a};
}

// The palette every screen shares.
constexpr Color kGold = Rgb(255, 214, 92);
constexpr Color kCream = Rgb(255, 244, 214);
constexpr Color kDim = Rgb(255, 244, 214, 0.75f);  // notes and captions that stay in the background

// A point given in the art's top-left, y-down coordinates (as assets/README.md
// lists them), as the local position of a child of a screen root.
constexpr Vector2 At(float x, float y) {
    return {x - kLogicalWidth / 2, kLogicalHeight / 2 - y};
}

// Puts a vertical gradient on a text; the effect lives as long as the text's object.
void AddGradient(Text* text, Color32 top, Color32 bottom);

}  // namespace Build
