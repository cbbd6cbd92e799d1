// Headless test harness: boots the engine with an in-memory store, a fake UTC
// clock, a seeded (or scripted) random source and a captured log, runs frames
// at a chosen dt and presses buttons by object name as a player could.
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "backend/FrontEnd.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"

struct LogLine {
    bool error = false;
    std::string text;
};

class Harness {
public:
    static constexpr float kDefaultDt = 1.0f / 60.0f;

    explicit Harness(uint64_t seed = 12345);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    MemoryPreferenceStore& store() { return *store_; }
    // Swaps in another store (e.g. one that survives a simulated relaunch).
    void UseStore(std::shared_ptr<MemoryPreferenceStore> store);
    std::shared_ptr<MemoryPreferenceStore> sharedStore() const { return store_; }

    void Frame(float dt = kDefaultDt);
    void Frames(int n, float dt = kDefaultDt);
    // Runs frames until pred() holds; after maxFrames it records a test
    // failure (with the log tail) and returns false.
    bool RunUntil(const std::function<bool()>& pred, int maxFrames = 10000, float dt = kDefaultDt);
    // Runs fixed steps' worth of frames: exactly n fixed steps at dt = 0.02.
    void FixedSteps(int n);

    // Clicks the named button if it is active, interactable and not covered.
    bool Press(const std::string& buttonName);
    GameObject* Find(const std::string& objectName) const;
    GameObject* Instantiate(const std::string& path, GameObject* parent = nullptr);

    const std::vector<LogLine>& Log() const;
    std::vector<std::string> InfoLines() const;
    std::vector<std::string> ErrorLines() const;
    // Lines of the form "old-->new", in order.
    std::vector<std::string> FlowLines() const;
    bool LogContains(const std::string& text) const;
    std::string LogTail(size_t n = 30) const;
    void ClearLog();

private:
    std::shared_ptr<MemoryPreferenceStore> store_;
    struct Capture;
    std::shared_ptr<Capture> capture_;
    // Tests step the game clock as they please: no longest frame.
    FrontEnd::Loop loop_{std::numeric_limits<double>::infinity()};
};

// Restores every static game holder to its initial values (tests only).
void ResetGameState();
