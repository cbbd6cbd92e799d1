// Window events as the app's foreground and background: the window minimised
// (or hidden) sends the app to the background, restored (or shown, or given
// the focus back) brings it back; network A's app-state notifier hears each
// change once (so the app-open ad shows on return). Focus moving to another
// window leaves the app in the foreground: it is still on screen.
#pragma once

#include <SDL.h>

class AppStateTracker {
public:
    void OnWindowEvent(Uint8 event);
    // Nothing of the window is visible: skip drawing.
    bool minimised() const { return minimised_; }

private:
    bool minimised_ = false;
};
