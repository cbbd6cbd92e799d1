// The one list of process-wide state and its resets.
#include "content/ProcessState.h"

#include "ads/AdNetAController.h"
#include "ads/AdNetAInfo.h"
#include "ads/AdNetBInfo.h"
#include "ads/Ads.h"
#include "ads/AppOpenAdManager.h"
#include "compare/Cs_VornCompare.h"
#include "platform/Audio.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/UI.h"
#include "platform/UIFocus.h"
#include "platform/adsdk/AdSdkA.h"
#include "platform/adsdk/AdSdkHost.h"
#include "screens/Loading.h"
#include "slot_core/GsData.h"
#include "slot_core/PendingWin.h"
#include "slot_core/Settings.h"
#include "slot_core/SpinArray.h"
#include "slot_core/SpinHistory.h"
#include "slot_core/Vorn_Data.h"
#include "table/Cs_PlayTamsel.h"

// The list is built on the first call and the same one is returned from then on, so the reference
// stays good. Position matters, because ResetAll walks it from the top: a new holder goes after
// those whose reset still reads it. A holder that needs no reset is listed all the same, with a
// null function and the reason, so that its absence is never mistaken for an oversight.
const std::vector<ProcessState::Holder>& ProcessState::Holders() {
    // The reset field is a plain function pointer, so a lambda here may not capture anything; it
    // has to reach its state through statics or singletons, as the Engine entry does with
    // Instance().
    static const std::vector<Holder> holders = {
        {"Engine", [] { Engine::Instance().Reset(); }},
        {"UI", &UIInput::PointerCancel},  // after the engine: the pressed button has gone with the scene
        {"SceneVersion", nullptr, "counts up for ever: a value used again could match a stale one"},
        {"GameObject", nullptr, "its ids count up for ever: an id used again could match a stale one"},
        {"Random", &Random::ClearScript},
        {"AdSdkHost", &AdSdkHost::Reset},
        {"AdSdkA", [] { AdSdkA::MobileAds::SetiOSAppPauseOnBackground(false); }},
        {"AppStateEventNotifier", nullptr, "its handlers are cleared by AdSdkHost's reset"},
        {"SpinArrayPending", [] { SpinArrayPending::pending = false; }},
        {"Vorn_Data", &Vorn_Data::Reset},
        {"GsData", &GsData::Reset},
        {"PendingWin", &PendingWin::Reset},
        {"Settings", &Settings::Reset},
        {"SpinHistory", &SpinHistory::Reset},
        {"MachineReturn", nullptr, "a constant of the pay tables, worked out once"},
        {"AdNetAInfo", &AdNetAInfo::Reset},
        {"AdNetBInfo", &AdNetBInfo::Reset},
        {"Ads", &Ads::Reset},
        {"AppOpenAdManager", &AppOpenAdManager::Reset},
        {"AdNetAController", [] { AdNetAController::instance = nullptr; }},
        {"Cs_PlayTamsel", [] { Cs_PlayTamsel::Play_Pa = TableFlow::None; }},  // its live pointer: as Loading's
        {"Cs_VornCompare", nullptr, "its live pointer is cleared as the engine's reset drops the game"},
        {"Loading", nullptr, "its live pointer is cleared as the engine's reset drops the screen"},
        {"Device", &Device::Reset},
        {"AudioListener", [] { AudioListener::SetPause(false); }},
        {"Audio", nullptr, "its pause flag is AudioListener's, reset above"},
        {"Clock", nullptr, "its fake time is a test's, which sets it up and keeps it across relaunches"},
        {"PlayerPrefs", nullptr, "its save health goes with the store: every start installs one with PlayerPrefs::Use"},
        {"Log", nullptr, "its sink and quiet flag belong to whoever runs the game (front end, soak or test)"},
        {"LogFile", nullptr, "the log file stays open for the whole process"},
        {"TextEncoding", nullptr, "a per-thread cache of converters, the same for every game"},
        {"AudioGroups", &AudioSystem::ResetGroupVolumes},
        {"UIFocus", &UIFocus::Reset},
    };
    return holders;
}

// Goes through the list once, first to last. Engine comes first, so the live pointers of Loading
// and Cs_VornCompare are already cleared by the time the later resets run.
void ProcessState::ResetAll() {
    for (const Holder& h : Holders()) {
        // Entries such as SceneVersion and Clock have no function and are passed over; calling
        // through the null pointer would crash.
        if (h.reset) h.reset();
    }
}
