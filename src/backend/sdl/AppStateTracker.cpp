// Window events to app state.
#include "backend/sdl/AppStateTracker.h"

#include "platform/adsdk/AdSdkHost.h"

void AppStateTracker::OnWindowEvent(Uint8 event) {
    switch (event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            AdSdkHost::SetAppForeground(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            minimised_ = false;
            AdSdkHost::SetAppForeground(true);
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            AdSdkHost::SetAppForeground(false);
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_MAXIMIZED:
            if (minimised_) AdSdkHost::SetAppForeground(true);
            minimised_ = false;
            break;
        default:
            break;
    }
}
