// Slot table controller: set-up at creation and before the first frame, the
// message box and the way back to the lobby.

#include "table/Cs_PlayTamsel.h"

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/NumberFormat.h"
#include "platform/PlayerPrefs.h"
#include "platform/Templates.h"
#include "platform/UI.h"
#include "screens/Cs_MsgTip.h"
#include "slot_core/GameNames.h"
#include "slot_core/GsData.h"
#include "slot_core/Lang.h"
#include "slot_core/Vorn_Data.h"
#include "table/Cs_RollVorn.h"

// Both tests are strict and run from low to high, so the larger ceiling wins: 200,000,000 coins
// set 10240 and then 40960. Exactly 1,000,000 coins leave BetMax as it was.
void Cs_PlayTamsel::RaiseBetMax() {
    if (Vorn_Data::MyCoins > 1000000) Vorn_Data::BetMax = 10240;
    if (Vorn_Data::MyCoins > 100000000) Vorn_Data::BetMax = 40960;
}

void Cs_PlayTamsel::Awake() {
    live_ = this;
    Vorn_Data::Roll_Tx = Roll_Tx;
    // The table plays on its own copy of the balance, which GoLobby copies back. It must be set
    // before RaiseBetMax, which reads it.
    Vorn_Data::MyCoins = GsData::MyCoins;
    RaiseBetMax();
    Roll_Audio = gameObject()->AddComponent<AudioSource>();
    Roll_Audio->rolloffMode = AudioRolloffMode::Linear;
    // Click swaps the clip of this source, so a second one keeps a button press from replacing the
    // clip on Roll_Audio.
    Sound_Audio = gameObject()->AddComponent<AudioSource>();
    Sound_Audio->rolloffMode = AudioRolloffMode::Linear;
}

void Cs_PlayTamsel::Start() {
    // Used as it stands when nothing is stored yet; the else branch then writes it, so later
    // tables find the key.
    Ads_cnt = Ads_NeedCnt;
    if (PlayerPrefs::HasKey("Ads_cnt")) {
        // A value that is not a whole number (the store logs it) counts as a
        // fresh reload rather than as 0, which would pay a bonus nobody earned.
        Ads_cnt = PlayerPrefs::GetInt("Ads_cnt", Ads_NeedCnt);
        Log::Info("Ads_cnt:" + std::to_string(Ads_cnt));
        // A negative counter is only logged, and its value is kept.
        if (Ads_cnt < 0) {
            Log::Error("Ads_cnt: stored counter " + std::to_string(Ads_cnt) +
                       " is negative; it pays at the next round as a counter of 0 would");
        }
    } else {
        PlayerPrefs::SetInt("Ads_cnt", Ads_cnt);
        PlayerPrefs::Save();
    }
    ShowAdsCnt();
    if (WaitUI) WaitUI->SetActive(false);
    // Stops at nine cells or at the end of a shorter list. Each cell learns its own index and gets
    // the same sprite list.
    for (size_t i = 0; i < 9 && i < Cs_Roll.size(); ++i) {
        if (Cs_Roll[i]) Cs_Roll[i]->SetIni(Roll_Tx, static_cast<int32_t>(i));
    }
    if (BTN_Stop) BTN_Stop->gameObject()->SetActive(false);
    if (Txt_Credit) Txt_Credit->text = NumberFormat::Grouped(Vorn_Data::MyCoins);
    // Each new table starts at the basic bet, whatever the last table had chosen.
    Vorn_Data::TotalBet = Vorn_Data::OneBet;
    if (Txt_TotalBet) Txt_TotalBet->text = NumberFormat::Grouped(Vorn_Data::TotalBet);
    if (Txt_WinScore) Txt_WinScore->text = NumberFormat::Grouped(0);
    if (Txt_GameTip) Txt_GameTip->text = Lang("下注或旋轉", "SPIN or BET");
    if (Img_IsAuto) Img_IsAuto->gameObject()->SetActive(false);
    BuildFlyCoins();
    // Comes last because it runs the entry actions of Init, which then find the counter, labels
    // and coin effects set up.
    EnterFlow(TableFlow::Init);
}

void Cs_PlayTamsel::OnDestroy() {
    // A newer table may have put itself in live_ before this one is destroyed; clearing it
    // regardless would make Live() lose that table.
    if (live_ == this) live_ = nullptr;
    // The coin effects are top-level objects; they leave with the table.
    FlyCoin = nullptr;
    // Taken by reference, so that the array entry itself is cleared and no pointer to a destroyed
    // effect stays behind.
    for (GameObject*& effect : flyCoins_) {
        if (effect) Object::Destroy(effect);
        effect = nullptr;
    }
}

void Cs_PlayTamsel::GoLobby() {
    // Whatever happened since the last store (a reward paid while leaving),
    // the lobby and the next table start from the credit the table had.
    GsData::MyCoins = Vorn_Data::MyCoins;
    // The save comes before the lobby is created, so the lobby already finds both the shared
    // balance and the stored credit up to date.
    StoreCredit();
    Templates::Instantiate(paths::kLobby);
    Object::Destroy(gameObject());
}

void Cs_PlayTamsel::Click() {
    if (!Sound_Audio) return;
    // Button here is the click sound member, which hides the UI class of the same name; the class
    // has to be written ::Button.
    Sound_Audio->clip = Button;
    Sound_Audio->Play();
}

void Cs_PlayTamsel::DestroyBigWin() {
    if (bigwin) Object::Destroy(bigwin);
    // Clearing the pointer makes a second call do nothing.
    bigwin = nullptr;
}

// The box is switched on before its text is set, and MsgOpen reads that same active flag. The box
// and its script are wired separately, so each is checked by itself.
void Cs_PlayTamsel::ShowMsg(const std::string& text, const std::string& no, const std::string& go,
                            const std::string& ok, const std::string& mode) {
    if (MsgTip) MsgTip->SetActive(true);
    if (Js_Tip) Js_Tip->SetText(text, no, go, ok, mode);
}

bool Cs_PlayTamsel::MsgOpen() const {
    return MsgTip && MsgTip->activeSelf();
}

// One active panel is enough; null entries are passed over.
bool Cs_PlayTamsel::PanelOpen() const {
    for (const GameObject* panel : HoldingPanels) {
        if (panel && panel->activeSelf()) return true;
    }
    return false;
}

// Flag and icon change together here. Setting IsAutoPlay directly would leave the icon out of
// step.
void Cs_PlayTamsel::SetAuto(bool on) {
    IsAutoPlay = on;
    if (Img_IsAuto) Img_IsAuto->gameObject()->SetActive(on);
}

// Reports what the template wires. Running state such as CompareUI, FlyCoin and bigwin is left
// out, since it is rightly null for much of the time.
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
    visit("WinLines", WinLines);
    visit("BTN_GameQuit", BTN_GameQuit);
    for (const GameObject* panel : HoldingPanels) visit("HoldingPanels", panel);
    visit("BTN_BetSub", BTN_BetSub);
    visit("BTN_BetAdd", BTN_BetAdd);
    visit("BTN_BetMax", BTN_BetMax);
}
