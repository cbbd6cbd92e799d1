// Base of every behaviour attached to a GameObject. The engine calls:
//   Awake       once, when the component is created (after a template's builder
//               has wired the whole tree, for components made by Instantiate);
//   Start       once, before the component's first FixedUpdate or Update;
//   FixedUpdate on each fixed step (0.02 s) while active;
//   Update      once per frame while active;
//   OnDestroy   once, when its object is destroyed at the end of the frame.
// A component on an object marked for destruction gets no further callbacks.
#pragma once

class GameObject;

class Component {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return gameObject_; }
    // Active in the hierarchy, enabled and not being destroyed.
    bool IsLive() const;

    bool enabled = true;

protected:
    Component() = default;

    virtual void Awake() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
    bool started_ = false;
};
