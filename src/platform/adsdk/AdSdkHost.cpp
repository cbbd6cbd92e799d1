// The SDK thread, its timed events and the shared state of the two simulated
// SDKs. One mutex guards everything here; callbacks never run with it held, so
// they may call back into the SDKs freely.
#include "platform/adsdk/AdSdkHost.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/adsdk/AdSdkA.h"
#include "platform/adsdk/AdSdkRuntime.h"

namespace AdSdk {

namespace {
// Runs a simulated clock with a queue of timed tasks, and drives full-screen shows, banners and
// listener bookkeeping on top of it. Advance sets a target time, and Serve runs the tasks due up
// to it, either on a worker thread that Advance waits for or, in main-loop mode, on the calling
// thread. A show passes from BeginShow to OpenShow, which makes it the one active session and
// queues its timer; that timer or a button press later ends it. The AdSdkHost functions at the end
// forward to the single Runtime.
constexpr uint64_t kDefaultSeed = 0x5EEDAD5ull;
constexpr size_t kMaxRecords = 512;
// The longest step a single Advance takes, one hour. ToMicros limits every delay to 24 times this,
// one day.
constexpr double kMaxAdvanceSeconds = 3600.0;

// Rounds to whole microseconds: 0.25 s gives 250000. Negative, infinite and NaN input all give 0,
// so a bad delay means "due now" and the clock cannot run backwards.
int64_t ToMicros(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0) return 0;
    return static_cast<int64_t>(std::llround(std::min(seconds, kMaxAdvanceSeconds * 24) * 1e6));
}

int Index(AdNetwork n) {
    return n == AdNetwork::A ? 0 : 1;
}

// True for the worker's whole life, and in main-loop mode just while Serve runs. Advance reads it
// to refuse calls made from inside a task.
thread_local bool t_onSdkThread = false;
// A page has no threads: there the SDK's turn runs inside Advance.
#ifdef __EMSCRIPTEN__
std::atomic<bool> g_onMainLoop{true};
#else
std::atomic<bool> g_onMainLoop{false};
#endif
bool g_mainLoopStarted = false;
// Random state of the SDK's turns in main-loop mode. It is swapped in around Serve so that SDK
// draws and game draws do not shift each other's sequences.
Random::Stream g_sdkRandom;
}  // namespace

Runtime& Runtime::Get() {
    static Runtime runtime;
    return runtime;
}

Runtime::~Runtime() {
    StopWorker();
}

void Runtime::StopWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        // The worker sleeps on this counter and not on stop_, so the counter has to change for it
        // to wake and see the flag.
        handed_.fetch_add(1, std::memory_order_release);
    }
    handed_.notify_all();
    // Must come after the lock is released, because the worker takes the same mutex to read stop_
    // before it returns.
    if (worker_.joinable()) worker_.join();
}

bool Runtime::OnSdkThread() const {
    return t_onSdkThread;
}

int64_t Runtime::NowMicros() {
    std::lock_guard lock(mutex_);
    return nowUs_;
}

// The caller must hold mutex_. Code already under the lock has to use this one, since Schedule
// would lock the same non-recursive mutex again.
void Runtime::ScheduleAtLocked(int64_t due, std::function<void()> fn) {
    tasks_.push(Task{due, nextSeq_++, std::move(fn)});
}

// The delay counts from the simulated clock. A task that schedules with delay 0 gets its new task
// run within the same Serve pass, because that due time is not beyond the target.
void Runtime::Schedule(double delaySeconds, std::function<void()> fn) {
    std::lock_guard lock(mutex_);
    ScheduleAtLocked(nowUs_ + ToMicros(delaySeconds), std::move(fn));
}

AdNetworkSim Runtime::Config(AdNetwork network) {
    std::lock_guard lock(mutex_);
    return config_[Index(network)];
}

AdKindSim Runtime::KindConfig(AdNetwork network, const std::string& kind) {
    std::lock_guard lock(mutex_);
    return config_[Index(network)].Kind(kind);
}

// Both networks share one random sequence, so there is one seed: network A's wins over network
// B's, and the default applies when neither is set.
uint64_t Runtime::EffectiveSeedLocked() const {
    if (config_[0].seed) return *config_[0].seed;
    if (config_[1].seed) return *config_[1].seed;
    return kDefaultSeed;
}

void Runtime::SetConfig(AdNetwork network, const AdNetworkSim& sim) {
    std::lock_guard lock(mutex_);
    const bool seedChanged = sim.seed != config_[Index(network)].seed;
    config_[Index(network)] = sim;
    // Only noted here; Serve does the seeding, so that it happens on the thread and random state
    // that SDK tasks draw from. An unchanged seed does not restart the sequence.
    if (seedChanged) reseed_ = EffectiveSeedLocked();
}

FillResult Runtime::DrawFill(const AdKindSim& sim) {
    switch (sim.fill) {
        case AdFill::Always:
            return FillResult::Filled;
        case AdFill::Never:
            return FillResult::NoFill;
        case AdFill::Empty:
            return FillResult::Empty;
        case AdFill::Probability: {
            // Works in millionths: a probability of 0.25 gives a threshold of 250000, and the draw
            // must lie below it to fill.
            const int threshold = static_cast<int>(std::llround(sim.fillProbability * 1000000.0));
            return Random::Range(0, 1000000) < threshold ? FillResult::Filled : FillResult::NoFill;
        }
    }
    return FillResult::NoFill;
}

InitState Runtime::GetInitState(AdNetwork network) {
    std::lock_guard lock(mutex_);
    return init_[Index(network)];
}

void Runtime::SetInitState(AdNetwork network, InitState state) {
    std::lock_guard lock(mutex_);
    init_[Index(network)] = state;
}

void Runtime::Record(AdSdkRecord record) {
    std::lock_guard lock(mutex_);
    // The log keeps the newest 512 records and drops the oldest first.
    records_.push_back(std::move(record));
    while (records_.size() > kMaxRecords) records_.pop_front();
}

std::vector<AdSdkRecord> Runtime::Records() {
    std::lock_guard lock(mutex_);
    return {records_.begin(), records_.end()};
}

void Runtime::ClearRecords() {
    std::lock_guard lock(mutex_);
    records_.clear();
}

void Runtime::PostMain(std::function<void()> action) {
    std::lock_guard lock(mutex_);
    mainActions_.push_back(std::move(action));
}

void Runtime::RunMain() {
    std::vector<std::function<void()>> actions;
    {
        std::lock_guard lock(mutex_);
        // Swapped out under the lock and run without it, so an action may post further actions.
        actions.swap(mainActions_);
    }
    // Actions posted while these run wait for the next frame.
    for (auto& a : actions) {
        if (a) a();
    }
}

// ---- Full-screen shows ----

void Runtime::BeginShow(ShowPlan plan, ShowHooks hooks) {
    auto session = std::make_shared<Session>();
    session->plan = std::move(plan);
    session->hooks = std::move(hooks);
    // Opening is a task of its own, so no hook runs inside the caller's BeginShow.
    Schedule(0, [this, session] { OpenShow(session); });
}

void Runtime::OpenShow(const std::shared_ptr<Session>& s) {
    // Checked before the active session, so a show set to fail reports OpenFailed even while
    // another ad is up.
    if (s->plan.sim.end == AdShowEnd::Failed) {
        if (s->hooks.failed) s->hooks.failed(ShowFailure::OpenFailed, "The ad failed to open.");
        return;
    }
    uint64_t id = 0;
    {
        std::unique_lock lock(mutex_);
        // One full-screen show at a time. The later one is refused and not queued, and the lock is
        // dropped before its hook is called.
        if (active_) {
            lock.unlock();
            if (s->hooks.failed) {
                s->hooks.failed(ShowFailure::AlreadyShowing, "Another full-screen ad is already showing.");
            }
            return;
        }
        // The id ties the timers below to this show. If show 1 is closed by hand and show 2 opens,
        // show 1's timer finds another id and does nothing.
        s->id = id = ++nextSession_;
        s->startUs = nowUs_;
        s->lengthUs = ToMicros(s->plan.sim.show);
        active_ = s;
        const AdKindSim& sim = s->plan.sim;
        const int64_t end = s->startUs + s->lengthUs;
        switch (sim.end) {
            case AdShowEnd::Completed:
                ScheduleAtLocked(end, [this, id] { EndIfActive(id, true, ShowOutcome::Completed); });
                break;
            case AdShowEnd::Skipped: {
                // The skip time cannot lie past the end: for a 30 s ad, skip at 5 s ends it after
                // 5 s, while skip at 40 s ends it after 30 s. Without a skip time it runs to the
                // end.
                const int64_t at = sim.skip ? std::min(end, s->startUs + ToMicros(*sim.skip)) : end;
                ScheduleAtLocked(at, [this, id] { EndIfActive(id, false, ShowOutcome::Skipped); });
                break;
            }
            case AdShowEnd::Closed:
                // Closed halfway: a 30 s ad ends after 15 s, without a reward.
                ScheduleAtLocked(s->startUs + s->lengthUs / 2,
                                 [this, id] { EndIfActive(id, false, ShowOutcome::Closed); });
                break;
            case AdShowEnd::Unknown:
                ScheduleAtLocked(end, [this, id] { EndIfActive(id, false, ShowOutcome::Unknown); });
                break;
            case AdShowEnd::Player:
                // Reaching the end pays the reward but leaves the ad on screen; the show lasts
                // until PressClose or PressSkip ends it.
                ScheduleAtLocked(end, [this, id] { RewardIfActive(id); });
                break;
            case AdShowEnd::Never:
            case AdShowEnd::Failed:
                break;
        }
    }
    // Called after the lock is released. The ending is already queued, but tasks run one after
    // another, so opened still comes before finished.
    if (s->hooks.opened) s->hooks.opened();
}

void Runtime::EndIfActive(uint64_t id, bool payReward, ShowOutcome outcome) {
    std::shared_ptr<Session> s;
    bool pay = false;
    {
        std::lock_guard lock(mutex_);
        if (!active_ || active_->id != id) return;
        // The session is cleared before its hooks run, so a hook may start the next show. The
        // reward hook comes before finished, and rewardEarned keeps it from being paid twice.
        s = std::move(active_);
        active_.reset();
        pay = payReward && !s->rewardEarned;
        if (pay) s->rewardEarned = true;
    }
    if (pay && s->hooks.reward) s->hooks.reward();
    if (s->hooks.finished) s->hooks.finished(outcome);
}

void Runtime::RewardIfActive(uint64_t id) {
    std::shared_ptr<Session> s;
    {
        std::lock_guard lock(mutex_);
        // Does nothing if the ad was closed before its end, so an early close loses the reward.
        if (!active_ || active_->id != id || active_->rewardEarned) return;
        active_->rewardEarned = true;
        s = active_;
    }
    if (s->hooks.reward) s->hooks.reward();
}

bool Runtime::CanSkipLocked(const Session& s) const {
    const int64_t elapsed = nowUs_ - s.startUs;
    // Skipping is possible from the skip time up to the end of the ad, and not once the reward is
    // earned. For a 30 s ad with skip at 5 s that is from 5 s to just under 30 s. No skip time
    // means no skipping.
    return s.plan.sim.skip && elapsed >= ToMicros(*s.plan.sim.skip) && elapsed < s.lengthUs && !s.rewardEarned;
}

AdOverlay Runtime::Overlay() {
    std::lock_guard lock(mutex_);
    AdOverlay o;
    if (!active_) return o;
    const Session& s = *active_;
    o.showing = true;
    o.network = s.plan.network;
    o.networkName = AdNetworkName(s.plan.network);
    o.kind = s.plan.kind;
    o.unitId = s.plan.unitId;
    o.secondsLeft = std::max<int64_t>(0, s.startUs + s.lengthUs - nowUs_) / 1e6;
    o.canClose = true;
    o.canSkip = CanSkipLocked(s);
    o.rewardEarned = s.rewardEarned;
    return o;
}

bool Runtime::FullScreenShowing() {
    std::lock_guard lock(mutex_);
    return active_ != nullptr;
}

bool Runtime::PressClose() {
    std::lock_guard lock(mutex_);
    if (!active_) return false;
    std::shared_ptr<Session> s = std::move(active_);
    active_.reset();
    // A show that never reports its end stays silent even when closed by hand.
    if (s->plan.sim.end == AdShowEnd::Never) return true;
    // A 30 s ad closed at 12 s gives Closed and no reward; closed at 30 s or later it gives
    // Completed. The reward is added here only if the timer has not paid it yet.
    const bool done = s->rewardEarned || nowUs_ - s->startUs >= s->lengthUs;
    const bool pay = done && !s->rewardEarned;
    if (pay) s->rewardEarned = true;
    const ShowOutcome outcome = done ? ShowOutcome::Completed : ShowOutcome::Closed;
    // The press comes from outside the SDK thread, so the hooks are queued for it. The overlay is
    // gone at once, and the listener hears in the SDK's next turn.
    ScheduleAtLocked(nowUs_, [s, pay, outcome] {
        if (pay && s->hooks.reward) s->hooks.reward();
        if (s->hooks.finished) s->hooks.finished(outcome);
    });
    return true;
}

bool Runtime::PressSkip() {
    std::lock_guard lock(mutex_);
    if (!active_ || !CanSkipLocked(*active_)) return false;
    std::shared_ptr<Session> s = std::move(active_);
    active_.reset();
    if (s->plan.sim.end == AdShowEnd::Never) return true;
    ScheduleAtLocked(nowUs_, [s] {
        if (s->hooks.finished) s->hooks.finished(ShowOutcome::Skipped);
    });
    return true;
}

bool Runtime::PressAd() {
    std::lock_guard lock(mutex_);
    if (!active_) return false;
    std::shared_ptr<Session> s = active_;
    // A click does not end the show. The task holds the session itself, so the click is still
    // reported if the ad closes before the task runs.
    ScheduleAtLocked(nowUs_, [s] {
        if (s->hooks.clicked) s->hooks.clicked();
    });
    return true;
}

// ---- Banners ----

int Runtime::AddBanner(const std::string& unitId) {
    std::lock_guard lock(mutex_);
    // Ids rise, so walking banners_ backwards meets the newest banner first.
    const int id = ++nextBanner_;
    banners_[id] = Banner{unitId, false, false, nullptr, nullptr};
    return id;
}

void Runtime::SetBannerHooks(int id, std::function<void()> opened, std::function<void()> closed) {
    std::lock_guard lock(mutex_);
    auto it = banners_.find(id);
    if (it == banners_.end()) return;
    it->second.opened = std::move(opened);
    it->second.closed = std::move(closed);
}

bool Runtime::PressBanner() {
    ShowPlan plan;
    ShowHooks hooks;
    {
        std::lock_guard lock(mutex_);
        if (active_) return false;
        auto it = banners_.rbegin();
        while (it != banners_.rend() && !(it->second.loaded && !it->second.hidden)) ++it;
        if (it == banners_.rend()) return false;
        // The landing page stays until the player closes it.
        plan = ShowPlan{AdNetwork::A, "Banner", it->second.unitId, AdKindSim{}};
        // A length of 0 makes the page complete from the start, so closing it at any time gives
        // Completed. The Player ending is what keeps it open until then.
        plan.sim.show = 0;
        plan.sim.skip.reset();
        plan.sim.end = AdShowEnd::Player;
        hooks.opened = it->second.opened;
        // Copied out of the banner, so the closed hook still works if the banner is removed while
        // its page is open.
        auto closed = it->second.closed;
        hooks.finished = [closed](ShowOutcome) {
            if (closed) closed();
        };
    }
    BeginShow(std::move(plan), std::move(hooks));
    return true;
}

void Runtime::SetBannerLoaded(int id, bool loaded) {
    std::lock_guard lock(mutex_);
    auto it = banners_.find(id);
    if (it != banners_.end()) it->second.loaded = loaded;
}

void Runtime::SetBannerHidden(int id, bool hidden) {
    std::lock_guard lock(mutex_);
    auto it = banners_.find(id);
    if (it != banners_.end()) it->second.hidden = hidden;
}

void Runtime::RemoveBanner(int id) {
    std::lock_guard lock(mutex_);
    banners_.erase(id);
}

AdBanner Runtime::BannerShown() {
    std::lock_guard lock(mutex_);
    // The newest visible banner wins the strip.
    for (auto it = banners_.rbegin(); it != banners_.rend(); ++it) {
        if (it->second.loaded && !it->second.hidden) {
            return AdBanner{true, AdNetworkName(AdNetwork::A), it->second.unitId};
        }
    }
    return {};
}

// ---- Network B bookkeeping ----

uint64_t Runtime::ListenerGeneration(const void* object) {
    std::lock_guard lock(mutex_);
    auto [it, inserted] = listeners_.try_emplace(object, 0);
    // The number is given on first sight and kept until ForgetListener erases the entry; an object
    // registered again later gets a higher one.
    if (inserted) it->second = ++nextGeneration_;
    return it->second;
}

bool Runtime::ListenerAlive(const void* object, uint64_t generation) {
    std::lock_guard lock(mutex_);
    auto it = listeners_.find(object);
    return it != listeners_.end() && it->second == generation;
}

void Runtime::ForgetListener(const void* object) {
    std::lock_guard lock(mutex_);
    listeners_.erase(object);
}

void Runtime::SetPlacementLoaded(const std::string& placementId) {
    std::lock_guard lock(mutex_);
    placements_[placementId] = true;
}

bool Runtime::TakePlacement(const std::string& placementId) {
    std::lock_guard lock(mutex_);
    auto it = placements_.find(placementId);
    if (it == placements_.end() || !it->second) return false;
    // Test and clear happen under one lock, so a single load cannot serve two shows.
    it->second = false;
    return true;
}

bool Runtime::SetForeground(bool foreground) {
    std::lock_guard lock(mutex_);
    if (foreground_ == foreground) return false;
    foreground_ = foreground;
    return true;
}

// ---- The SDK thread ----

void Runtime::Worker() {
    t_onSdkThread = true;
    uint32_t served = 0;
    while (true) {
        // Sleeps while the counter still equals the last pass served. A hand-over made before the
        // wait begins is not lost, because the value already differs.
        handed_.wait(served, std::memory_order_acquire);
        const uint32_t handed = handed_.load(std::memory_order_acquire);
        std::unique_lock lock(mutex_);
        if (stop_) return;
        Serve(lock);
        lock.unlock();
        served = handed;
        // Stored after the tasks have run. Advance waits for exactly this number before it lets
        // the frame go on.
        served_.store(served, std::memory_order_release);
        served_.notify_all();
    }
}

// Entered and left with the lock held, and released around each task.
void Runtime::Serve(std::unique_lock<std::mutex>& lock) {
    if (reseed_) {
        const uint64_t seed = *reseed_;
        reseed_.reset();
        Random::Seed(seed);
    }
    while (!stop_ && !tasks_.empty() && tasks_.top().due <= targetUs_) {
        // top() gives const access, so the cast is needed to move the function out. Only pop may
        // follow, since the entry left in the queue is now hollow.
        Task task = std::move(const_cast<Task&>(tasks_.top()));
        tasks_.pop();
        // Each task sees its own due time as now. With a target of 1 s, a task due at 0.2 s that
        // schedules 0.3 s ahead creates one due at 0.5 s, which still runs in this pass.
        nowUs_ = std::max(nowUs_, task.due);
        lock.unlock();
        task.fn();
        task.fn = nullptr;  // release captured ads outside the lock
        lock.lock();
    }
    nowUs_ = std::max(nowUs_, targetUs_);
}

void Runtime::Advance(double realSeconds) {
    // On the worker this call would wait for the very thread it runs on, and so never return.
    if (OnSdkThread()) {
        Log::Error("AdSdkHost::Advance called from the SDK thread; ignored");
        return;
    }
    if (g_onMainLoop) {
        // The SDK's turn runs here, between frames, with its own random
        // engine as on its own thread.
        std::unique_lock lock(mutex_);
        if (!g_mainLoopStarted) {
            g_mainLoopStarted = true;
            stop_ = false;
            reseed_ = EffectiveSeedLocked();
        }
        // The step is capped at one hour, so a long stall does not run the clock further than that
        // in one call.
        targetUs_ = nowUs_ + ToMicros(std::min(realSeconds, kMaxAdvanceSeconds));
        ++passes_;
        t_onSdkThread = true;
        Random::Swap(g_sdkRandom);
        Serve(lock);
        Random::Swap(g_sdkRandom);
        t_onSdkThread = false;
        return;
    }
    uint32_t handed = 0;
    {
        std::lock_guard lock(mutex_);
        if (!worker_.joinable()) {
            stop_ = false;
            reseed_ = EffectiveSeedLocked();
            worker_ = std::thread([this] { Worker(); });
        }
        targetUs_ = nowUs_ + ToMicros(std::min(realSeconds, kMaxAdvanceSeconds));
        // A pending reseed counts as work even when no task is due, because the seeding has to
        // happen on the SDK thread.
        if (!reseed_ && (tasks_.empty() || tasks_.top().due > targetUs_)) {
            // Nothing is due: move the clock as the SDK thread would, without
            // waking it and waiting for it on every frame.
            nowUs_ = std::max(nowUs_, targetUs_);
            return;
        }
        ++passes_;
        handed = handed_.fetch_add(1, std::memory_order_release) + 1;
    }
    handed_.notify_all();
    // Blocks until the worker has served this hand-over, so tasks due in this step are finished
    // before the caller continues.
    for (uint32_t served; (served = served_.load(std::memory_order_acquire)) != handed;) {
        served_.wait(served, std::memory_order_acquire);
    }
}

uint64_t Runtime::SdkThreadPasses() {
    std::lock_guard lock(mutex_);
    return passes_;
}

void Runtime::Reset() {
    // The worker must be joined first, as the counters it waits on are set back to 0 below.
    StopWorker();

    // Move everything out first so captured ads die outside the lock.
    std::priority_queue<Task, std::vector<Task>, Later> tasks;
    std::vector<std::function<void()>> actions;
    std::shared_ptr<Session> active;
    {
        std::lock_guard lock(mutex_);
        tasks.swap(tasks_);
        actions.swap(mainActions_);
        active.swap(active_);
        stop_ = false;
        worker_ = std::thread();
        g_mainLoopStarted = false;
        nextSeq_ = 0;
        nowUs_ = targetUs_ = 0;
        passes_ = 0;
        handed_.store(0, std::memory_order_relaxed);
        served_.store(0, std::memory_order_relaxed);
        reseed_.reset();
        config_[0] = AdNetworkSim();
        config_[1] = AdNetworkSim();
        init_[0] = init_[1] = InitState::NotStarted;
        records_.clear();
        nextSession_ = 0;
        banners_.clear();
        nextBanner_ = 0;
        // The generation counter is not set back with the rest, so a callback target left over
        // from before cannot match a listener registered afterwards.
        listeners_.clear();
        placements_.clear();
        foreground_ = true;
    }
    AdSdkA::AppStateEventNotifier::AppStateChanged.Clear();
    AdSdkA::MobileAds::SetiOSAppPauseOnBackground(false);
}

}  // namespace AdSdk

// ---- Public facade ----

using AdSdk::Runtime;

void AdSdkHost::Advance(double realSeconds) {
    Runtime::Get().Advance(realSeconds);
}
void AdSdkHost::RunMainThreadActions() {
    Runtime::Get().RunMain();
}
void AdSdkHost::AttachToEngine() {
    Engine::Instance().AddFrameHook([](float realDt) {
        // The order matters: Advance returns after the SDK's tasks are done, so main-thread
        // actions they posted run in this same frame.
        Advance(realDt);
        RunMainThreadActions();
    });
    Engine::Instance().SetPauseQuery([] { return FullScreenShowing(); });
}

void AdSdkHost::Reset() {
    Runtime::Get().Reset();
}
void AdSdkHost::SetSdkOnMainLoop(bool onMainLoop) {
    // Reset comes first, since it joins any running worker before the mode changes. Switching
    // therefore also drops the configuration, pending tasks and records.
    Runtime::Get().Reset();
    AdSdk::g_onMainLoop = onMainLoop;
}
AdOverlay AdSdkHost::Overlay() {
    return Runtime::Get().Overlay();
}
bool AdSdkHost::FullScreenShowing() {
    return Runtime::Get().FullScreenShowing();
}
AdBanner AdSdkHost::BannerShown() {
    return Runtime::Get().BannerShown();
}
bool AdSdkHost::PressClose() {
    return Runtime::Get().PressClose();
}
bool AdSdkHost::PressSkip() {
    return Runtime::Get().PressSkip();
}
bool AdSdkHost::PressAd() {
    return Runtime::Get().PressAd();
}
bool AdSdkHost::PressBanner() {
    return Runtime::Get().PressBanner();
}

void AdSdkHost::SetAppForeground(bool foreground) {
    // A repeated value is no change and raises no event. The first call after a reset with true is
    // such a repeat, as the app starts in the foreground.
    if (!Runtime::Get().SetForeground(foreground)) return;
    const auto state = foreground ? AdSdkA::AppState::Foreground : AdSdkA::AppState::Background;
    Runtime::Get().Schedule(0, [state] { AdSdkA::AppStateEventNotifier::AppStateChanged.Invoke(state); });
}

bool AdSdkHost::Configure(AdNetwork network, std::string_view text, std::string* error) {
    // Parsing works on a copy, so text that fails to parse leaves the current configuration as it
    // was.
    AdNetworkSim sim = Runtime::Get().Config(network);
    if (!ParseAdNetworkSim(network, text, sim, error)) return false;
    Runtime::Get().SetConfig(network, sim);
    return true;
}

void AdSdkHost::SetConfig(AdNetwork network, const AdNetworkSim& sim) {
    Runtime::Get().SetConfig(network, sim);
}

AdNetworkSim AdSdkHost::Config(AdNetwork network) {
    return Runtime::Get().Config(network);
}

namespace {
constexpr std::string_view kFlagA = "--ads-a=";
constexpr std::string_view kFlagB = "--ads-b=";
}  // namespace

bool AdSdkHost::IsFlag(std::string_view arg) {
    return arg.starts_with(kFlagA) || arg.starts_with(kFlagB);
}

bool AdSdkHost::ApplyFlag(std::string_view arg, std::string* error) {
    if (arg.starts_with(kFlagA)) return Configure(AdNetwork::A, arg.substr(kFlagA.size()), error);
    if (arg.starts_with(kFlagB)) return Configure(AdNetwork::B, arg.substr(kFlagB.size()), error);
    // An argument that is neither flag fails with a message, provided the caller passed a string
    // for it. IsFlag tells beforehand whether an argument belongs here.
    if (error) *error = "not an ad flag: '" + std::string(arg) + "' (--ads-a=... or --ads-b=...)";
    return false;
}

// Simulated seconds summed up by Advance, not wall-clock time; they stand still between calls and
// start again from 0 after Reset.
double AdSdkHost::Now() {
    return static_cast<double>(Runtime::Get().NowMicros()) / 1e6;
}
std::vector<AdSdkRecord> AdSdkHost::Records() {
    return Runtime::Get().Records();
}
void AdSdkHost::ClearRecords() {
    Runtime::Get().ClearRecords();
}
