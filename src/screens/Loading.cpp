// The start-up screen: language, credit, screen set-up, the blink and the
// one start-up ad, then the hand-over to the lobby.
#include "screens/Loading.h"

#include <algorithm>

#include "ads/AdNetAInfo.h"
#include "ads/AdNetBAgent.h"
#include "ads/AdNetBInfo.h"
#include "ads/Ads.h"
#include "ads/AppOpenAdManager.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Templates.h"
#include "platform/UI.h"
#include "slot_core/GameNames.h"
#include "slot_core/GsData.h"
#include "slot_core/Lang.h"
#include "slot_core/MyTools.h"
#include "slot_core/PendingWin.h"
#include "util/Saturating.h"

namespace {
constexpr float kBlinkSeconds = 0.31f;
constexpr int32_t kBlinksBeforeNetB = 16;
constexpr int32_t kBlinksAtMost = 100;
}  // namespace

void Loading::Awake() {
    live_ = this;
}

void Loading::OnDestroy() {
    if (live_ == this) live_ = nullptr;
}

void Loading::Start() {
    const SystemLanguage lang = Device::Language();
    GsData::LanguageMode = (lang == SystemLanguage::Chinese || lang == SystemLanguage::ChineseTraditional) ? 0 : 1;
    // The first scene is built before the language is known.
    if (Txt_Load) Txt_Load->text = Lang("載入中…", "Loading...");
    NowTimers = Time::time();

    if (PlayerPrefs::HasKey(kCreditKey)) {
        // A value that is not a number reads as 0 and is replaced below.
        GsData::MyCoins = MyTools::GetLong(kCreditKey);
        if (GsData::MyCoins < 0) {
            // No play can take the credit below 0: the store was damaged or edited.
            Log::Error(std::string(kCreditKey) + ": stored credit " + std::to_string(GsData::MyCoins) +
                       " is negative; starting from " + std::to_string(kFreshCredit));
        }
        // A win the last run had not counted in yet is the player's.
        if (const int64_t owed = PendingWin::Take(); owed > 0) {
            GsData::MyCoins = SaturatingAdd(std::max<int64_t>(GsData::MyCoins, 0), owed);
            MyTools::SetLong(kCreditKey, GsData::MyCoins);
            PlayerPrefs::Save();
        }
        if (GsData::MyCoins < kLowestCredit) {
            GsData::MyCoins = kFreshCredit;
            MyTools::SetLong(kCreditKey, kFreshCredit);
            PlayerPrefs::Save();
        }
    } else {
        MyTools::SetLong(kCreditKey, GsData::MyCoins);
        PlayerPrefs::Save();
    }

    Device::SetResolution(640, 960, true);
    Device::SetNeverSleep(true);

    Tcnt = 0;
    NowTimers = Time::time();
}

void Loading::Update() {
    Blink();
    StepAds();
}

void Loading::Blink() {
    const float now = Time::time();
    if (now > NowTimers + kBlinkSeconds) {
        Isshow = !Isshow;
        if (Txt_Load) Txt_Load->gameObject()->SetActive(Isshow);
        ++Tcnt;
        NowTimers = now;
    }
}

void Loading::StepAds() {
    AppOpenAdManager* appOpen = AppOpenAdManager::Instance();
    AdNetBAgent* netB = Ads::MyAdNetB;
    if (Pa == "ad_01") {
        if (appOpen->IsAdAvailable()) {
            appOpen->ShowAdIfAvailable();
            Pa = "ad_02";
        } else if (Tcnt < kBlinksBeforeNetB) {
            // wait
        } else if (netB && netB->IsReady()) {
            netB->ShowAd();
            Pa = "ad_03";
        } else {
            GoLobby();
        }
    } else if (Pa == "ad_02") {
        if (appOpen->IsShowIngAd() > 2 || Tcnt > kBlinksAtMost) GoLobby();
    } else if (Pa == "ad_03") {
        // A show network B could not open ends the wait as a skipped one would.
        if (AdNetBInfo::Ads_Flow == "Video_ShowAds_OK" || AdNetBInfo::Ads_Flow == "Video_ShowAds_Skipped" ||
            AdNetBInfo::Ads_Flow == "Video_ShowAds_Failed" || Tcnt > kBlinksAtMost) {
            Pa = "ad_04";
            AdNetBInfo::Ads_Flow = "";
            AdNetAInfo::IsAdInterstitial_Close = "";
            GoLobby();
        }
    }
}

void Loading::GoLobby() {
    AdNetAInfo::BannerCmd = "Load";
    Templates::Instantiate(paths::kLobby);
    Object::Destroy(gameObject());
}
