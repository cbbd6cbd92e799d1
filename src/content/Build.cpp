// Template builder helpers.
#include "content/Build.h"

#include <algorithm>

#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Templates.h"
#include "util/TextGradient.h"
#include "util/Wired.h"

namespace {

// Owns a text's gradient effect for as long as the text lives.
class GradientEffect : public Component {
public:
    // Held by value while the text's meshEffects stores its address, so this component must stay
    // put and unhook itself before it goes away.
    TextGradient gradient;
    Text* target = nullptr;

    void Attach(Text* text) {
        target = text;
        if (target) target->meshEffects.push_back(&gradient);
    }

protected:
    void OnDestroy() override {
        // Nothing to unhook when Attach was given null or the effect has already been removed.
        if (!target) return;
        auto& fx = target->meshEffects;
        // Takes out this gradient's address and leaves the text's other effects in their order; a
        // leftover entry would point into a destroyed component.
        fx.erase(std::remove(fx.begin(), fx.end(), &gradient), fx.end());
        target = nullptr;
    }
};

}  // namespace

namespace Build {

// A null text is ignored. The effect component goes on the text's own object, which ties the
// lifetime of the gradient to that of the text.
void AddGradient(Text* text, Color32 top, Color32 bottom) {
    if (!text) return;
    auto* effect = text->gameObject()->AddComponent<GradientEffect>();
    effect->gradient.topColor = top;
    effect->gradient.bottomColor = bottom;
    effect->Attach(text);
}

GameObject* Object(GameObject* parent, const std::string& name, Vector2 pos, Vector2 size) {
    GameObject* obj = Engine::Instance().CreateObject(name, parent);
    obj->localPosition = {pos.x, pos.y, 0};
    obj->size = size;
    return obj;
}

Image* MakeImage(GameObject* parent, const std::string& name, const std::string& sprite, Vector2 pos, Vector2 size,
                 Color color) {
    GameObject* obj = Object(parent, name, pos, size);
    auto* img = obj->AddComponent<Image>();
    // An empty name skips the lookup and leaves the sprite null, which is how plain coloured
    // rectangles such as MakeBlocker's are made.
    img->sprite = sprite.empty() ? nullptr : Sprite::Get(sprite);
    img->color = color;
    return img;
}

Text* MakeText(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos, Vector2 size,
               int fontSize, Color color, TextAnchor align) {
    GameObject* obj = Object(parent, name, pos, size);
    auto* t = obj->AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = align;
    return t;
}

Button* MakeButton(GameObject* parent, const std::string& name, const std::string& look, Vector2 pos, Vector2 size,
                   std::function<void()> onClick) {
    GameObject* obj = Object(parent, name, pos, size);
    auto* img = obj->AddComponent<Image>();
    img->sprite = Sprite::Get("btn_" + look);
    auto* b = obj->AddComponent<Button>();
    // The normal look reuses the sprite already on the image, so at rest the button shows the same
    // picture it was built with.
    b->normalSprite = img->sprite;
    b->pressedSprite = Sprite::Get("btn_" + look + "_pressed");
    b->disabledSprite = Sprite::Get("btn_" + look + "_disabled");
    b->onClick = std::move(onClick);
    return b;
}

Text* MakeLabel(Button* button, const std::string& text, int fontSize, Color color) {
    GameObject* obj = button->gameObject();
    // The label takes the button's full size at its centre, so the default middle alignment
    // centres the text. Its name derives from the button's: BTN_Rules gets BTN_Rules_Label.
    return MakeText(obj, obj->name() + "_Label", text, {0, 0}, obj->size, fontSize, color);
}

Text* ButtonLabel(Button* button, const std::string& text, int fontSize, Color color) {
    Text* t = MakeLabel(button, text, fontSize, color);
    // Half of the 6-unit lip: on a button 72 high the face runs from -30 to 36, and its middle is
    // at 3.
    t->gameObject()->localPosition.y = 3;
    t->bold = true;
    t->outlineWidth = 2;
    t->outlineColor = Rgb(60, 10, 30);
    return t;
}

Text* Caption(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos, Vector2 size,
              int fontSize, Color color, TextAnchor align) {
    Text* t = MakeText(parent, name, text, pos, size, fontSize, color, align);
    t->outlineWidth = 1.5f;
    t->outlineColor = Rgb(40, 0, 20);
    return t;
}

Image* MakeBlocker(GameObject* parent, const std::string& name, Color color) {
    // Placed at the parent's origin, so it covers the screen only under a parent centred as
    // AsScreen does it.
    Image* img = MakeImage(parent, name, "", {0, 0}, {kLogicalWidth, kLogicalHeight}, color);
    img->raycastTarget = true;
    return img;
}

void AsScreen(GameObject& root) {
    // Only a root without a parent is moved, to (320, 480); under a parent it keeps the position
    // it already has.
    if (!root.parent()) root.localPosition = {kLogicalWidth / 2, kLogicalHeight / 2, 0};
    root.size = {kLogicalWidth, kLogicalHeight};
}

namespace {
// Calls fn for every component of root's tree that lists wired references.
template <class Fn>
void EachWired(const GameObject& root, Fn&& fn) {
    for (const auto& c : root.components()) {
        // Components that do not derive from Wired give null here and are skipped. The walk visits
        // an object before its children and does not test whether it is active.
        if (const auto* w = dynamic_cast<const Wired*>(c.get())) fn(root, *w);
    }
    for (const auto& child : root.children()) EachWired(*child, fn);
}
}  // namespace

std::vector<std::string> Unwired(const GameObject& root) {
    std::vector<std::string> out;
    EachWired(root, [&](const GameObject& obj, const Wired& w) {
        w.ForEachWired([&](const char* name, const void* ref) {
            if (!ref) out.push_back(obj.name() + "." + name);
        });
    });
    return out;
}

// Counts components, not references: one that lists five fields adds 1, whether or not they are
// set.
int WiredComponents(const GameObject& root) {
    int n = 0;
    EachWired(root, [&](const GameObject&, const Wired&) { ++n; });
    return n;
}

void Register(const char* path, std::function<void(GameObject&)> builder) {
    // The check runs after the builder each time the template is built, and only logs, so an
    // incomplete tree is still handed on. The lambda keeps the path pointer, not a copy of its
    // text, so path must outlive the registration; a string literal does.
    Templates::Register(path, [path, builder = std::move(builder)](GameObject& root) {
        builder(root);
        for (const std::string& missing : Unwired(root)) {
            Log::Error(std::string("template \"") + path + "\": " + missing + " is not wired");
        }
    });
}

}  // namespace Build
