// The engine's and the backend's handle on the two simulated ad SDKs: advances
// SDK time once per frame, runs network A's main-thread actions, exposes the
// full-screen overlay and the banner strip, takes the player's presses on the
// overlay, and holds the simulated networks' settings.
//
// Threads: SDK events run on one SDK worker thread. Advance() hands it the new
// SDK time and returns only when every event due by then has run, so a frame
// sees a deterministic set of callbacks that still ran on the other thread.
// Every function here is for the main thread; all are safe against the SDK thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/adsdk/AdSimConfig.h"

// The full-screen ad on screen, copied out for drawing.
struct AdOverlay {
    bool showing = false;
    AdNetwork network = AdNetwork::A;
    std::string networkName;  // "Network A" / "Network B"
    std::string kind;         // "Interstitial", "Rewarded", ... or network B's placement id
    std::string unitId;
    double secondsLeft = 0;  // countdown; 0 once the ad has run its length
    bool canClose = false;   // closing before the end of a rewarded ad pays nothing
    bool canSkip = false;
    bool rewardEarned = false;
};

// The bottom banner strip.
struct AdBanner {
    bool shown = false;
    std::string networkName;
    std::string unitId;
};

// One call into an SDK, kept for tests and for the debug overlay.
struct AdSdkRecord {
    AdNetwork network = AdNetwork::A;
    std::string action;  // "init", "load" or "show"
    std::string kind;    // network A's kind name, or network B's placement id
    std::string unitId;  // unit id, placement id, or game id for network B's "init"
    std::vector<std::string> keywords;
    bool testMode = false;  // network B's "init"
};

class AdSdkHost {
public:
    // Once per frame with the real frame time (also while the game is paused).
    static void Advance(double realSeconds);
    // Once per frame on the main thread: network A's ExecuteInUpdate actions.
    static void RunMainThreadActions();
    // Installs both of the above as an Engine frame hook, and FullScreenShowing
    // as the Engine's pause query. Engine::Reset drops them: call again after it.
    static void AttachToEngine();
    // Tests: stops the SDK thread, drops pending events, ads, banners, records,
    // event handlers and settings, and sets SDK time back to 0.
    static void Reset();
    // Runs the SDK's events inside Advance, on the calling thread, instead of
    // on the SDK thread (the page build has no threads and starts so). Resets
    // first; the choice outlives later Resets.
    static void SetSdkOnMainLoop(bool onMainLoop);

    static AdOverlay Overlay();
    static bool FullScreenShowing();
    static AdBanner BannerShown();

    // Player input on the overlay; false when there is nothing to press.
    static bool PressClose();
    static bool PressSkip();
    static bool PressAd();  // a click on the ad itself
    // A tap on the banner strip: its landing page covers the game as a
    // full-screen overlay (kind "Banner") until the player closes it.
    static bool PressBanner();

    // Window focus gained or lost: network A's app-state notifier fires on the
    // SDK thread at the next Advance. Repeating the current state does nothing.
    static void SetAppForeground(bool foreground);

    // Settings. Configure parses the flag syntax on top of the current settings.
    static bool Configure(AdNetwork network, std::string_view text, std::string* error = nullptr);
    static void SetConfig(AdNetwork network, const AdNetworkSim& sim);
    static AdNetworkSim Config(AdNetwork network);
    // "--ads-a=..." or "--ads-b=...": IsFlag tells whether an argument is one,
    // ApplyFlag applies it (false with a message on a parse error).
    static bool IsFlag(std::string_view arg);
    static bool ApplyFlag(std::string_view arg, std::string* error);

    // SDK time in seconds since start (or the last Reset).
    static double Now();
    // The most recent SDK calls, oldest first (at most a few hundred kept).
    static std::vector<AdSdkRecord> Records();
    static void ClearRecords();
};
