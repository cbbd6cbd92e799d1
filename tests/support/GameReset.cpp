// Resets every static game holder between tests, as a fresh launch would.
#include "ads/AdNetAController.h"
#include "ads/AdNetAInfo.h"
#include "ads/AdNetBInfo.h"
#include "ads/Ads.h"
#include "ads/AppOpenAdManager.h"
#include "platform/Templates.h"
#include "platform/adsdk/AdSdkHost.h"
#include "slot_core/GsData.h"
#include "slot_core/Vorn_Data.h"
#include "support/Harness.h"
#include "table/Cs_PlayTamsel.h"

void ResetGameState() {
    AdSdkHost::Reset();
    Vorn_Data::Reset();
    GsData::Reset();
    AdNetAInfo::Reset();
    AdNetBInfo::Reset();
    Ads::Reset();
    AppOpenAdManager::Reset();
    AdNetAController::instance = nullptr;
    Cs_PlayTamsel::Play_Pa = "";
}
