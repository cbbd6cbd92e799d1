// Slot table play flow: the one way the state changes (EnterFlow and the
// entry actions of each state) and the per-frame dispatch over Play_Pa.
#include "ads/AdNetAInfo.h"
#include "ads/AdNetBAgent.h"
#include "ads/AdNetBInfo.h"
#include "ads/Ads.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NumberFormat.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Templates.h"
#include "platform/UI.h"
#include "slot_core/ConfirmWord.h"
#include "slot_core/GameNames.h"
#include "slot_core/GsData.h"
#include "slot_core/Lang.h"
#include "slot_core/Settings.h"
#include "slot_core/SpinHistory.h"
#include "slot_core/Vorn_Data.h"
#include "table/Cs_BigWin.h"
#include "table/Cs_FreeCoins.h"
#include "table/Cs_PlayTamsel.h"
#include "table/Cs_RollVorn.h"
#include "table/Cs_WinLines.h"
#include "util/Saturating.h"

void Cs_PlayTamsel::ChangePlayFlow(TableFlow::Name GoTo) {
    Log::Info(Play_Pa + "-->" + GoTo);
    Play_Pa = GoTo;
}

void Cs_PlayTamsel::EnterFlow(TableFlow::Name next) {
    ChangePlayFlow(next);
    if (!live_) return;
    live_->OnEnter(next);
    // A button press moves the flow between frames: its looks follow at once.
    live_->ShowWhatCanAct();
}

void Cs_PlayTamsel::OnEnter(TableFlow::Name state) {
    if (state == TableFlow::Init) {
        DestroyFlyCoin();
        Stamp();
    } else if (state == TableFlow::Play || state == TableFlow::ShowWin || state == TableFlow::DelayShowAds ||
               state == TableFlow::WaitAD || state == TableFlow::ExitGame) {
        Stamp();  // the state's delay or bounded wait runs from here
    } else if (state == TableFlow::Roll) {
        if (BTN_Spin) BTN_Spin->gameObject()->SetActive(false);
        if (BTN_Stop) BTN_Stop->gameObject()->SetActive(true);
        // The bet and the win it bought are saved together, so no moment
        // exists at which the bet is stored as taken and the win is nowhere;
        // the spin's history entry goes in the same commit.
        SpinHistory::RecordSpin(Vorn_Data::MyCoins);
        StoreCredit();
        if (WinLines) WinLines->Hide();
        PlayRoll(RollRuning, true);
    } else if (state == TableFlow::WaitCompare) {
        // No stamp: from the double-coins offer the auto-play delay still
        // runs from the reels' stop.
        ShowCompareButtons(true);
        NeedAddScore = Vorn_Data::WinScore;
    } else if (state == TableFlow::Compare) {
        // The offer goes with the win the compare game takes over.
        CloseOffer();
        CompareUI = Templates::Instantiate(paths::kCompare, gameObject());
        DestroyFlyCoin();
        DestroyBigWin();
    } else if (state == TableFlow::AddCoin) {
        // The win is taken: an offer still on screen would double a win that
        // is already counting in. The compare and take buttons stay until
        // "PA_Init" hides them.
        CloseOffer();
        Stamp();
        NeedAddScore = Vorn_Data::WinScore;
    } else if (state == TableFlow::Ads_cnt02) {
        if (WaitUI) WaitUI->SetActive(true);
    } else if (state == TableFlow::Ads_cnt) {
        const std::string count = std::to_string(Ads_NeedCnt);
        ShowMsg(Lang("旋轉 " + count + " 次完成！\n\n+ 5,000", "Spin " + count + " Complete!\n\n+ 5,000"), "", "",
                ConfirmWord(), "ShowAD");
        if (Txt_Credit) Txt_Credit->text = NumberFormat::Grouped(Vorn_Data::MyCoins);
    } else if (state == TableFlow::GoLobby01) {
        Stamp();
        if (LoadWaitUI) LoadWaitUI->SetActive(true);
    }
    // "Pa_Ads_cnt01" and "PA_GoLobby" act in their first frame.
}

int32_t Cs_PlayTamsel::CkeckRoll_OK() const {
    int32_t n = 0;
    for (size_t i = 0; i < 9 && i < Cs_Roll.size(); ++i) {
        if (Cs_Roll[i] && Cs_Roll[i]->Roll_Ok) ++n;
    }
    return n;
}

void Cs_PlayTamsel::Stamp() {
    NowTimers = Time::time();
}

bool Cs_PlayTamsel::Since(float seconds) const {
    return Time::time() > NowTimers + seconds;
}

void Cs_PlayTamsel::ShowCompareButtons(bool on) {
    // Whether they can act is ShowWhatCanAct's to say.
    for (::Button* b : {BTN_Compare, BTN_AddSCore}) {
        if (b) b->gameObject()->SetActive(on);
    }
}

void Cs_PlayTamsel::PlayRoll(const AudioClip* clip, bool loop) {
    if (!Roll_Audio) return;
    Roll_Audio->clip = clip;
    Roll_Audio->loop = loop;
    Roll_Audio->Play();
}

void Cs_PlayTamsel::CloseOffer() {
    if (cs_freecoins && cs_freecoins->gameObject()->activeSelf()) cs_freecoins->Fun_Btn_Close();
}

void Cs_PlayTamsel::Update() {
    const TableFlow::Name s = Play_Pa;
    if (s == TableFlow::Init) {
        Flow_Init();
    } else if (s == TableFlow::Play) {
        Flow_Play();
    } else if (s == TableFlow::Roll) {
        Flow_Roll();
    } else if (s == TableFlow::ShowWin) {
        Flow_ShowWin();
    } else if (s == TableFlow::DelayShowAds) {
        Flow_DelayShowAds();
    } else if (s == TableFlow::WaitCompare) {
        Flow_WaitCompare();
    } else if (s == TableFlow::Compare) {
        Flow_Compare();
    } else if (s == TableFlow::AddCoin) {
        Flow_AddCoin();
    } else if (s == TableFlow::Ads_cnt02) {
        Flow_Ads_cnt02();
    } else if (s == TableFlow::WaitAD) {
        Flow_WaitAD();
    } else if (s == TableFlow::Ads_cnt) {
        Flow_Ads_cnt();
    } else if (s == TableFlow::Ads_cnt01) {
        Flow_Ads_cnt01();
    } else if (s == TableFlow::GoLobby) {
        Flow_GoLobby();
    } else if (s == TableFlow::GoLobby01) {
        Flow_GoLobby01();
    } else if (s == TableFlow::ExitGame) {
        Flow_ExitGame();
    }
    // Any other value does nothing.
    if (!IsLive()) return;  // left for the lobby this frame
    AdPurposeRewards();
    KeepCoinsStored();
    ShowWhatCanAct();
}

void Cs_PlayTamsel::Flow_Init() {
    if (Txt_GameTip) Txt_GameTip->text = Lang("下注或旋轉", "SPIN or BET");
    Stamp();
    if (BTN_Stop) BTN_Stop->gameObject()->SetActive(false);
    if (BTN_Spin) BTN_Spin->gameObject()->SetActive(true);
    ShowCompareButtons(false);
    Ads_cnt = Ads_cnt > 1 ? Ads_cnt - 1 : 0;
    if (Ads_cnt == 0) {
        Vorn_Data::MyCoins = SaturatingAdd(Vorn_Data::MyCoins, 5000);
        // The counter goes into the store already reloaded, in the commit
        // that pays the bonus: leaving during the wait cannot earn it twice.
        PlayerPrefs::SetInt("Ads_cnt", Ads_NeedCnt);
        StoreCredit();
        if (IsAutoPlay) StopAuto(AutoPlayRun::OnBonus(Settings::Current().autoPlay));
        // The player sees the bonus at once, not only after the next spin.
        if (Txt_Credit) Txt_Credit->text = NumberFormat::Grouped(Vorn_Data::MyCoins);
        EnterFlow(TableFlow::Ads_cnt02);
    } else {
        EnterFlow(TableFlow::Play);
        PlayerPrefs::SetInt("Ads_cnt", Ads_cnt);
        PlayerPrefs::Save();
    }
    ShowAdsCnt();
    DestroyBigWin();
}

void Cs_PlayTamsel::ShowAdsCnt() {
    if (!Txt_AdsCnt) return;
    // 0 only while the bonus is being paid; the counter reloads after it.
    const std::string n = std::to_string(Ads_cnt);
    if (Ads_cnt <= 0) {
        Txt_AdsCnt->text = Lang("免費金幣送出！", "Free coins now!");
    } else if (Ads_cnt == 1) {
        Txt_AdsCnt->text = Lang("再轉 1 次送金幣", "Free coins in 1 spin");
    } else {
        Txt_AdsCnt->text = Lang("再轉 " + n + " 次送金幣", "Free coins in " + n + " spins");
    }
}

void Cs_PlayTamsel::Flow_Play() {
    // An open message box (the quit question, a reward note) or a panel over
    // the table holds auto-play, so nothing moves under a question the player
    // has not answered or behind a panel the player is reading.
    if (!IsAutoPlay || MsgOpen() || PanelOpen() || !Since(1.5f)) return;
    if (AutoStopsBeforeSpin()) return;
    if (Vorn_Data::MyCoins < Vorn_Data::TotalBet) {
        // Auto-play cannot go on; stop it rather than asking for a rewarded
        // video on the player's behalf every time one loads.
        StopAuto(Lang("自動停止：金幣不足以下注", "Auto stopped: too few coins for the bet"));
        return;
    }
    Fun_BTN_Spin();
}

void Cs_PlayTamsel::Flow_Roll() {
    if (CkeckRoll_OK() != 9) return;
    if (Roll_Audio) Roll_Audio->Stop();
    if (Txt_WinScore) Txt_WinScore->text = NumberFormat::Grouped(Vorn_Data::WinScore);
    if (Vorn_Data::WinScore < 1) {
        EnterFlow(TableFlow::Init);
        PlayRoll(RollStop, false);
        return;
    }
    Set_FlyCoin();
    ShowWinBox();
    if (Txt_GameTip) Txt_GameTip->text = Lang("你贏了！！", "You Win!!");
    // A win the player asked to see stops the run here, before it is taken.
    if (IsAutoPlay)
        StopAuto(AutoPlayRun::AfterWin(Settings::Current().autoPlay, Vorn_Data::WinScore, Vorn_Data::IsBigWin));
    if (Vorn_Data::IsBigWin) {
        DestroyBigWin();
        bigwin =
            Templates::Instantiate(Vorn_Data::WinScore >= 50000 ? paths::kBigWin02 : paths::kBigWin03, gameObject());
        if (bigwin) {
            if (auto* counter = bigwin->GetComponentInChildren<Cs_BigWin>()) {
                counter->NeedShowScore = Vorn_Data::WinScore;
            }
        }
    } else if (!IsAutoPlay && Random::Range(0, 100) <= 9) {
        EnterFlow(TableFlow::DelayShowAds);  // the offer path starts no win sound
        return;
    }
    EnterFlow(TableFlow::ShowWin);
    PlayRoll(Roll_Win, false);
}

void Cs_PlayTamsel::Flow_ShowWin() {
    if (!Since(1.5f)) return;
    if (Vorn_Data::WinScore <= 100000) {
        Stamp();  // auto-play takes the win 1.5 s from here
        EnterFlow(TableFlow::WaitCompare);
    } else {
        EnterFlow(TableFlow::AddCoin);
    }
}

void Cs_PlayTamsel::Flow_DelayShowAds() {
    if (!Since(1.0f)) return;
    if (cs_freecoins) cs_freecoins->Set_FreeCoins(Vorn_Data::WinScore);
    EnterFlow(TableFlow::WaitCompare);
}

void Cs_PlayTamsel::Flow_WaitCompare() {
    if (!IsAutoPlay || !Since(1.5f)) return;
    EnterFlow(TableFlow::AddCoin);
}

void Cs_PlayTamsel::Flow_Compare() {
    if (!Vorn_Data::Conpare_OK) return;
    Vorn_Data::Conpare_OK = false;
    CompareUI = nullptr;
    ShowCompareButtons(false);
    if (Txt_WinScore) Txt_WinScore->text = NumberFormat::Grouped(Vorn_Data::WinScore);
    NeedAddScore = Vorn_Data::WinScore;
    EnterFlow(Vorn_Data::WinScore < 1 ? TableFlow::Init : TableFlow::AddCoin);
}

void Cs_PlayTamsel::Flow_AddCoin() {
    if (!AddScore()) return;
    EnterFlow(TableFlow::Init);
}

void Cs_PlayTamsel::Flow_Ads_cnt02() {
    if (!Since(2.0f)) return;
    if (WaitUI) WaitUI->SetActive(false);
    EnterFlow(ShowAppAds() ? TableFlow::WaitAD : TableFlow::Play);
    Ads_cnt = Ads_NeedCnt;
    PlayerPrefs::SetInt("Ads_cnt", Ads_cnt);
    PlayerPrefs::Save();
    ShowAdsCnt();
}

namespace {
// A show network B could not open ends the wait as a skipped one would.
bool InterstitialBEnded() {
    return AdNetBInfo::Ads_Flow == "Video_ShowAds_OK" || AdNetBInfo::Ads_Flow == "Video_ShowAds_Skipped" ||
           AdNetBInfo::Ads_Flow == "Video_ShowAds_Failed";
}
}  // namespace

void Cs_PlayTamsel::Flow_WaitAD() {
    const bool ended = InterstitialBEnded() || AdNetAInfo::IsAdInterstitial_Close == "Closed";
    if (!ended) {
        if (!Since(kAdWaitLimit)) return;
        // The ad failed to show or never reported its end: go on as if skipped.
        Log::Info("PA_WaitAD: no end of the interstitial reported, going on");
    }
    EnterFlow(TableFlow::Ads_cnt);
}

void Cs_PlayTamsel::Flow_Ads_cnt() {
    // Waits for the note's OK. A reward paid meanwhile shows its own message in
    // the same box; once that is closed the note is gone, so play goes on as
    // if it had been confirmed rather than waiting for a button nobody sees.
    if (MsgTip && !MsgTip->activeSelf()) EnterFlow(TableFlow::Ads_cnt01);
}

void Cs_PlayTamsel::Flow_Ads_cnt01() {
    EnterFlow(TableFlow::Play);
}

void Cs_PlayTamsel::Flow_GoLobby() {
    const bool wasSet = GsData::IsNeedShowAds;
    GsData::IsNeedShowAds = !wasSet;
    if (wasSet) {
        GoLobby();
        return;
    }
    EnterFlow(TableFlow::GoLobby01);
}

void Cs_PlayTamsel::Flow_GoLobby01() {
    if (!Since(1.5f)) return;
    if (NetBReady(AdKind::Interstitial)) {
        Ads::MyAdNetB->ShowAd();
        EnterFlow(TableFlow::ExitGame);
    } else {
        GoLobby();
    }
}

void Cs_PlayTamsel::Flow_ExitGame() {
    if (!InterstitialBEnded()) {
        if (!Since(kAdWaitLimit)) return;
        Log::Info("ExitGame: no end of the interstitial reported, leaving");
    }
    GoLobby();
}
