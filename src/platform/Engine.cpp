// Scene objects and the frame loop.
#include "platform/Engine.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <typeindex>

// --- GameObject -------------------------------------------------------------

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
// Keeps a tree of scene objects and drives their components through Awake, Start, FixedUpdate,
// Update and OnDestroy. Parents own their children and the engine owns the roots, while live_, the
// pass lists and interpolated_ hold bare pointers. Changes to the tree bump SceneVersion, and the
// pass lists are rebuilt when their recorded version no longer matches. Destruction has two
// stages: objects are marked at once but freed in FlushDestroyed, after the frame's passes. An
// interpolated object takes itself off the engine's list here, so that KeepPreviousPositions never
// follows a dangling pointer.
GameObject::~GameObject() {
    if (interpolated_) std::erase(Engine::Instance().interpolated_, this);
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->active_) return false;
    }
    return true;
}

// Reaching this base version shows that the component has no work here, so it is flagged and the
// bump makes the next lists leave it out. An override that calls the base version would therefore
// stop being called. Update works the same way.
void Component::FixedUpdate() {
    noFixedUpdate_ = true;
    SceneVersion::Bump();
}

void Component::Update() {
    noUpdate_ = true;
    SceneVersion::Bump();
}

bool Component::IsLive() const {
    return enabled && gameObject_ && !gameObject_->IsDestroyed() && gameObject_->activeInHierarchy();
}

// Scales and offsets only, with no rotation: a parent at x 10 with scale 2 and a local x of 3 give
// 10 + 3 * 2 = 16.
Vector3 GameObject::position() const {
    if (!parent_) return localPosition;
    const Vector3 p = parent_->position();
    const Vector3 s = parent_->lossyScale();
    return {p.x + localPosition.x * s.x, p.y + localPosition.y * s.y, p.z + localPosition.z * s.z};
}

Vector3 GameObject::lossyScale() const {
    Vector3 s = localScale;
    for (const GameObject* o = parent_; o; o = o->parent_) {
        s.x *= o->localScale.x;
        s.y *= o->localScale.y;
        s.z *= o->localScale.z;
    }
    return s;
}

// The inverse of position(): world x 16 under a parent at 10 with scale 2 stores (16 - 10) / 2 =
// 3. On an axis with zero scale the offset is stored undivided, which avoids a division by zero.
void GameObject::SetPosition(const Vector3& world) {
    if (!parent_) {
        localPosition = world;
        return;
    }
    const Vector3 p = parent_->position();
    const Vector3 s = parent_->lossyScale();
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    localPosition = {div(world.x - p.x, s.x), div(world.y - p.y, s.y), div(world.z - p.z, s.z)};
}

void GameObject::SetInterpolated(bool on) {
    if (interpolated_ == on) return;
    interpolated_ = on;
    // Starts both ends of the interpolation at the same point, so the object is not drawn sliding
    // in from an old position.
    previousLocal_ = localPosition;
    auto& list = Engine::Instance().interpolated_;
    if (on) {
        list.push_back(this);
    } else {
        std::erase(list, this);
    }
}

// Shifts the kept position along with a jump, so that drawing does not sweep across it. If x goes
// from 9 to 10 and wraps by -10 to 0, the kept 9 becomes -1, and halfway is drawn at -0.5 instead
// of 4.5.
void GameObject::Wrapped(const Vector3& offset) {
    previousLocal_ = {previousLocal_.x + offset.x, previousLocal_.y + offset.y, previousLocal_.z + offset.z};
}

Vector3 GameObject::DrawnLocalPosition(float t) const {
    if (!interpolated_) return localPosition;
    auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    return {lerp(previousLocal_.x, localPosition.x), lerp(previousLocal_.y, localPosition.y),
            lerp(previousLocal_.z, localPosition.z)};
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_) {
        if (p == this) return;  // would make a cycle
    }
    // Must be read before parent_ changes, since position() goes through the parent.
    const Vector3 world = position();
    Engine& engine = Engine::Instance();
    auto& from = parent_ ? parent_->children_ : engine.roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& c) { return c.get() == this; });
    if (it == from.end()) return;
    // Ownership is taken out before the slot is erased; otherwise the erase would delete this
    // object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    auto& to = newParent ? newParent->children_ : engine.roots_;
    to.push_back(std::move(self));
    SceneVersion::Bump();
    // Only the position is preserved; the world scale follows the new parent.
    if (worldPositionStays) SetPosition(world);
}

GameObject* GameObject::Find(const std::string& name) {
    if (name_ == name) return this;
    for (const auto& child : children_) {
        if (GameObject* found = child->Find(name)) return found;
    }
    return nullptr;
}

uint32_t ComponentClass::Number(const std::type_info& type) {
    // Components may be made on more than one thread.
    static std::mutex mutex;
    static std::unordered_map<std::type_index, uint32_t> numbers;
    std::lock_guard lock(mutex);
    // emplace leaves an existing entry alone, so a type keeps its first number. Numbers start at
    // 1, and the lock covers both the size and the insertion.
    return numbers.emplace(type, static_cast<uint32_t>(numbers.size() + 1)).first->second;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->gameObject_ = this;
    Component* raw = component.get();
    // typeid on the dereferenced object gives the derived class. Owner and class are set before
    // the engine is told, because Awake may run inside that call.
    component->class_ = ComponentClass::Number(typeid(*raw));
    components_.push_back(std::move(component));
    SceneVersion::Bump();
    Engine::Instance().OnComponentAttached(raw);
}

// --- Engine -----------------------------------------------------------------

Engine& Engine::Instance() {
    static Engine engine;
    return engine;
}

GameObject* Engine::CreateObject(const std::string& name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(name);
    GameObject* raw = obj.get();
    if (parent) {
        raw->parent_ = parent;
        parent->children_.push_back(std::move(obj));
    } else {
        roots_.push_back(std::move(obj));
    }
    // The id tells this object from a later one allocated at the same address.
    live_.emplace(raw, raw->id());
    SceneVersion::Bump();
    return raw;
}

bool Engine::IsAlive(ObjectRef ref) const {
    const auto it = live_.find(ref.get());
    // The order matters: the object is dereferenced only after its address and id are found in
    // live_.
    return it != live_.end() && it->second == ref.id() && !ref->destroyed_;
}

bool Engine::IsAlive(const GameObject* obj) const {
    return obj && live_.count(obj) != 0 && !obj->destroyed_;
}

void Engine::OnComponentAttached(Component* c) {
    if (buildDepth_ > 0) {
        pendingAwake_.push_back(c);
    } else {
        c->awoken_ = true;
        c->Awake();
    }
}

void Engine::EndBuild() {
    // Builds nest, and only the outermost end runs the deferred Awakes.
    if (--buildDepth_ > 0) return;
    // Awake may add components (they awake at once, buildDepth_ is 0 now).
    std::vector<Component*> awake;
    // Swapped out because an Awake may open and close a build of its own, which would change
    // pendingAwake_ during the loop.
    awake.swap(pendingAwake_);
    for (Component* c : awake) {
        if (!c->awoken_ && !c->gameObject_->destroyed_) {
            c->awoken_ = true;
            c->Awake();
        }
    }
}

void Engine::MarkDestroyed(GameObject* obj) {
    SceneVersion::Bump();
    obj->destroyed_ = true;
    for (const auto& child : obj->children_) MarkDestroyed(child.get());
}

void Engine::Destroy(GameObject* obj) {
    // A child of a destroyed parent is already marked, so it is not queued a second time.
    if (!IsAlive(obj)) return;
    MarkDestroyed(obj);
    pendingDestroy_.push_back(obj);
}

void Engine::CollectLive(GameObject* obj) {
    // An inactive or destroyed object hides its whole subtree, so the children need no check of
    // their ancestors.
    if (!obj->active_ || obj->destroyed_) return;
    for (const auto& c : obj->components_) {
        if (!c->enabled) continue;
        if (!c->started_) toStart_.push_back(c.get());
        if (!c->noFixedUpdate_) fixed_.push_back(c.get());
        if (!c->noUpdate_) updates_.push_back(c.get());
    }
    for (const auto& child : obj->children_) CollectLive(child.get());
}

void Engine::RefreshLists() {
    if (listsVersion_ == SceneVersion::value) return;
    toStart_.clear();
    fixed_.clear();
    updates_.clear();
    for (const auto& root : roots_) CollectLive(root.get());
    listsVersion_ = SceneVersion::value;
}

void Engine::RunStarts() {
    RefreshLists();
    // Index loop: Start may create objects, which do not join this pass.
    bool waiting = false;
    for (size_t i = 0; i < toStart_.size(); ++i) {
        Component* c = toStart_[i];
        // A component whose Awake is still deferred by an open build is passed over and stays on
        // the list for a later pass.
        if (!c->started_ && c->awoken_ && StillLive(c)) {
            c->started_ = true;
            c->Start();
        }
        waiting |= !c->started_;
    }
    // Started components leave the list; it stays current otherwise.
    if (waiting) {
        std::erase_if(toStart_, [](const Component* c) { return c->started_; });
    } else {
        toStart_.clear();
    }
}

void Engine::Frame(float dt) {
    if (dt < 0) dt = 0;
    for (auto& hook : frameHooks_) hook(dt);
    if (IsPaused()) return;

    ++frameCount_;
    // Time is summed in double and copied to float afterwards, so that rounding does not build up
    // over a long run.
    gameTime_ += dt;
    time_ = static_cast<float>(gameTime_);
    deltaTime_ = dt;

    RunStarts();

    // Fixed steps as integer ticks. Frame times arrive as floats, so 50 frames
    // of 0.02f sum to just under one second; a tolerance of 1/1000 tick (20 us)
    // absorbs that rounding without ever running a step noticeably early.
    const int64_t dueTicks = static_cast<int64_t>(std::floor(gameTime_ / kFixedStep + 1e-3));
    int64_t steps = dueTicks - fixedTicks_;
    if (steps > kMaxFixedStepsPerFrame) {
        // A 0.5 s frame from zero has 25 steps due: 17 are counted without running and 8 run. The
        // counter still ends at 25, so no backlog carries into the next frame.
        fixedTicks_ += steps - kMaxFixedStepsPerFrame;  // drop what a slow frame cannot catch up
        steps = kMaxFixedStepsPerFrame;
    }
    bool ranFixed = false;
    for (int64_t s = 0; s < steps; ++s) {
        // Has to come before the callbacks move anything, or both ends of the interpolation would
        // be equal.
        KeepPreviousPositions();
        ++fixedTicks_;
        fixedTime_ = static_cast<float>(static_cast<double>(fixedTicks_) * kFixedStep);
        inFixedStep_ = true;
        RefreshLists();
        const std::vector<Component*>& fixed = fixed_;
        const size_t count = fixed.size();
        for (size_t i = 0; i < count; ++i) {
            Component* c = fixed[i];
            // Components created by an earlier step of this frame can be in the list already, but
            // wait for the RunStarts after the loop. StillLive rechecks each one because an
            // earlier callback may have destroyed or deactivated it.
            if (c->started_ && StillLive(c)) c->FixedUpdate();
        }
        inFixedStep_ = false;
        ranFixed = true;
    }
    if (ranFixed) RunStarts();

    RefreshLists();
    const std::vector<Component*>& updates = updates_;
    const size_t count = updates.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = updates[i];
        if (c->started_ && StillLive(c)) c->Update();
    }

    // Freed only now, because the passes above walk bare pointers. A paused frame returns before
    // this point, so its destructions wait.
    FlushDestroyed();
}

void Engine::KeepPreviousPositions() {
    for (GameObject* obj : interpolated_) obj->previousLocal_ = obj->localPosition;
}

float Engine::StepFraction() const {
    // At game time 0.05 with 2 steps done this is 2.5 - 2 = 0.5. The tick tolerance can run a step
    // slightly early, which makes it negative, hence the clamp.
    const double past = gameTime_ / kFixedStep - static_cast<double>(fixedTicks_);
    return static_cast<float>(std::clamp(past, 0.0, 1.0));
}

// Children come before their parent's own components. Components that never awoke get no
// OnDestroy.
void Engine::CallOnDestroy(GameObject* obj) {
    for (const auto& child : obj->children_) CallOnDestroy(child.get());
    for (const auto& c : obj->components_) {
        if (c->awoken_) {
            c->awoken_ = false;  // once, even when a parent and its child were both destroyed
            c->OnDestroy();
        }
    }
}

void Engine::Unregister(GameObject* obj) {
    live_.erase(obj);
    for (const auto& child : obj->children_) Unregister(child.get());
}

void Engine::FlushDestroyed() {
    // OnDestroy may destroy more objects; loop until nothing is pending.
    while (!pendingDestroy_.empty()) {
        std::vector<GameObject*> batch;
        batch.swap(pendingDestroy_);
        // A full pass of its own, so that callbacks can still reach the other objects of the batch
        // before any is freed.
        for (GameObject* obj : batch) CallOnDestroy(obj);
        for (GameObject* obj : batch) {
            if (!live_.count(obj)) continue;  // already gone with a destroyed parent
            // The whole subtree leaves live_ first, since erasing the owning pointer below deletes
            // the children too.
            Unregister(obj);
            SceneVersion::Bump();
            auto& from = obj->parent_ ? obj->parent_->children_ : roots_;
            auto it = std::find_if(from.begin(), from.end(), [obj](const auto& c) { return c.get() == obj; });
            if (it != from.end()) from.erase(it);
        }
    }
}

void Engine::Reset() {
    for (const auto& root : roots_) {
        if (!root->destroyed_) {
            MarkDestroyed(root.get());
            pendingDestroy_.push_back(root.get());
        }
    }
    // Runs while the hooks, pause query and clocks are still in place, so OnDestroy sees them
    // unchanged.
    FlushDestroyed();
    roots_.clear();
    live_.clear();
    SceneVersion::Bump();
    toStart_.clear();
    fixed_.clear();
    updates_.clear();
    frameHooks_.clear();
    pauseQuery_ = nullptr;
    pendingAwake_.clear();
    buildDepth_ = 0;
    gameTime_ = 0;
    time_ = 0;
    deltaTime_ = 0;
    fixedTime_ = 0;
    inFixedStep_ = false;
    frameCount_ = 0;
    fixedTicks_ = 0;
}

GameObject* Engine::Find(const std::string& name) const {
    for (const auto& root : roots_) {
        if (root->destroyed_) continue;
        if (GameObject* found = root->Find(name)) return found;
    }
    return nullptr;
}
