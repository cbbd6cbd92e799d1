// The lobby: balance, free coins for a rewarded ad, web pages, quit, and the
// way to the slot table.
#include "screens/MyLobby.h"

#include "ads/AdNetAInfo.h"
#include "ads/AdNetBAgent.h"
#include "ads/AdNetBInfo.h"
#include "ads/Ads.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/NumberFormat.h"
#include "platform/PlayerPrefs.h"
#include "platform/Templates.h"
#include "platform/UI.h"
#include "screens/Cs_MsgTip.h"
#include "slot_core/ConfirmWord.h"
#include "slot_core/GameNames.h"
#include "slot_core/GsData.h"
#include "slot_core/Lang.h"
#include "slot_core/MyTools.h"
#include "util/Saturating.h"

namespace {
constexpr const char* kCreditKey = "Vorn_Credit";

bool NetBRewardReady() {
    return Ads::MyAdNetB && Ads::MyAdNetB->IsReadyShow();
}

void ShowNetBReward() {
    if (Ads::MyAdNetB) Ads::MyAdNetB->ShowRewardedAd();
}
}  // namespace

void MyLobby::Start() {
    ShowCoins();
}

void MyLobby::Update() {
    Check_Ads_Coins();
}

void MyLobby::Check_Ads_Coins() {
    if (!(Ads::Ads_mode == "Coins")) return;
    if (AdNetBInfo::Ads_Flow == "ShowAds_Failed" || AdNetAInfo::IsVideoShowed == "Show_Failed") {
        // The video asked for could not open: the press still gets its answer.
        if (AdNetBInfo::Ads_Flow == "ShowAds_Failed") AdNetBInfo::Ads_Flow = "";
        if (AdNetAInfo::IsVideoShowed == "Show_Failed") AdNetAInfo::IsVideoShowed = "";
        ShowNoAdNote();
        return;
    }
    if (AdNetBInfo::Ads_Flow == "ShowAds_OK") {
        AdNetBInfo::Ads_Flow = "";
        Grant();
    } else if (AdNetAInfo::IsVideoShowed == "Show_Ok") {
        Grant();
        AdNetAInfo::IsVideoShowed = "";
    } else {
        return;
    }
    MyTools::SetLong(kCreditKey, GsData::MyCoins);
    PlayerPrefs::Save();
    ShowCoins();
}

void MyLobby::Grant() {
    GsData::MyCoins = SaturatingAdd(GsData::MyCoins, kFreeCoins);
    ShowMessage(Lang("+ 3,000\n\n金幣：", "+ 3,000\n\nCoins: ") + NumberFormat::Grouped(GsData::MyCoins));
}

void MyLobby::BTN_FreeCoins() {
    const bool aReady = AdNetAInfo::IsVideoLoaded == "Yes";
    if (NetBRewardReady() && aReady) {
        // Both ready: the networks take turns, network B first.
        if (Ads_mode != 0) {
            AdNetAInfo::IsVideoLoaded = "Show";
            Ads_mode = 0;
        } else {
            ShowNetBReward();
            Ads_mode = 1;
        }
    } else if (NetBRewardReady()) {
        ShowNetBReward();
    } else if (aReady) {
        AdNetAInfo::IsVideoLoaded = "Show";
    } else {
        ShowNoAdNote();
    }
    Ads::Ads_mode = "Coins";
}

void MyLobby::ShowNoAdNote() {
    ShowMessage(Lang("目前無廣告!!\n\n並請開啟手機網路！", "Sorry! No Ad Video. \n\nPlease try again later!"));
}

void MyLobby::ShowMessage(const std::string& text) {
    if (MsgTip) MsgTip->SetActive(true);
    if (Cs_Tip) Cs_Tip->SetText(text, "", "", ConfirmWord(), "Nothing");
}

void MyLobby::ShowCoins() {
    if (Txt_MyCoins) Txt_MyCoins->text = NumberFormat::Grouped(GsData::MyCoins);
}

void MyLobby::BTN_QUIT() {
    Device::Quit();
}

// The device refuses (and logs) anything but a plain web address.
void MyLobby::Open(const std::string& url) {
    Device::OpenURL(url);
}

void MyLobby::BTN_Policy() {
    Open(Url_Policy);
}
void MyLobby::BTN_MoreGame() {
    Open(Url_MoreGame);
}
void MyLobby::BTN_Down_Murrow() {
    Open(Url_Murrow);
}
void MyLobby::BTN_Down_Pollik() {
    Open(Url_Pollik);
}

void MyLobby::BTN_PlayVornFruit() {
    // Keep the lobby when the table cannot be built (the engine logs why),
    // rather than leave the player on an empty screen.
    if (!Templates::Instantiate(Lang(paths::kTable, paths::kTableEn))) return;
    Object::Destroy(gameObject());
}

void MyLobby::ForEachWired(const Visit& visit) const {
    visit("Txt_MyCoins", Txt_MyCoins);
    visit("MsgTip", MsgTip);
    visit("Cs_Tip", Cs_Tip);
}
