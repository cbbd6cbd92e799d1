// Starting the game.
#include "content/Boot.h"

#include "ads/AdNetAController.h"
#include "ads/AdNetAInfo.h"
#include "ads/AdNetBInfo.h"
#include "ads/Ads.h"
#include "ads/AppOpenAdManager.h"
#include "content/Content.h"
#include "content/FirstScene.h"
#include "platform/Engine.h"
#include "platform/PlayerPrefs.h"
#include "platform/adsdk/AdSdkHost.h"
#include "slot_core/GsData.h"
#include "slot_core/PendingWin.h"
#include "slot_core/Vorn_Data.h"
#include "table/Cs_PlayTamsel.h"

void Boot::InstallEngineHooks() { AdSdkHost::AttachToEngine(); }

void Boot::StartGame() {
    InstallEngineHooks();
    Content::RegisterAll();
    BuildFirstScene();
}

void Boot::Shutdown() {
    Engine::Instance().Reset();
    AdSdkHost::Reset();
    PlayerPrefs::Save();
}

void Boot::ResetForNewProcess() {
    AdSdkHost::Reset();
    Vorn_Data::Reset();
    GsData::Reset();
    PendingWin::Reset();
    AdNetAInfo::Reset();
    AdNetBInfo::Reset();
    Ads::Reset();
    AppOpenAdManager::Reset();
    AdNetAController::instance = nullptr;
    Cs_PlayTamsel::Play_Pa = TableFlow::None;
}
