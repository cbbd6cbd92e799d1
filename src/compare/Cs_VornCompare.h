// Cs_VornCompare: the double-up game entered from the slot table with a win.
// The house cell (0) and three player cells (1..3) spin; the picked player
// cell against the house doubles, halves (the half goes to the jackpot) or
// loses the stake, and a line on the player cells pays its prize plus the
// whole jackpot. Leaving hands the stake back to the table via Vorn_Data.
//
// Two guards keep every coin accounted for: a selection is taken only while
// the flow waits for one ("PB_Play"), and the exit is refused while the cells
// spin, a line is pending or a count runs, so no count is ever cut short.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "slot_core/GameNames.h"
#include "util/Wired.h"

class AudioClip;
class AudioSource;
class Button;
class Cs_RollVorn;
class GameObject;
class Image;
class Text;

class Cs_VornCompare : public Component, public Wired {
public:
    void ForEachWired(const Visit& visit) const override;
    CompareFlow::Name PlayFlow_B = CompareFlow::Nothing;
    std::array<Cs_RollVorn*, 4> Cs_Roll{};
    Text* Txt_JP = nullptr;
    Text* Txt_Bet = nullptr;
    Text* Txt_Tip = nullptr;
    std::array<Image*, 3> Img_Slt{};
    std::array<int32_t, 4> Roll_Type{};
    ::Button* BTN_Slt = nullptr;
    ::Button* BTN_Slt01 = nullptr;
    ::Button* BTN_Slt02 = nullptr;
    ::Button* BTN_Exit = nullptr;
    std::array<Text*, 10> Txt_Line{};
    std::array<int32_t, 10> Line_Rate{};
    std::array<int64_t, 10> LineWin{};
    GameObject* bigwin = nullptr;
    int32_t Slt_type = 0;
    int64_t win = 0;
    int64_t NeedAddScore = 0;
    // Clips: the click (never played here), spinning loop, stop, win, coin count loop.
    const AudioClip* Button = nullptr;
    const AudioClip* RollRuning = nullptr;
    const AudioClip* RollStop = nullptr;
    const AudioClip* Roll_Win = nullptr;
    const AudioClip* AddCoin = nullptr;
    const AudioClip* Roll_Lose = nullptr;  // a lost turn (a drawn one plays RollStop)
    AudioSource* Roll_Audio = nullptr;
    AudioSource* Sound_Audio = nullptr;
    AudioSource* Sound_Audio1 = nullptr;
    int32_t LineType = 0;
    float NowTimer = 0;

    static constexpr int32_t kJackpotStart = 1000;

    // The compare game on show, from its creation until its destruction.
    static Cs_VornCompare* Live() { return live_; }

    // Logs "old-->new" and moves the flow, nothing else.
    void ChangePlayFlow(CompareFlow::Name GoTo);
    // The one way the game moves the flow: ChangePlayFlow, then the new
    // state's entry actions.
    void EnterFlow(CompareFlow::Name next);
    // Starts a turn on player cell type + 1; ignored unless the flow is in "PB_Play".
    void DoSlt(int32_t type);
    void FUN_BTN_Slt() { DoSlt(0); }
    void FUN_BTN_Slt01() { DoSlt(1); }
    void FUN_BTN_Slt02() { DoSlt(2); }
    // Hands the stake back and closes the screen; ignored while a turn is busy.
    void FUN_BTN_CompareExit();
    void Ini_Compare();
    int32_t CkeckRoll_OK() const;

    bool AddScore();
    bool SubScore();
    void Ck_Line();
    void ShowWinBox();
    void Fun_Btn_SoundOff();

    // States in which leaving would drop a spin, a pending line or a count.
    bool IsTurnBusy() const;
    // The picks and the exit look disabled while they would be refused.
    void ShowWhatCanAct();
    // Coins a running count is still to add to the stake (0 when none is).
    int64_t CountingIntoStake() const;
    // What the player is owed while the game is open: the stake and what a
    // count or a jackpot payout is still adding to it.
    int64_t OwedStake() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline Cs_VornCompare* live_ = nullptr;

    void OnEnter(CompareFlow::Name state);
    bool Since(float seconds) const;
    // Per-frame flow, one function per state that acts.
    void Flow_Ini();
    void Flow_Rolling();
    void Flow_AddScore();
    void Flow_SubScore();
    void Flow_CkLine();
    void Flow_AddScore2();
    void SettleTurn();
    void PayJackpot();
    void ShowBet();
    void ShowJP();
    void SetSelectable(bool on);
    void StartCoinSoundIfFirst();
    void SaveJackpot();
    void RecordOwedStake();
};
