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

#include <cstdint>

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

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    // Active in the hierarchy, enabled and not being destroyed.
    bool IsLive() const;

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
    bool awoken_ = false;
    bool started_ = false;
    bool noFixedUpdate_ = false;  // the base FixedUpdate ran: nothing to call
    bool noUpdate_ = false;       // the base Update ran: nothing to call
};
