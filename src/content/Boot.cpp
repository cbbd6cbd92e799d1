// Starting the game.
#include "content/Boot.h"

#include "content/Content.h"
#include "content/FirstScene.h"
#include "content/ProcessState.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/adsdk/AdSdkHost.h"
#include "slot_core/Settings.h"
#include "slot_core/SpinHistory.h"

// Brings the game up in a fixed order, with engine hooks and templates in place before the saved
// state is loaded and the first scene built, and takes it down again, saving preferences last.
void Boot::InstallEngineHooks() {
    AdSdkHost::AttachToEngine();
}

void Boot::StartGame() {
    InstallEngineHooks();
    Content::RegisterAll();
    Settings::Load();
    SpinHistory::Load();
    BuildFirstScene();
}

void Boot::Shutdown() {
    Engine::Instance().Reset();
    AdSdkHost::Reset();
    PlayerPrefs::Save();
}

void Boot::ResetForNewProcess() {
    ProcessState::ResetAll();
}
