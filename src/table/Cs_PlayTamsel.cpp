// Slot table controller: set-up at creation and before the first frame, the
// flow state, the credit store and the way back to the lobby.
#include "table/Cs_PlayTamsel.h"

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/NumberFormat.h"
#include "platform/PlayerPrefs.h"
#include "platform/Templates.h"
#include "platform/UI.h"
#include "screens/Cs_MsgTip.h"
#include "slot_core/GameNames.h"
#include "slot_core/GsData.h"
#include "slot_core/Lang.h"
#include "slot_core/MyTools.h"
#include "slot_core/PendingWin.h"
#include "slot_core/Vorn_Data.h"
#include "table/Cs_FreeCoins.h"
#include "table/Cs_RollVorn.h"
#include "util/Saturating.h"

void Cs_PlayTamsel::ChangePlayFlow(TableFlow::Name GoTo) {
    Log::Info(Play_Pa + "-->" + GoTo);
    Play_Pa = GoTo;
}

void Cs_PlayTamsel::EnterFlow(TableFlow::Name next) {
    ChangePlayFlow(next);
    if (live_) live_->OnEnter(next);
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
        if (BTN_Stop) {
            BTN_Stop->gameObject()->SetActive(true);
            BTN_Stop->interactable = true;
        }
        // The bet and the win it bought are saved together, so no moment
        // exists at which the bet is stored as taken and the win is nowhere.
        StoreCredit();
        PlayRoll(RollRuning, true);
    } else if (state == TableFlow::WaitCompare) {
        // No stamp: from the double-coins offer the auto-play delay still
        // runs from the reels' stop.
        ShowCompareButtons(true);
        NeedAddScore = Vorn_Data::WinScore;
    } else if (state == TableFlow::Compare) {
        // The offer goes with the win the compare game takes over.
        if (cs_freecoins) cs_freecoins->Fun_Btn_Close();
        CompareUI = Templates::Instantiate(paths::kCompare, gameObject());
        DestroyFlyCoin();
        DestroyBigWin();
    } else if (state == TableFlow::AddCoin) {
        // The win is taken: an offer still on screen would double a win that
        // is already counting in. The compare and take buttons stay until
        // "PA_Init" hides them.
        if (cs_freecoins) cs_freecoins->Fun_Btn_Close();
        Stamp();
        NeedAddScore = Vorn_Data::WinScore;
    } else if (state == TableFlow::Ads_cnt02) {
        if (WaitUI) WaitUI->SetActive(true);
    } else if (state == TableFlow::Ads_cnt) {
        const std::string count = std::to_string(Ads_NeedCnt);
        ShowMsg(Lang("Spin " + count + "次!\n\n+ 5000", "Spin " + count + " Complete!\n\n+ 5000"), "", "", "GO",
                "ShowAD");
        if (Txt_Credit) Txt_Credit->text = NumberFormat::Plain(Vorn_Data::MyCoins);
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

int64_t Cs_PlayTamsel::CreditInStore() const {
    // A count-up only moves coins from the win into the credit: until it ends
    // the store keeps both as they were when it started.
    if (!CountRunning()) return Vorn_Data::MyCoins;
    return SaturatingAdd(Vorn_Data::MyCoins, NeedAddScore - Vorn_Data::WinScore);
}

int64_t Cs_PlayTamsel::OwedInStore() const {
    const TableFlow::Name s = Play_Pa;
    if (s == TableFlow::Compare) {
        // The compare game records the same sum itself when it changes it.
        const int64_t staged = PendingWin::Staged();
        return PendingWin::StakeKeptElsewhere() && staged >= 0 ? staged : Vorn_Data::WinScore;
    }
    const bool owed = s == TableFlow::Roll || s == TableFlow::ShowWin || s == TableFlow::DelayShowAds ||
                      s == TableFlow::WaitCompare || CountRunning();
    return owed ? Vorn_Data::WinScore : 0;
}

bool Cs_PlayTamsel::CountRunning() const {
    return Play_Pa == TableFlow::AddCoin && NeedAddScore > 0;
}

void Cs_PlayTamsel::StoreCredit() {
    storedCredit_ = CreditInStore();
    MyTools::SetLong("Vorn_Credit", storedCredit_);
    PendingWin::Stage(OwedInStore());
    PlayerPrefs::Save();
}

void Cs_PlayTamsel::RaiseBetMax() {
    if (Vorn_Data::MyCoins > 1000000) Vorn_Data::BetMax = 10240;
    if (Vorn_Data::MyCoins > 100000000) Vorn_Data::BetMax = 40960;
}

void Cs_PlayTamsel::Awake() {
    live_ = this;
    Vorn_Data::Roll_Tx = Roll_Tx;
    Vorn_Data::MyCoins = GsData::MyCoins;
    RaiseBetMax();
    Roll_Audio = gameObject()->AddComponent<AudioSource>();
    Roll_Audio->rolloffMode = AudioRolloffMode::Linear;
    Sound_Audio = gameObject()->AddComponent<AudioSource>();
    Sound_Audio->rolloffMode = AudioRolloffMode::Linear;
}

void Cs_PlayTamsel::Start() {
    Ads_cnt = Ads_NeedCnt;
    if (PlayerPrefs::HasKey("Ads_cnt")) {
        // A value that is not a whole number (the store logs it) counts as a
        // fresh reload rather than as 0, which would pay a bonus nobody earned.
        Ads_cnt = PlayerPrefs::GetInt("Ads_cnt", Ads_NeedCnt);
        Log::Info("Ads_cnt:" + std::to_string(Ads_cnt));
        if (Ads_cnt < 0) {
            Log::Error("Ads_cnt: stored counter " + std::to_string(Ads_cnt) +
                       " is negative; it pays at the next round as a counter of 0 would");
        }
    } else {
        PlayerPrefs::SetInt("Ads_cnt", Ads_cnt);
        PlayerPrefs::Save();
    }
    if (Txt_AdsCnt) Txt_AdsCnt->text = "Ads:" + std::to_string(Ads_cnt);
    if (WaitUI) WaitUI->SetActive(false);
    for (size_t i = 0; i < 9 && i < Cs_Roll.size(); ++i) {
        if (Cs_Roll[i]) Cs_Roll[i]->SetIni(Roll_Tx, static_cast<int32_t>(i));
    }
    if (BTN_Stop) BTN_Stop->gameObject()->SetActive(false);
    if (Txt_Credit) Txt_Credit->text = NumberFormat::Grouped(Vorn_Data::MyCoins);
    Vorn_Data::TotalBet = Vorn_Data::OneBet;
    if (Txt_TotalBet) Txt_TotalBet->text = NumberFormat::Plain(Vorn_Data::TotalBet);
    if (Txt_WinScore) Txt_WinScore->text = "0";
    if (Txt_GameTip) Txt_GameTip->text = Lang("下注或SPIN", "SPIN or BET");
    if (Img_IsAuto) Img_IsAuto->gameObject()->SetActive(false);
    EnterFlow(TableFlow::Init);
}

void Cs_PlayTamsel::OnDestroy() {
    if (live_ == this) live_ = nullptr;
    // The coin effect is a top-level object; it leaves with the table.
    DestroyFlyCoin();
}

void Cs_PlayTamsel::GoLobby() {
    // Whatever happened since the last store (a reward paid while leaving),
    // the lobby and the next table start from the credit the table had.
    GsData::MyCoins = Vorn_Data::MyCoins;
    StoreCredit();
    Templates::Instantiate(paths::kLobby);
    Object::Destroy(gameObject());
}

bool Cs_PlayTamsel::CompareOpen() const {
    for (const auto& child : gameObject()->children()) {
        if (child.get() == CompareUI && !child->IsDestroyed()) return true;
    }
    return false;
}

void Cs_PlayTamsel::Stamp() {
    NowTimers = Time::time();
}

bool Cs_PlayTamsel::Since(float seconds) const {
    return Time::time() > NowTimers + seconds;
}

void Cs_PlayTamsel::Click() {
    if (!Sound_Audio) return;
    Sound_Audio->clip = Button;
    Sound_Audio->Play();
}

void Cs_PlayTamsel::ShowCompareButtons(bool on) {
    for (::Button* b : {BTN_Compare, BTN_AddSCore}) {
        if (!b) continue;
        b->interactable = on;
        b->gameObject()->SetActive(on);
    }
}

void Cs_PlayTamsel::DestroyFlyCoin() {
    if (FlyCoin) Object::Destroy(FlyCoin);
    FlyCoin = nullptr;
}

void Cs_PlayTamsel::DestroyBigWin() {
    if (bigwin) Object::Destroy(bigwin);
    bigwin = nullptr;
}

void Cs_PlayTamsel::ShowMsg(const std::string& text, const std::string& no, const std::string& go,
                            const std::string& ok, const std::string& mode) {
    if (MsgTip) MsgTip->SetActive(true);
    if (Js_Tip) Js_Tip->SetText(text, no, go, ok, mode);
}

bool Cs_PlayTamsel::MsgOpen() const {
    return MsgTip && MsgTip->activeSelf();
}

void Cs_PlayTamsel::PlayRoll(const AudioClip* clip, bool loop) {
    if (!Roll_Audio) return;
    Roll_Audio->clip = clip;
    Roll_Audio->loop = loop;
    Roll_Audio->Play();
}

void Cs_PlayTamsel::SetAuto(bool on) {
    IsAutoPlay = on;
    if (Img_IsAuto) Img_IsAuto->gameObject()->SetActive(on);
}

void Cs_PlayTamsel::ForEachWired(const Visit& visit) const {
    for (const Sprite* s : Roll_Tx) visit("Roll_Tx", s);
    for (const Cs_RollVorn* c : Cs_Roll) visit("Cs_Roll", c);
    visit("PayTableUI", PayTableUI);
    visit("Txt_TotalBet", Txt_TotalBet);
    visit("Txt_Credit", Txt_Credit);
    visit("Txt_WinScore", Txt_WinScore);
    visit("Txt_AdsCnt", Txt_AdsCnt);
    visit("Txt_GameTip", Txt_GameTip);
    visit("BTN_Spin", BTN_Spin);
    visit("BTN_Stop", BTN_Stop);
    visit("BTN_Compare", BTN_Compare);
    visit("BTN_AddSCore", BTN_AddSCore);
    visit("Img_IsAuto", Img_IsAuto);
    visit("MyBTN_SoundOff", MyBTN_SoundOff);
    for (const Sprite* s : Sound_Tx) visit("Sound_Tx", s);
    visit("WaitUI", WaitUI);
    visit("LoadWaitUI", LoadWaitUI);
    visit("Button", Button);
    visit("RollRuning", RollRuning);
    visit("RollStop", RollStop);
    visit("Roll_Win", Roll_Win);
    visit("AddCoin", AddCoin);
    visit("MsgTip", MsgTip);
    visit("Js_Tip", Js_Tip);
    visit("cs_freecoins", cs_freecoins);
    visit("BTN_GameQuit", BTN_GameQuit);
}
