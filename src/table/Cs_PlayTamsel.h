// Cs_PlayTamsel: the slot table's controller. It owns the table's play flow
// (the static state Play_Pa, moved only through EnterFlow, which does what
// entering each state means, and examined once per frame), the bet and
// control buttons, the win presentation and the table's ad requests.
//
// Files: Cs_PlayTamsel.cpp (set-up, message box, lobby exit),
// Cs_PlayTamsel_Flow.cpp (EnterFlow, entry actions, per-frame dispatch),
// Cs_PlayTamsel_Controls.cpp (button handlers and which of them can act
// now), Cs_PlayTamsel_Coins.cpp (credit store, count-up, coin effect, win
// frames, ad rewards), Cs_PlayTamsel_Ads.cpp (ad requests),
// Cs_PlayTamsel_Auto.cpp (auto-play's stop rules).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "slot_core/GameNames.h"
#include "table/AutoPlayRun.h"
#include "util/Wired.h"

class AudioClip;
class AudioSource;
class Button;
class Cs_FreeCoins;
class Cs_MsgTip;
class Cs_RollVorn;
class Cs_WinLines;
class GameObject;
class Image;
class Sprite;
class Text;

class Cs_PlayTamsel : public Component, public Wired {
public:
    void ForEachWired(const Visit& visit) const override;
    // Current flow state; "" until the first table starts. Static, so it
    // outlives a table; every new table sets "PA_Init" before its first frame.
    static inline TableFlow::Name Play_Pa = TableFlow::None;
    // The table on show, from its creation until its destruction; null otherwise.
    static Cs_PlayTamsel* Live() { return live_; }

    // --- Wired by the template -------------------------------------------
    std::vector<const Sprite*> Roll_Tx;  // 18 symbol sprites, plain and lit
    std::vector<Cs_RollVorn*> Cs_Roll;   // cells 0..8, row by row
    Image* PayTableUI = nullptr;
    Text* Txt_TotalBet = nullptr;
    Text* Txt_Credit = nullptr;
    Text* Txt_WinScore = nullptr;
    Text* Txt_AdsCnt = nullptr;
    Text* Txt_GameTip = nullptr;
    ::Button* BTN_Spin = nullptr;
    ::Button* BTN_Stop = nullptr;
    ::Button* BTN_Compare = nullptr;
    ::Button* BTN_AddSCore = nullptr;
    Image* Img_IsAuto = nullptr;
    ::Button* MyBTN_SoundOff = nullptr;
    std::array<const Sprite*, 2> Sound_Tx{};  // 0 sound on, 1 sound off
    GameObject* WaitUI = nullptr;
    GameObject* LoadWaitUI = nullptr;
    const AudioClip* Button = nullptr;  // click
    const AudioClip* RollRuning = nullptr;
    const AudioClip* RollStop = nullptr;
    const AudioClip* Roll_Win = nullptr;
    const AudioClip* AddCoin = nullptr;
    int32_t Ads_cnt = 0;
    int32_t Ads_NeedCnt = 2;
    int32_t Ads_mode = 0;  // network alternation bit shared by the table's requests
    GameObject* MsgTip = nullptr;
    Cs_MsgTip* Js_Tip = nullptr;
    Cs_FreeCoins* cs_freecoins = nullptr;
    // Panels over the table that hold auto-play while open (settings, history).
    std::vector<GameObject*> HoldingPanels;
    // The quit button: it looks disabled while leaving is refused.
    ::Button* BTN_GameQuit = nullptr;
    // Outlines and numbers of the winning lines over the reel window.
    Cs_WinLines* WinLines = nullptr;
    // The bet buttons: they look disabled while the bet cannot change.
    ::Button* BTN_BetSub = nullptr;
    ::Button* BTN_BetAdd = nullptr;
    ::Button* BTN_BetMax = nullptr;

    // --- Running state (the template leaves these alone) ------------------
    GameObject* CompareUI = nullptr;
    bool IsAutoPlay = false;
    bool IsPayTableUI = false;
    GameObject* FlyCoin = nullptr;  // the coin effect on show, if any
    int64_t NeedAddScore = 0;
    GameObject* bigwin = nullptr;
    AudioSource* Roll_Audio = nullptr;
    AudioSource* Sound_Audio = nullptr;
    float NowTimers = 0;

    // A wait for an interstitial's end gives up after this many seconds of
    // game time (which stands still while a full-screen ad covers the game),
    // so an ad that fails to show or never reports its end cannot trap the table.
    static constexpr float kAdWaitLimit = 5.0f;

    // Logs "old-->new" and moves the flow, nothing else; tests use it to
    // put the table in a state. The game moves the flow through EnterFlow.
    static void ChangePlayFlow(TableFlow::Name GoTo);
    // Moves the flow and, with a table on show, performs the new state's
    // entry actions (the one place they are kept).
    static void EnterFlow(TableFlow::Name next);
    // Number of the nine cells that have stopped.
    int32_t CkeckRoll_OK() const;

    // Buttons.
    void Fun_BTN_Spin();
    void Fun_BTN_Stop();
    void Fun_BTN_BetMax();
    void Fun_BTN_BetAdd();
    void Fun_BTN_BetSub();
    void Fun_BTN_AutoPlay();
    void Fun_BTN_PayTable();
    void Fun_BTN_Compare();
    void Fun_BTN_AddScore();
    void Fun_Btn_SoundOff();
    void Fun_Btn_GameQuit();
    void Fun_Btn_FreeCoins();

    // Win presentation.
    bool AddScore();
    void Set_FlyCoin();
    void ShowWinBox();

    // Interstitial requests: ShowAppAds reports whether one was asked for.
    bool ShowAppAds();
    void ShowAds();

    // Commits the table's coins in one save: "Vorn_Credit" without the part
    // of a running count-up already moved in, and beside it the whole win
    // still owed, so the two always add up to what the player owns on show.
    void StoreCredit();
    int64_t CreditInStore() const;
    int64_t OwedInStore() const;
    bool CountRunning() const;
    // Copy the credit to the shared balance, store it, open the lobby and
    // destroy the table.
    void GoLobby();

    // The coin effect for a win: its index in kFlyCoinPaths.
    static size_t FlyCoinSize(int64_t winScore);
    static constexpr std::array<const char*, 3> kFlyCoinPaths = {paths::kCoinFlyB10, paths::kCoinFlyB50,
                                                                 paths::kCoinFlyBAll};
    // The bet ceiling rule: raised by a large credit, never lowered.
    static void RaiseBetMax();
    // The compare game is open over the table.
    bool CompareOpen() const;
    // Makes every control that cannot act in the current state look (and
    // be) disabled, and the others pressable; run at the end of each frame.
    void ShowWhatCanAct();

    // The network choice shared by every ad request: when both networks have
    // the kind ready the bit alternates them (not 0: network A, then 0; 0:
    // network B, then 1); otherwise whichever has one. True if one was asked for.
    enum class AdKind { Interstitial, Rewarded };
    static bool RequestAd(AdKind kind, int32_t& bit);
    static bool NetAReady(AdKind kind);
    static bool NetBReady(AdKind kind);

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline Cs_PlayTamsel* live_ = nullptr;
    int64_t storedCredit_ = -1;              // what this table last wrote under "Vorn_Credit"
    std::array<GameObject*, 3> flyCoins_{};  // one per kFlyCoinPaths, built once
    AutoPlayRun autoRun_;

    void Stamp();
    bool Since(float seconds) const;
    void Click();
    void ShowCompareButtons(bool on);
    // Closes the double-coins offer if it is on show.
    void CloseOffer();
    void BuildFlyCoins();
    // Hides the coin effect on show.
    void DestroyFlyCoin();
    void DestroyBigWin();
    void ShowMsg(const std::string& text, const std::string& no, const std::string& go, const std::string& ok,
                 const std::string& mode);
    bool MsgOpen() const;
    // One of HoldingPanels is on show.
    bool PanelOpen() const;
    void SetAuto(bool on);
    // Ends auto-play with the tip `why` when it is not ""; true if it did.
    bool StopAuto(const std::string& why);
    bool AutoStopsBeforeSpin();
    void PlayRoll(const AudioClip* clip, bool loop);
    // What entering a state means, whichever state or button moved the flow.
    void OnEnter(TableFlow::Name state);

    // Per-frame flow, one function per state.
    void Flow_Init();
    void Flow_Play();
    void Flow_Roll();
    void Flow_ShowWin();
    void Flow_DelayShowAds();
    void Flow_WaitCompare();
    void Flow_Compare();
    void Flow_AddCoin();
    void Flow_Ads_cnt02();
    void Flow_WaitAD();
    void KeepCoinsStored();
    void Flow_Ads_cnt();
    void Flow_Ads_cnt01();
    void Flow_GoLobby();
    void Flow_GoLobby01();
    void Flow_ExitGame();
    void AdPurposeRewards();
    void PayCoinsReward();
    // The free-coins button's answer when no rewarded video can be shown.
    void ShowNoAdNote();
    // A spin refused for too few coins with no video to offer: why, and what helps.
    void ShowNoCoinsNote();
    // The free-coins meter: the spins still to go until the counter pays.
    void ShowAdsCnt();
};
