// Scene object: a name, an active flag, a parent and children, local position
// and scale, an optional UI rect size, and components. Objects are owned by
// their parent (roots by the Engine); Destroy() defers deletion to the end of
// the frame and takes the children with it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class GameObject {
public:
    explicit GameObject(std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // Unique for the run: never given to another object, whatever its address.
    uint64_t id() const { return id_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    void SetActive(bool active) {
        if (active_ == active) return;
        active_ = active;
        SceneVersion::Bump();
    }
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    bool IsDestroyed() const { return destroyed_; }

    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // Moves this object under newParent (nullptr: a scene root). With
    // worldPositionStays the world position is kept, otherwise the local one.
    void SetParent(GameObject* newParent, bool worldPositionStays = false);

    Vector3 localPosition{};
    Vector3 localScale{1, 1, 1};
    // Width and height of the object's UI rect, centred on its position.
    Vector2 size{};

    Vector3 position() const;  // world position
    void SetPosition(const Vector3& world);
    Vector3 lossyScale() const;

    // For an object that moves in FixedUpdate: it is drawn between its local
    // positions before and after the last fixed step, so it moves on every
    // displayed frame whatever the display's rate.
    void SetInterpolated(bool on);
    bool interpolated() const { return interpolated_; }
    // The object was just moved by offset with no visible change (a strip
    // wrapping round a symbol): its drawn motion carries on from where it
    // was instead of sweeping back across the jump.
    void Wrapped(const Vector3& offset);
    // The local position to draw, a fraction t (0..1) of a fixed step after
    // the last one.
    Vector3 DrawnLocalPosition(float t) const;

    // Creates a component; Awake runs now (or after the template builder
    // finishes when called inside Instantiate).
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (T* t = ComponentCast<T>(c.get())) return t;
        }
        return nullptr;
    }

    template <class T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (const auto& child : children_) {
            if (T* t = child->GetComponentInChildren<T>()) return t;
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // First descendant (depth first, this object included) with that name.
    GameObject* Find(const std::string& name);

private:
    friend class Engine;
    void Attach(std::unique_ptr<Component> component);

    static inline uint64_t nextId_ = 0;
    uint64_t id_ = ++nextId_;
    std::string name_;
    bool active_ = true;
    bool destroyed_ = false;
    bool interpolated_ = false;
    Vector3 previousLocal_{};  // before the last fixed step
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// A handle to a scene object: the object and its id. Engine::IsAlive(ObjectRef)
// tells a destroyed object from a later one made at the same address.
class ObjectRef {
public:
    ObjectRef() = default;
    // From a pointer to an object that exists now.
    ObjectRef(GameObject* object) : object_(object), id_(object ? object->id() : 0) {}

    // The object, to be used only while Engine::IsAlive(*this) holds.
    GameObject* get() const { return object_; }
    GameObject* operator->() const { return object_; }
    uint64_t id() const { return id_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    GameObject* object_ = nullptr;
    uint64_t id_ = 0;
};
