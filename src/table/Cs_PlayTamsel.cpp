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
#include "slot_core/GsData.h"
#include "slot_core/MyTools.h"
#include "slot_core/PendingWin.h"
#include "slot_core/Vorn_Data.h"
#include "table/Cs_RollVorn.h"
#include "util/Saturating.h"

void Cs_PlayTamsel::ChangePlayFlow(const std::string& GoTo) {
    Log::Info(Play_Pa + "-->" + GoTo);
    Play_Pa = GoTo;
}

int32_t Cs_PlayTamsel::CkeckRoll_OK() const {
    int32_t n = 0;
    for (size_t i = 0; i < 9 && i < Cs_Roll.size(); ++i) {
        if (Cs_Roll[i] && Cs_Roll[i]->Roll_Ok) ++n;
    }
    return n;
}

const char* Cs_PlayTamsel::Lang(const char* zh, const char* en) { return GsData::LanguageMode == 0 ? zh : en; }

int64_t Cs_PlayTamsel::CreditInStore() const {
    // A count-up only moves coins from the win into the credit: until it ends
    // the store keeps both as they were when it started.
    if (!CountRunning()) return Vorn_Data::MyCoins;
    return SaturatingAdd(Vorn_Data::MyCoins, NeedAddScore - Vorn_Data::WinScore);
}

int64_t Cs_PlayTamsel::OwedInStore() const {
    const std::string& s = Play_Pa;
    if (s == "PA_Compare") {
        // The compare game records the same sum itself when it changes it.
        const int64_t staged = PendingWin::Staged();
        return PendingWin::StakeKeptElsewhere() && staged >= 0 ? staged : Vorn_Data::WinScore;
    }
    const bool owed = s == "PA_Roll" || s == "PA_ShowWin" || s == "Pa_DelayShowAds" || s == "PA_WaitCompare" ||
                      CountRunning();
    return owed ? Vorn_Data::WinScore : 0;
}

bool Cs_PlayTamsel::CountRunning() const { return Play_Pa == "PA_AddCoin" && NeedAddScore > 0; }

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
    ChangePlayFlow("PA_Init");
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
    Templates::Instantiate("Prefabs/MyLobby");
    Object::Destroy(gameObject());
}

bool Cs_PlayTamsel::CompareOpen() const {
    for (const auto& child : gameObject()->children()) {
        if (child.get() == CompareUI && !child->IsDestroyed()) return true;
    }
    return false;
}

void Cs_PlayTamsel::Stamp() { NowTimers = Time::time(); }

bool Cs_PlayTamsel::Since(float seconds) const { return Time::time() > NowTimers + seconds; }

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

bool Cs_PlayTamsel::MsgOpen() const { return MsgTip && MsgTip->activeSelf(); }

void Cs_PlayTamsel::SetAuto(bool on) {
    IsAutoPlay = on;
    if (Img_IsAuto) Img_IsAuto->gameObject()->SetActive(on);
}
