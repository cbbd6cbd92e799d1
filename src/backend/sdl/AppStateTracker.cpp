// Window events to app state.
#include "backend/sdl/AppStateTracker.h"

#include "platform/adsdk/AdSdkHost.h"

void AppStateTracker::OnWindowEvent(Uint8 event) {
    switch (event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            if (!minimised_) AdSdkHost::SetAppForeground(false);
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // Focus back means visible again only for a window that was
            // minimised; clicking another window and back is no trip away.
            if (minimised_) AdSdkHost::SetAppForeground(true);
            minimised_ = false;
            break;
        default:
            break;
    }
}
