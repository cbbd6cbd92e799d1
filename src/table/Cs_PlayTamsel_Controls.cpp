// Slot table buttons: spin, stop, the bet ladder, auto-play, pay table,
// compare, take, sound and quit. Each handler ignores a press outside the
// states it is meant for, and a button that cannot act looks disabled.
#include "ads/AdNetAInfo.h"
#include "ads/Ads.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/NumberFormat.h"
#include "platform/UI.h"
#include "slot_core/ConfirmWord.h"
#include "slot_core/GameNames.h"
#include "slot_core/GsData.h"
#include "slot_core/Lang.h"
#include "slot_core/Settings.h"
#include "slot_core/Vorn_Data.h"
#include "table/Cs_PlayTamsel.h"
#include "table/Cs_RollVorn.h"
#include "table/TableControls.h"

void Cs_PlayTamsel::Fun_BTN_Spin() {
    if (Play_Pa != TableFlow::Play) return;
    if (Vorn_Data::MyCoins >= Vorn_Data::TotalBet) {
        Vorn_Data::MyCoins -= Vorn_Data::TotalBet;
        if (IsAutoPlay) autoRun_.Spun();
        if (Txt_Credit) Txt_Credit->text = NumberFormat::Grouped(Vorn_Data::MyCoins);
        if (Txt_GameTip) Txt_GameTip->text = Lang("祝你好運！", "Good Luck!");
        Vorn_Data::Get_Roll_Fin();
        for (size_t i = 0; i < 9 && i < Cs_Roll.size(); ++i) {
            if (Cs_Roll[i]) Cs_Roll[i]->Go(Vorn_Data::Roll_Frame[i]);
        }
        EnterFlow(TableFlow::Roll);
    } else if (AdNetAInfo::IsVideoLoaded == "Yes") {
        // Too little credit: offer network A's rewarded video if one is loaded.
        // It is the table's own offer, so it pays the table's free coins; left
        // without a purpose it would pay nothing, or double a stale win.
        AdNetAInfo::IsVideoLoaded = "Show";
        Ads::Ads_mode = "Coins";
    } else {
        ShowNoCoinsNote();
    }
}

void Cs_PlayTamsel::ShowNoCoinsNote() {
    // What helps depends on whether the lowest bet is still within reach.
    const bool canLower = Vorn_Data::MyCoins >= Vorn_Data::OneBet;
    const char* note =
        canLower ? Lang("金幣不足，無法以這個下注旋轉！\n\n請降低下注再試。",
                        "Not enough coins for this bet!\n\nLower the bet to spin again.")
                 : Lang("金幣不足，無法旋轉！\n\n目前沒有廣告可領免費金幣，\n請稍後再按免費金幣。",
                        "Not enough coins to spin!\n\nNo free-coins ad right now:\ntry Free Coins again later.");
    ShowMsg(note, "", "", ConfirmWord(), "Nothing");
}

void Cs_PlayTamsel::Fun_BTN_Stop() {
    if (Play_Pa != TableFlow::Roll) return;
    for (size_t i = 0; i < 9 && i < Cs_Roll.size(); ++i) {
        if (Cs_Roll[i] && Cs_Roll[i]->Roll_Cnt >= 1) Cs_Roll[i]->Roll_Cnt = 1;
    }
    ShowWhatCanAct();  // nothing left to cut short: STOP greys at once
}

void Cs_PlayTamsel::Fun_BTN_BetMax() {
    if (Play_Pa != TableFlow::Play) return;
    RaiseBetMax();
    Vorn_Data::TotalBet = Vorn_Data::BetMax;
    if (Txt_TotalBet) Txt_TotalBet->text = NumberFormat::Grouped(Vorn_Data::TotalBet);
    Click();
}

void Cs_PlayTamsel::Fun_BTN_BetAdd() {
    if (Play_Pa != TableFlow::Play) return;
    RaiseBetMax();
    if (Vorn_Data::TotalBet < Vorn_Data::BetMax) Vorn_Data::TotalBet = 2 * Vorn_Data::TotalBet;
    if (Txt_TotalBet) Txt_TotalBet->text = NumberFormat::Grouped(Vorn_Data::TotalBet);
    Click();
}

void Cs_PlayTamsel::Fun_BTN_BetSub() {
    if (Play_Pa != TableFlow::Play) return;
    if (Vorn_Data::TotalBet > Vorn_Data::OneBet) Vorn_Data::TotalBet = Vorn_Data::TotalBet / 2;
    if (Txt_TotalBet) Txt_TotalBet->text = NumberFormat::Grouped(Vorn_Data::TotalBet);
    Click();
}

void Cs_PlayTamsel::Fun_BTN_AutoPlay() {
    SetAuto(!IsAutoPlay);
    if (IsAutoPlay) autoRun_.Begin(Settings::Current().autoPlay.count);
    if (IsAutoPlay && Play_Pa == TableFlow::Play && !AutoStopsBeforeSpin()) Fun_BTN_Spin();
}

void Cs_PlayTamsel::Fun_BTN_PayTable() {
    IsPayTableUI = !IsPayTableUI;
    if (PayTableUI) PayTableUI->gameObject()->SetActive(IsPayTableUI);
    Click();
}

void Cs_PlayTamsel::Fun_BTN_Compare() {
    if (Play_Pa != TableFlow::WaitCompare) return;
    EnterFlow(TableFlow::Compare);
}

void Cs_PlayTamsel::Fun_BTN_AddScore() {
    // In "PA_Compare" only when no compare game runs (it could not be
    // opened): taking the old win while one plays on would pay the stake twice.
    if (Play_Pa == TableFlow::WaitCompare || (Play_Pa == TableFlow::Compare && !CompareOpen())) {
        EnterFlow(TableFlow::AddCoin);
    }
}

void Cs_PlayTamsel::Fun_Btn_SoundOff() {
    Vorn_Data::IsSoundOff = !Vorn_Data::IsSoundOff;
    if (MyBTN_SoundOff) {
        if (auto* img = MyBTN_SoundOff->gameObject()->GetComponent<Image>()) {
            img->sprite = Sound_Tx[Vorn_Data::IsSoundOff ? 1 : 0];
        }
    }
    AudioListener::SetPause(Vorn_Data::IsSoundOff);
}

void Cs_PlayTamsel::Fun_Btn_GameQuit() {
    // Only while waiting for a spin: then nothing is spinning, waiting or
    // counting, and the credit handed to the lobby is the whole credit.
    if (Play_Pa != TableFlow::Play) return;
    GsData::MyCoins = Vorn_Data::MyCoins;
    StoreCredit();
    ShowMsg(Lang("是否返回選單？", "Back To Menu?"), Lang("否", "No"), Lang("是", "Yes"), "", "GoLobby");
}

bool Cs_PlayTamsel::CompareOpen() const {
    for (const auto& child : gameObject()->children()) {
        if (child.get() == CompareUI && !child->IsDestroyed()) return true;
    }
    return false;
}

void Cs_PlayTamsel::ShowWhatCanAct() {
    using TableControls::Control;
    TableControls::Moment now;
    now.state = Play_Pa;
    now.compareOpen = CompareOpen();
    for (const Cs_RollVorn* cell : Cs_Roll) {
        // At 1 the cell already turns to its symbol at the next shift.
        if (cell && cell->Roll_Cnt > 1) now.reelsToStop = true;
    }
    const struct {
        ::Button* button;
        Control control;
    } controls[] = {
        {BTN_Spin, Control::Spin},     {BTN_Stop, Control::Stop},     {BTN_BetSub, Control::Bet},
        {BTN_BetAdd, Control::Bet},    {BTN_BetMax, Control::Bet},    {BTN_Compare, Control::Compare},
        {BTN_AddSCore, Control::Take}, {BTN_GameQuit, Control::Quit},
    };
    for (const auto& c : controls) {
        if (c.button) c.button->interactable = TableControls::CanAct(c.control, now);
    }
}
