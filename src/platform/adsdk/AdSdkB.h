// Simulated SDK of ad network B: initialise with a game id and test mode, then
// load and show placements by id. Every outcome reaches a listener on the SDK
// thread. A placement must be loaded again after each show.
#pragma once

#include <string>

namespace AdSdkB {

enum class InitializationError { InternalError, InvalidArgument, AdBlockerDetected };
enum class LoadError { InitializeFailed, InternalError, InvalidArgument, NoFill, Timeout };
enum class ShowError {
    NotInitialized,
    NotReady,
    VideoPlayerError,
    InvalidArgument,
    NoConnection,
    AlreadyShowing,
    InternalError,
};
enum class ShowCompletionState { Skipped, Completed, Unknown };

// The kinds' names as the SDK prints them ("INTERNAL_ERROR", "NO_FILL", "COMPLETED", ...).
const char* ToString(InitializationError error);
const char* ToString(LoadError error);
const char* ToString(ShowError error);
const char* ToString(ShowCompletionState state);

class IInitializationListener {
public:
    virtual ~IInitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class ILoadListener {
public:
    virtual ~ILoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error, const std::string& message) = 0;
};

class IShowListener {
public:
    virtual ~IShowListener() = default;
    virtual void OnShowFailure(const std::string& placementId, ShowError error, const std::string& message) = 0;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
};

class Advertisement {
public:
    static void Initialize(const std::string& gameId, bool testMode, IInitializationListener* listener);
    static bool IsInitialized();
    static void Load(const std::string& placementId, ILoadListener* listener);
    static void Show(const std::string& placementId, IShowListener* listener);
    // Drops every pending callback to this object (pass the object itself);
    // call it before the listener is destroyed.
    static void RemoveListener(const void* object);
};

}  // namespace AdSdkB
