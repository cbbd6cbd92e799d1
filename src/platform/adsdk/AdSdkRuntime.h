// Internals shared by the two simulated SDKs: the SDK thread and its timed
// events, the one full-screen show at a time, banners, listener liveness and
// the records. Only AdSdkA, AdSdkB and AdSdkHost include this (and the test of
// the SDK clock).
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <string>
#include <thread>
#include <vector>

#include "platform/adsdk/AdSdkHost.h"
#include "platform/adsdk/AdSimConfig.h"

namespace AdSdk {

enum class FillResult { Filled, NoFill, Empty };
enum class InitState { NotStarted, Pending, Ready, Failed };
enum class ShowOutcome { Completed, Skipped, Closed, Unknown };
enum class ShowFailure { OpenFailed, AlreadyShowing };

struct ShowPlan {
    AdNetwork network = AdNetwork::A;
    std::string kind;  // overlay label
    std::string unitId;
    AdKindSim sim;
};

// Callbacks of one show, all run on the SDK thread.
struct ShowHooks {
    std::function<void()> opened;
    std::function<void()> reward;  // rewarded kinds only
    std::function<void(ShowOutcome)> finished;
    std::function<void()> clicked;
    std::function<void(ShowFailure, const std::string&)> failed;
};

class Runtime {
public:
    static Runtime& Get();
    ~Runtime();

    // Runs fn on the SDK thread once SDK time reaches now + delay (FIFO among equals).
    void Schedule(double delaySeconds, std::function<void()> fn);
    int64_t NowMicros();
    bool OnSdkThread() const;

    AdNetworkSim Config(AdNetwork network);
    AdKindSim KindConfig(AdNetwork network, const std::string& kind);
    void SetConfig(AdNetwork network, const AdNetworkSim& sim);

    // SDK thread only: one fill draw from the SDK thread's own random engine.
    FillResult DrawFill(const AdKindSim& sim);

    InitState GetInitState(AdNetwork network);
    void SetInitState(AdNetwork network, InitState state);

    void Record(AdSdkRecord record);
    std::vector<AdSdkRecord> Records();
    void ClearRecords();

    void PostMain(std::function<void()> action);
    void RunMain();

    // Starts a show: it opens (or fails) on the SDK thread at the next Advance.
    void BeginShow(ShowPlan plan, ShowHooks hooks);
    AdOverlay Overlay();
    bool FullScreenShowing();
    bool PressClose();
    bool PressSkip();
    bool PressAd();

    int AddBanner(const std::string& unitId);
    // What a tap on a banner opens: its full-screen content, on the SDK thread.
    void SetBannerHooks(int id, std::function<void()> opened, std::function<void()> closed);
    bool PressBanner();
    void SetBannerLoaded(int id, bool loaded);
    void SetBannerHidden(int id, bool hidden);
    void RemoveBanner(int id);
    AdBanner BannerShown();

    // Listener liveness (network B): the generation under which a listener was
    // seen; a removed listener's pending callbacks are dropped.
    uint64_t ListenerGeneration(const void* object);
    bool ListenerAlive(const void* object, uint64_t generation);
    void ForgetListener(const void* object);

    // Network B placements that have loaded and not yet been shown.
    void SetPlacementLoaded(const std::string& placementId);
    bool TakePlacement(const std::string& placementId);

    // Returns false when the state did not change.
    bool SetForeground(bool foreground);

    // Moves SDK time on by realSeconds and runs, on the SDK thread, what falls
    // due; returns at once when nothing does.
    void Advance(double realSeconds);
    // How many times Advance has handed time to the SDK thread.
    uint64_t SdkThreadPasses();
    void Reset();

private:
    struct Task {
        int64_t due;
        uint64_t seq;
        std::function<void()> fn;
    };
    struct Later {
        bool operator()(const Task& a, const Task& b) const { return a.due != b.due ? a.due > b.due : a.seq > b.seq; }
    };
    struct Session {
        uint64_t id = 0;
        ShowPlan plan;
        ShowHooks hooks;
        int64_t startUs = 0;
        int64_t lengthUs = 0;
        bool rewardEarned = false;
    };
    struct Banner {
        std::string unitId;
        bool loaded = false;
        bool hidden = false;
        std::function<void()> opened;
        std::function<void()> closed;
    };

    void ScheduleAtLocked(int64_t due, std::function<void()> fn);
    void Worker();
    // Runs the due events up to targetUs_ (the SDK thread's turn).
    void Serve(std::unique_lock<std::mutex>& lock);
    void StopWorker();
    void OpenShow(const std::shared_ptr<Session>& session);
    void EndIfActive(uint64_t id, bool payReward, ShowOutcome outcome);
    void RewardIfActive(uint64_t id);
    bool CanSkipLocked(const Session& s) const;
    uint64_t EffectiveSeedLocked() const;

    std::mutex mutex_;
    // The hand-off to the SDK thread and back, on the two counters alone: a
    // condition variable would make the woken thread queue for the mutex its
    // waker still holds, two more thread switches a pass on one core.
    std::atomic<uint32_t> handed_{0};  // passes (and stop requests) handed over
    std::atomic<uint32_t> served_{0};  // the last one the SDK thread finished
    std::priority_queue<Task, std::vector<Task>, Later> tasks_;
    uint64_t nextSeq_ = 0;
    int64_t nowUs_ = 0;
    int64_t targetUs_ = 0;
    uint64_t passes_ = 0;
    bool stop_ = false;
    std::thread worker_;
    std::optional<uint64_t> reseed_;

    AdNetworkSim config_[2];
    InitState init_[2] = {InitState::NotStarted, InitState::NotStarted};
    std::deque<AdSdkRecord> records_;
    std::vector<std::function<void()>> mainActions_;

    std::shared_ptr<Session> active_;
    uint64_t nextSession_ = 0;

    std::map<int, Banner> banners_;
    int nextBanner_ = 0;

    std::map<const void*, uint64_t> listeners_;
    uint64_t nextGeneration_ = 0;
    std::map<std::string, bool> placements_;
    bool foreground_ = true;
};

}  // namespace AdSdk
