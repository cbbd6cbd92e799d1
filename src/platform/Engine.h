// The scene and its frame loop.
//
// Engine::Frame(dt), in order:
//   1. frame hooks (the ad SDK host advances its own clock; it runs even while
//      the game is paused);
//   2. if the game is paused (a full-screen ad covers it), nothing else;
//   3. game time += dt; Start on new components; the due fixed steps (0.02 s
//      each, counted as integer ticks, at most kMaxFixedStepsPerFrame per
//      frame; during them Time::time() reads the fixed-step time); Start on
//      components created by the fixed steps; Update in tree order;
//   4. deferred destructions (OnDestroy, then deletion, children included).
// Drawing is the backend's, after Frame returns. Before each fixed step the
// interpolated objects' local positions are kept, so that a front end can
// draw them between two steps at StepFraction().
//
// Each pass goes over a list of the components live when it began, in tree
// order (an object's components, then its children); whatever becomes live
// during a pass joins from the next one. The lists are kept until the scene
// version moves (SceneVersion) and hold, for the fixed steps and Update, only
// components that have those callbacks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/GameObject.h"

class Engine {
public:
    static constexpr double kFixedStep = 0.02;
    static constexpr int kMaxFixedStepsPerFrame = 8;

    static Engine& Instance();

    // Creates a scene object under parent (nullptr: a new root).
    GameObject* CreateObject(const std::string& name, GameObject* parent = nullptr);
    // Marks obj and its children for destruction at the end of the frame.
    // Null, unknown or already destroyed objects are ignored.
    void Destroy(GameObject* obj);
    // True while the object exists and is not marked for destruction. Only the
    // handle form is sure of the object: through a bare pointer, a later object
    // at a freed object's address passes for it.
    bool IsAlive(ObjectRef ref) const;
    bool IsAlive(const GameObject* obj) const;

    void Frame(float dt);

    const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }
    GameObject* Find(const std::string& name) const;

    // Game time in seconds since start (the fixed-step time during fixed steps).
    float time() const { return inFixedStep_ ? fixedTime_ : time_; }
    float deltaTime() const { return inFixedStep_ ? static_cast<float>(kFixedStep) : deltaTime_; }
    int64_t frameCount() const { return frameCount_; }
    int64_t fixedStepCount() const { return fixedTicks_; }
    // How far game time is past the last fixed step, in steps (0..1): where
    // interpolated objects are drawn between their last two positions.
    float StepFraction() const;

    using FrameHook = std::function<void(float realDt)>;
    void AddFrameHook(FrameHook hook) { frameHooks_.push_back(std::move(hook)); }
    // While the query answers true the game is paused (time and callbacks stop).
    void SetPauseQuery(std::function<bool()> query) { pauseQuery_ = std::move(query); }
    bool IsPaused() const { return pauseQuery_ && pauseQuery_(); }

    // Template instantiation defers Awake until the builder has wired the tree.
    void BeginBuild() { ++buildDepth_; }
    void EndBuild();

    // Destroys every object at once, drops the frame hooks and the pause query
    // and zeroes the clocks (tests, shutdown).
    void Reset();

private:
    friend class GameObject;
    Engine() = default;

    void OnComponentAttached(Component* c);
    void Register(GameObject* obj);
    void CollectLive(GameObject* obj);
    void RefreshLists();
    // True when c may get its callback now: the lists are current (so c is
    // live) or c is live.
    bool StillLive(const Component* c) const { return SceneVersion::value == listsVersion_ || c->IsLive(); }
    void RunStarts();
    void MarkDestroyed(GameObject* obj);
    void Unregister(GameObject* obj);
    void CallOnDestroy(GameObject* obj);
    void FlushDestroyed();
    void KeepPreviousPositions();

    // Before roots_, so that it outlives the objects that leave it as they go.
    std::vector<GameObject*> interpolated_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::unordered_map<const GameObject*, uint64_t> live_;  // address -> id
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingAwake_;
    // Live components in tree order as of listsVersion_: not yet started, with
    // a FixedUpdate, with an Update.
    std::vector<Component*> toStart_;
    std::vector<Component*> fixed_;
    std::vector<Component*> updates_;
    uint64_t listsVersion_ = ~uint64_t{0};
    std::vector<FrameHook> frameHooks_;
    std::function<bool()> pauseQuery_;
    int buildDepth_ = 0;

    double gameTime_ = 0;
    float time_ = 0;
    float deltaTime_ = 0;
    float fixedTime_ = 0;
    bool inFixedStep_ = false;
    int64_t frameCount_ = 0;
    int64_t fixedTicks_ = 0;
};

// Unity-style shorthands for game code.
struct Time {
    static float time() { return Engine::Instance().time(); }
    static float deltaTime() { return Engine::Instance().deltaTime(); }
};

namespace Object {
inline void Destroy(GameObject* obj) {
    Engine::Instance().Destroy(obj);
}
}  // namespace Object
