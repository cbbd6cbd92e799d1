// Base of every behaviour attached to a GameObject. The engine calls:
//   Awake       once, when the component is created (after a template's builder
//               has wired the whole tree, for components made by Instantiate);
//   Start       once, before the component's first FixedUpdate or Update;
//   FixedUpdate on each fixed step (0.02 s) while active;
//   Update      once per frame while active;
//   OnDestroy   once, when its object is destroyed at the end of the frame.
// A component on an object marked for destruction gets no further callbacks.
// The base FixedUpdate and Update record that the component has none, so the
// engine stops calling them: an override must not call them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

class GameObject;

// Counts changes of the scene's shape: objects made, moved, shown, hidden or
// destroyed, components added, enabled or disabled. The engine keeps its
// per-pass lists of components until it moves.
struct SceneVersion {
    static inline uint64_t value = 0;
    static void Bump() { ++value; }
};

// A component's enabled flag: reads and assigns as a bool, and moves the
// scene version when it changes.
class EnabledFlag {
public:
    EnabledFlag& operator=(bool v) {
        if (v != value_) {
            value_ = v;
            SceneVersion::Bump();
        }
        return *this;
    }
    operator bool() const { return value_; }

private:
    bool value_ = true;
};

// A dense number (from 1) for each class of component, given when a
// component is attached: ComponentCast remembers per class what a type check
// answered.
struct ComponentClass {
    static uint32_t Number(const std::type_info& type);
};

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    // Active in the hierarchy, enabled and not being destroyed.
    bool IsLive() const;
    // Its class's ComponentClass::Number (0 until attached).
    uint32_t classNumber() const { return class_; }

    EnabledFlag enabled;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void FixedUpdate();
    virtual void Update();
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    uint32_t class_ = 0;  // ComponentClass::Number of its own class; 0 until attached
    bool awoken_ = false;
    bool started_ = false;
    bool noFixedUpdate_ = false;  // the base FixedUpdate ran: nothing to call
    bool noUpdate_ = false;       // the base Update ran: nothing to call
};

// dynamic_cast<T*>(c), asked once per class of component and thread: a cast
// walks the class tree and compares type names, and game code looks
// components up in every frame. Where the T sits inside a component depends
// only on the component's class, so that offset is kept.
template <class T>
T* ComponentCast(Component* c) {
    constexpr std::ptrdiff_t kUnknown = PTRDIFF_MAX, kNotT = PTRDIFF_MIN;
    if (!c) return nullptr;
    const uint32_t number = c->classNumber();
    if (number == 0) return dynamic_cast<T*>(c);  // not attached yet
    thread_local std::vector<std::ptrdiff_t> offsets;
    if (number >= offsets.size()) offsets.resize(number + 1, kUnknown);
    std::ptrdiff_t& offset = offsets[number];
    if (offset == kUnknown) {
        T* t = dynamic_cast<T*>(c);
        offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotT;
    }
    return offset == kNotT ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}
