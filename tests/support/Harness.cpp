// Headless test harness.
#include "support/Harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>

#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Templates.h"
#include "platform/UI.h"

// Puts the process-wide services the game relies on into a repeatable state while a Harness lives.
// The constructor resets the game, then installs a memory store, a fixed clock, a seeded random
// source and a log sink that appends to a shared Capture. The log queries read that Capture, and
// Frames, RunUntil and FixedSteps all advance the game through Frame. Because the services are
// global, two harnesses alive at once would replace each other's store, clock and sink.
struct Harness::Capture {
    mutable std::mutex mutex;
    std::vector<LogLine> lines;
};

namespace {
// A fixed, arbitrary instant so clock-dependent tests are repeatable.
constexpr int64_t kFakeEpochSeconds = 1798000000;
}  // namespace

Harness::Harness(uint64_t seed)
    : store_(std::make_shared<MemoryPreferenceStore>()), capture_(std::make_shared<Capture>()) {
    ResetGameState();
    PlayerPrefs::Use(store_);
    Clock::SetFake(Clock::TimePoint(std::chrono::seconds(kFakeEpochSeconds)));
    // A script left by an earlier test would otherwise still feed draws, and the seed alone would
    // not decide them.
    Random::ClearScript();
    Random::Seed(seed);
    Device::SetOpenURLHandler([](const std::string&) {});
    AudioSystem::ClearPlayLog();
    // The sink outlives this scope inside Log, so it holds only a weak pointer: it does not keep
    // the capture alive, and lines that arrive after the capture is gone are dropped.
    std::weak_ptr<Capture> weak = capture_;
    Log::SetSink([weak](LogLevel level, std::string_view line) {
        if (auto c = weak.lock()) {
            std::lock_guard lock(c->mutex);
            c->lines.push_back({level == LogLevel::Error, std::string(line)});
        }
    });
}

Harness::~Harness() {
    // Runs first, while the harness's store, clock and sink are still installed; the members
    // themselves are destroyed only after this body.
    ResetGameState();
    Log::SetSink(nullptr);
    Clock::UseSystem();
    Random::ClearScript();
    PlayerPrefs::Use(nullptr);
}

// A reference taken from store() before the swap still names the old store, so fetch it again
// afterwards.
void Harness::UseStore(std::shared_ptr<MemoryPreferenceStore> store) {
    store_ = std::move(store);
    PlayerPrefs::Use(store_);
}

void Harness::Frame(float dt) {
    loop_.Frame({}, dt);
}

void Harness::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) Frame(dt);
}

// The condition is tested before each frame and once more after the last. One that already holds
// runs no frame, and maxFrames = 0 tests it just once.
bool Harness::RunUntil(const std::function<bool()>& pred, int maxFrames, float dt) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        Frame(dt);
    }
    if (pred()) return true;
    ADD_FAILURE() << "condition not reached within " << maxFrames << " frames; log tail:\n" << LogTail();
    return false;
}

void Harness::FixedSteps(int n) {
    Frames(n, static_cast<float>(Engine::kFixedStep));
}

bool Harness::Press(const std::string& buttonName) {
    Button* b = UIInput::FindButton(buttonName);
    return b && UIInput::Press(b);
}

GameObject* Harness::Find(const std::string& objectName) const {
    return Engine::Instance().Find(objectName);
}

GameObject* Harness::Instantiate(const std::string& path, GameObject* parent) {
    return Templates::Instantiate(path, parent);
}

// Gives the live list, which grows with later frames and is emptied by ClearLog; the filtered
// queries below return copies.
const std::vector<LogLine>& Harness::Log() const {
    return capture_->lines;
}

std::vector<std::string> Harness::InfoLines() const {
    std::lock_guard lock(capture_->mutex);
    std::vector<std::string> out;
    for (const auto& l : capture_->lines) {
        if (!l.error) out.push_back(l.text);
    }
    return out;
}

std::vector<std::string> Harness::ErrorLines() const {
    std::lock_guard lock(capture_->mutex);
    std::vector<std::string> out;
    for (const auto& l : capture_->lines) {
        if (l.error) out.push_back(l.text);
    }
    return out;
}

std::vector<std::string> Harness::FlowLines() const {
    std::lock_guard lock(capture_->mutex);
    std::vector<std::string> out;
    for (const auto& l : capture_->lines) {
        if (l.text.find("-->") != std::string::npos) out.push_back(l.text);
    }
    return out;
}

// Matches a whole line exactly, not a part of one.
bool Harness::LogContains(const std::string& text) const {
    std::lock_guard lock(capture_->mutex);
    for (const auto& l : capture_->lines) {
        if (l.text == text) return true;
    }
    return false;
}

std::string Harness::LogTail(size_t n) const {
    std::lock_guard lock(capture_->mutex);
    std::string out;
    // The comparison keeps the unsigned subtraction from wrapping. With 50 lines and n = 30 the
    // tail starts at 20; with 12 lines it starts at 0.
    const size_t start = capture_->lines.size() > n ? capture_->lines.size() - n : 0;
    for (size_t i = start; i < capture_->lines.size(); ++i) {
        out += (capture_->lines[i].error ? "E " : "I ") + capture_->lines[i].text + "\n";
    }
    return out;
}

void Harness::ClearLog() {
    std::lock_guard lock(capture_->mutex);
    // Empties the capture in place. Replacing the object would expire the sink's weak pointer and
    // lose all later lines.
    capture_->lines.clear();
}
