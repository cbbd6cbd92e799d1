// Network B's simulated SDK on top of the shared SDK runtime. Listeners are
// called on the SDK thread; a listener removed with RemoveListener is skipped.
#include "platform/adsdk/AdSdkB.h"

#include <algorithm>
#include <cstdint>
#include <functional>

#include "platform/adsdk/AdSdkRuntime.h"

namespace AdSdkB {

using AdSdk::FillResult;
using AdSdk::InitState;
using AdSdk::Runtime;
using AdSdk::ShowFailure;
using AdSdk::ShowOutcome;

// Turns the network's initialise, load and show calls into records and delayed tasks on the
// runtime, which holds the state they share: the init state, the loaded placements and the known
// listeners. Initialize, Load and Show each note a record and wrap the listener in a Target;
// whatever is reported back then comes from a scheduled task. A load needs the init state to be
// Ready when its task runs. A show needs that too, plus a placement that an earlier load marked
// and no show has taken since.
const char* ToString(InitializationError error) {
    switch (error) {
        case InitializationError::InternalError:
            return "INTERNAL_ERROR";
        case InitializationError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case InitializationError::AdBlockerDetected:
            return "AD_BLOCKER_DETECTED";
    }
    return "UNKNOWN";
}

const char* ToString(LoadError error) {
    switch (error) {
        case LoadError::InitializeFailed:
            return "INITIALIZE_FAILED";
        case LoadError::InternalError:
            return "INTERNAL_ERROR";
        case LoadError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case LoadError::NoFill:
            return "NO_FILL";
        case LoadError::Timeout:
            return "TIMEOUT";
    }
    return "UNKNOWN";
}

const char* ToString(ShowError error) {
    switch (error) {
        case ShowError::NotInitialized:
            return "NOT_INITIALIZED";
        case ShowError::NotReady:
            return "NOT_READY";
        case ShowError::VideoPlayerError:
            return "VIDEO_PLAYER_ERROR";
        case ShowError::InvalidArgument:
            return "INVALID_ARGUMENT";
        case ShowError::NoConnection:
            return "NO_CONNECTION";
        case ShowError::AlreadyShowing:
            return "ALREADY_SHOWING";
        case ShowError::InternalError:
            return "INTERNAL_ERROR";
    }
    return "UNKNOWN";
}

// Unknown is a real outcome of a show, so its name and the fallback for values outside the enum
// read the same.
const char* ToString(ShowCompletionState state) {
    switch (state) {
        case ShowCompletionState::Skipped:
            return "SKIPPED";
        case ShowCompletionState::Completed:
            return "COMPLETED";
        case ShowCompletionState::Unknown:
            return "UNKNOWN";
    }
    return "UNKNOWN";
}

namespace {

// A listener as seen when the call was made; calling it checks it is still there.
template <class L>
class Target {
public:
    // The cast to const void* yields the address of the complete object, so one object that
    // implements several listener interfaces has a single key whichever interface it came in
    // through. A null listener gets generation 0 and is never called.
    explicit Target(L* listener)
        : listener_(listener),
          key_(listener ? dynamic_cast<const void*>(listener) : nullptr),
          generation_(key_ ? Runtime::Get().ListenerGeneration(key_) : 0) {}

    template <class F>
    void Call(F&& f) const {
        // The generation must still match, not just the address. A listener that was removed and
        // then used again gets a new generation, so callbacks from before the removal stay silent
        // while new ones arrive.
        if (listener_ && Runtime::Get().ListenerAlive(key_, generation_)) f(*listener_);
    }

private:
    // Held without ownership, so the caller must keep the listener alive until it has been
    // removed.
    L* listener_;
    const void* key_;
    uint64_t generation_;
};

bool ValidGameId(const std::string& id) {
    // The test for empty is needed because all_of is true for an empty range. "4021" passes, while
    // "40a1" and "-5" do not.
    return !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

void Advertisement::Initialize(const std::string& gameId, bool testMode, IInitializationListener* listener) {
    Runtime& rt = Runtime::Get();
    rt.Record(AdSdkRecord{AdNetwork::B, "init", "", gameId, {}, testMode});
    const AdNetworkSim cfg = rt.Config(AdNetwork::B);
    Target<IInitializationListener> target(listener);
    if (!ValidGameId(gameId)) {
        // The state turns Failed during the call itself, but the listener hears of it from a task,
        // so it is not called back from inside Initialize.
        rt.SetInitState(AdNetwork::B, InitState::Failed);
        rt.Schedule(0, [target, gameId] {
            target.Call([&](IInitializationListener& l) {
                l.OnInitializationFailed(InitializationError::InvalidArgument, "Invalid game id '" + gameId + "'.");
            });
        });
        return;
    }
    // A repeated call leaves a Ready SDK Ready while the new attempt runs, so loads and shows in
    // between still pass their init check.
    if (rt.GetInitState(AdNetwork::B) != InitState::Ready) {
        rt.SetInitState(AdNetwork::B, InitState::Pending);
    }
    // No task is queued here, so the listener hears nothing and the state stays Pending, or Ready
    // if it was so before.
    if (cfg.init == AdInit::Never) return;
    const AdInit mode = cfg.init;
    rt.Schedule(cfg.defaults.latency, [target, mode] {
        Runtime& rt = Runtime::Get();
        if (mode == AdInit::Ok) {
            rt.SetInitState(AdNetwork::B, InitState::Ready);
            target.Call([](IInitializationListener& l) { l.OnInitializationComplete(); });
        } else {
            rt.SetInitState(AdNetwork::B, InitState::Failed);
            target.Call([](IInitializationListener& l) {
                l.OnInitializationFailed(InitializationError::InternalError, "Initialisation failed.");
            });
        }
    });
}

bool Advertisement::IsInitialized() {
    return Runtime::Get().GetInitState(AdNetwork::B) == InitState::Ready;
}

void Advertisement::Load(const std::string& placementId, ILoadListener* listener) {
    Runtime& rt = Runtime::Get();
    rt.Record(AdSdkRecord{AdNetwork::B, "load", placementId, placementId, {}, false});
    Target<ILoadListener> target(listener);
    const double latency = rt.KindConfig(AdNetwork::B, placementId).latency;
    // The latency is read at the call, but the init state and the fill setting are read when the
    // task runs. With an init latency of 0.5 s and a load latency of 1 s, a load issued right
    // after Initialize still finds the SDK Ready.
    rt.Schedule(latency, [target, placementId] {
        Runtime& rt = Runtime::Get();
        auto fail = [&](LoadError error, const std::string& message) {
            target.Call([&](ILoadListener& l) { l.OnAdFailedToLoad(placementId, error, message); });
        };
        if (placementId.empty()) {
            fail(LoadError::InvalidArgument, "The placement id is empty.");
            return;
        }
        if (rt.GetInitState(AdNetwork::B) != InitState::Ready) {
            fail(LoadError::InitializeFailed, "The SDK is not initialised.");
            return;
        }
        if (rt.DrawFill(rt.KindConfig(AdNetwork::B, placementId)) != FillResult::Filled) {
            fail(LoadError::NoFill, "No fill for placement '" + placementId + "'.");
            return;
        }
        // Marked before the listener is told, so OnAdLoaded may call Show at once. The mark is a
        // flag and not a count: two loads in a row still allow one show.
        rt.SetPlacementLoaded(placementId);
        target.Call([&](ILoadListener& l) { l.OnAdLoaded(placementId); });
    });
}

void Advertisement::Show(const std::string& placementId, IShowListener* listener) {
    Runtime& rt = Runtime::Get();
    rt.Record(AdSdkRecord{AdNetwork::B, "show", placementId, placementId, {}, false});
    Target<IShowListener> target(listener);
    const AdKindSim sim = rt.KindConfig(AdNetwork::B, placementId);
    // The kind's settings are copied at the call, so a later configuration change does not alter
    // this show.
    rt.Schedule(0, [target, placementId, sim] {
        Runtime& rt = Runtime::Get();
        auto fail = [&](ShowError error, const std::string& message) {
            target.Call([&](IShowListener& l) { l.OnShowFailure(placementId, error, message); });
        };
        if (rt.GetInitState(AdNetwork::B) != InitState::Ready) {
            fail(ShowError::NotInitialized, "The SDK is not initialised.");
            return;
        }
        // Taking the placement clears its mark, so a second Show without a new load reports
        // NotReady.
        if (!rt.TakePlacement(placementId)) {
            fail(ShowError::NotReady, "Placement '" + placementId + "' is not ready.");
            return;
        }
        AdSdk::ShowPlan plan{AdNetwork::B, placementId, placementId, sim};
        AdSdk::ShowHooks hooks;
        hooks.opened = [target, placementId] { target.Call([&](IShowListener& l) { l.OnShowStart(placementId); }); };
        // No reward hook is set for this network; the Completed state is what tells the listener
        // that the ad was watched to its end. Closing early counts as Skipped, and an outcome
        // outside these three stays Unknown.
        hooks.finished = [target, placementId](ShowOutcome outcome) {
            ShowCompletionState state = ShowCompletionState::Unknown;
            if (outcome == ShowOutcome::Completed) state = ShowCompletionState::Completed;
            if (outcome == ShowOutcome::Skipped || outcome == ShowOutcome::Closed) {
                state = ShowCompletionState::Skipped;
            }
            target.Call([&](IShowListener& l) { l.OnShowComplete(placementId, state); });
        };
        hooks.clicked = [target, placementId] { target.Call([&](IShowListener& l) { l.OnShowClick(placementId); }); };
        hooks.failed = [target, placementId](ShowFailure failure, const std::string& message) {
            const ShowError error =
                failure == ShowFailure::AlreadyShowing ? ShowError::AlreadyShowing : ShowError::VideoPlayerError;
            target.Call([&](IShowListener& l) { l.OnShowFailure(placementId, error, message); });
        };
        rt.BeginShow(std::move(plan), std::move(hooks));
    });
}

// Pass the address of the complete object, since that is the key Target stores. Queued tasks still
// run afterwards, but their Target no longer matches and calls nothing.
void Advertisement::RemoveListener(const void* object) {
    Runtime::Get().ForgetListener(object);
}

}  // namespace AdSdkB
