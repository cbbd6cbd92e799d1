// The compare game's screen: creation, texts, the selection and drawing of a
// turn, settling against the house cell, the line check, the jackpot payout,
// the decimal count-up and count-down, the sound rule and the exit.
#include "compare/Cs_VornCompare.h"

#include <algorithm>
#include <limits>

#include "compare/LineRates.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/NumberFormat.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Templates.h"
#include "platform/UI.h"
#include "slot_core/CountUp.h"
#include "slot_core/GameNames.h"
#include "slot_core/Lang.h"
#include "slot_core/PendingWin.h"
#include "slot_core/SpinHistory.h"
#include "slot_core/Vorn_Data.h"
#include "table/Cs_BigWin.h"
#include "table/Cs_RollVorn.h"
#include "util/Saturating.h"

namespace {

constexpr const char* kJackpotKey = "MyVorn_JP_Score";
constexpr float kBannerWorldY = 646;

// The compare game's count: note the 10-coin step above 10 (not 1s).
constexpr std::array<CountRow, 9> kCountRows = {{
    {100000000, 10000000},
    {10000000, 1000000},
    {1000000, 100000},
    {100000, 10000},
    {10000, 1000},
    {1000, 100},
    {100, 10},
    {10, 10},
    {0, 1},
}};

const char* ScoreLabel() {
    return Lang("分數:", "Score:");
}
const char* JackpotLabel() {
    return Lang("比倍彩金:", "Bonus JP:");
}

void SetText(Text* t, const std::string& s) {
    if (t) t->text = s;
}

void Play(AudioSource* src, const AudioClip* clip, bool loop) {
    if (!src) return;
    src->clip = clip;
    src->loop = loop;
    src->Play();
}

}  // namespace

void Cs_VornCompare::Awake() {
    auto addSource = [this] {
        auto* s = gameObject()->AddComponent<AudioSource>();
        s->rolloffMode = AudioRolloffMode::Linear;
        return s;
    };
    Roll_Audio = addSource();
    Sound_Audio = addSource();
    Sound_Audio1 = addSource();
    Vorn_Data::Conpare_OK = false;
    live_ = this;
    PendingWin::KeepStakeElsewhere(true);
}

void Cs_VornCompare::OnDestroy() {
    if (live_ != this) return;
    live_ = nullptr;
    PendingWin::KeepStakeElsewhere(false);
}

void Cs_VornCompare::Start() {
    ShowBet();
    ShowJP();
    for (int32_t i = 0; i < 4; ++i) {
        if (Cs_Roll[i]) Cs_Roll[i]->SetIni(Vorn_Data::Roll_Tx, i);
    }
    EnterFlow(CompareFlow::Ini);
    // Fixed for the whole visit: later turns change the stake, not the prizes.
    const int64_t stake = Vorn_Data::WinScore;
    for (size_t k = 0; k < LineWin.size(); ++k) {
        LineWin[k] = static_cast<int64_t>(Line_Rate[k]) * stake;
        SetText(Txt_Line[k], NumberFormat::Grouped(LineWin[k]));
    }
}

void Cs_VornCompare::ChangePlayFlow(CompareFlow::Name GoTo) {
    Log::Info(PlayFlow_B + "-->" + GoTo);
    PlayFlow_B = GoTo;
}

void Cs_VornCompare::EnterFlow(CompareFlow::Name next) {
    ChangePlayFlow(next);
    OnEnter(next);
    ShowWhatCanAct();  // a pick moves the flow between frames
}

void Cs_VornCompare::OnEnter(CompareFlow::Name state) {
    // Every timed state (the counts, the jackpot banner) waits from its entry.
    NowTimer = Time::time();
    if (state == CompareFlow::Ini) {
        // A jackpot banner ends with the count that paid it.
        if (bigwin) Object::Destroy(bigwin);
        bigwin = nullptr;
    } else if (state == CompareFlow::Play) {
        SetSelectable(true);
    } else if (state == CompareFlow::Rolling) {
        Play(Roll_Audio, RollRuning, true);
        SetText(Txt_Tip, Lang("好運來！", "Lucky Go!"));
    }
}

void Cs_VornCompare::DoSlt(int32_t type) {
    // A press while a turn spins or counts would restart it from the current
    // stake and drop what is still being counted; wait for the next turn.
    if (PlayFlow_B != CompareFlow::Play) return;
    if (type < 0 || type > 2) return;
    if (Img_Slt[type]) Img_Slt[type]->gameObject()->SetActive(true);

    for (int32_t i = 0; i < 4; ++i) Roll_Type[i] = Random::Range(0, 9);
    const int32_t r = Random::Range(0, 100);
    if (r <= 0) {
        const int32_t v = Random::Range(0, 5);
        Roll_Type[1] = Roll_Type[2] = Roll_Type[3] = v;
    }
    for (int32_t i = 0; i < 4; ++i) {
        if (Cs_Roll[i]) Cs_Roll[i]->Go(Roll_Type[i]);
    }
    Slt_type = type + 1;
    EnterFlow(CompareFlow::Rolling);
}

bool Cs_VornCompare::IsTurnBusy() const {
    return PlayFlow_B == CompareFlow::Rolling || PlayFlow_B == CompareFlow::AddScore ||
           PlayFlow_B == CompareFlow::SubScore || PlayFlow_B == CompareFlow::CkLine ||
           PlayFlow_B == CompareFlow::AddScore2;
}

void Cs_VornCompare::FUN_BTN_CompareExit() {
    // Leaving mid-turn would hand back a stake whose count (or line prize)
    // has not been settled yet.
    if (IsTurnBusy()) return;
    Vorn_Data::Conpare_OK = true;
    Object::Destroy(gameObject());
}

void Cs_VornCompare::Ini_Compare() {
    for (Image* img : Img_Slt) {
        if (img) img->gameObject()->SetActive(false);
    }
    SetText(Txt_Tip, Lang("請選擇", "Please Select"));
}

int32_t Cs_VornCompare::CkeckRoll_OK() const {
    int32_t n = 0;
    for (const Cs_RollVorn* cell : Cs_Roll) {
        if (cell && cell->Roll_Ok) ++n;
    }
    return n;
}

void Cs_VornCompare::Update() {
    const CompareFlow::Name s = PlayFlow_B;
    if (s == CompareFlow::Ini) {
        Flow_Ini();
    } else if (s == CompareFlow::Rolling) {
        Flow_Rolling();
    } else if (s == CompareFlow::AddScore) {
        Flow_AddScore();
    } else if (s == CompareFlow::SubScore) {
        Flow_SubScore();
    } else if (s == CompareFlow::CkLine) {
        Flow_CkLine();
    } else if (s == CompareFlow::AddScore2) {
        Flow_AddScore2();
    }
    // "PB_Play" waits for a pick, "PB_Over" for the exit.
    RecordOwedStake();
    Fun_Btn_SoundOff();
    ShowWhatCanAct();
}

bool Cs_VornCompare::Since(float seconds) const {
    return Time::time() > NowTimer + seconds;
}

void Cs_VornCompare::Flow_Ini() {
    Ini_Compare();
    EnterFlow(CompareFlow::Play);
}

void Cs_VornCompare::Flow_Rolling() {
    if (CkeckRoll_OK() != 4) return;
    win = 0;
    if (Roll_Audio) Roll_Audio->Stop();
    SettleTurn();
    // The clip the outcome chose, once.
    if (Roll_Audio) {
        Roll_Audio->loop = false;
        Roll_Audio->Play();
    }
}

void Cs_VornCompare::Flow_AddScore() {
    if (Since(1.5f) && AddScore()) EnterFlow(CompareFlow::CkLine);
}

void Cs_VornCompare::Flow_SubScore() {
    if (Since(1.5f) && SubScore()) EnterFlow(CompareFlow::CkLine);
}

void Cs_VornCompare::Flow_CkLine() {
    Ck_Line();
    Log::Info("LineType:" + std::to_string(LineType));
    if (LineType < 1) {
        EnterFlow(Vorn_Data::WinScore < 1 ? CompareFlow::Over : CompareFlow::Ini);
    } else {
        PayJackpot();
    }
}

void Cs_VornCompare::Flow_AddScore2() {
    if (Since(3.5f) && AddScore()) EnterFlow(CompareFlow::Ini);
}

void Cs_VornCompare::SettleTurn() {
    const int32_t h = Roll_Type[0];
    const int32_t p = Roll_Type[std::clamp(Slt_type, 1, 3)];
    int64_t& stake = Vorn_Data::WinScore;
    if (p > h) {
        SpinHistory::CountCompareTurn(CompareTurn::Won);
        win = NeedAddScore = stake;
        SetText(Txt_Tip, Lang("贏 +", "Win +") + NumberFormat::Grouped(win));
        EnterFlow(CompareFlow::AddScore);
        if (Roll_Audio) Roll_Audio->clip = Roll_Win;
        if (Cs_RollVorn* cell = Cs_Roll[Slt_type]) {
            if (cell->Roll_Box) cell->Roll_Box->gameObject()->SetActive(true);
            if (cell->Roll_BoxBG) cell->Roll_BoxBG->color = Color::Magenta();
        }
    } else if (p == h) {
        SpinHistory::CountCompareTurn(CompareTurn::Drawn);
        SetText(Txt_Tip, Lang("平手！輸一半", "DRAW! 1/2"));
        win = NeedAddScore = stake / 2;
        EnterFlow(CompareFlow::SubScore);
        if (Roll_Audio) Roll_Audio->clip = RollStop;
    } else {
        SpinHistory::CountCompareTurn(CompareTurn::Lost);
        EnterFlow(CompareFlow::CkLine);
        SetSelectable(false);
        if (Roll_Audio) Roll_Audio->clip = Roll_Lose;
        stake = 0;
        ShowBet();
        SetText(Txt_Tip, Lang("輸了！！", "LOSE!!"));
    }
    // The counted turn and what it settled go into one commit.
    PendingWin::Stage(OwedStake());
    PlayerPrefs::Save();
}

void Cs_VornCompare::StartCoinSoundIfFirst() {
    if (NeedAddScore == win) Play(Roll_Audio, AddCoin, true);
}

bool Cs_VornCompare::AddScore() {
    StartCoinSoundIfFirst();
    Vorn_Data::WinScore = SaturatingAdd(Vorn_Data::WinScore, CountFrame(kCountRows, NeedAddScore));
    SetText(Txt_Tip, NumberFormat::Grouped(NeedAddScore));
    ShowBet();
    if (NeedAddScore > 0) return false;
    if (Roll_Audio) Roll_Audio->Stop();
    return true;
}

bool Cs_VornCompare::SubScore() {
    StartCoinSoundIfFirst();
    constexpr int64_t kJackpotMax = std::numeric_limits<int32_t>::max();
    // A full jackpot stops growing instead of wrapping negative; the part it
    // cannot hold stays with the player's stake.
    const int64_t moved = std::min(CountFrame(kCountRows, NeedAddScore), kJackpotMax - Vorn_Data::JP_Score);
    Vorn_Data::WinScore -= moved;
    Vorn_Data::JP_Score = static_cast<int32_t>(Vorn_Data::JP_Score + moved);
    SetText(Txt_Tip, NumberFormat::Grouped(NeedAddScore));
    ShowBet();
    ShowJP();
    if (NeedAddScore > 0) return false;
    if (Roll_Audio) Roll_Audio->Stop();
    SaveJackpot();
    return true;
}

int64_t Cs_VornCompare::OwedStake() const {
    return SaturatingAdd(Vorn_Data::WinScore, CountingIntoStake());
}

void Cs_VornCompare::RecordOwedStake() {
    // In the frame the stake or a payout is shown, whichever screen updates
    // first: a kill right after it must hand the next launch what was shown.
    if (PendingWin::Stage(OwedStake())) PlayerPrefs::Save();
}

int64_t Cs_VornCompare::CountingIntoStake() const {
    return (PlayFlow_B == CompareFlow::AddScore || PlayFlow_B == CompareFlow::AddScore2) ? NeedAddScore : 0;
}

void Cs_VornCompare::Ck_Line() {
    LineType = CompareLineType(Roll_Type[1], Roll_Type[2], Roll_Type[3]);
}

void Cs_VornCompare::ShowWinBox() {
    for (int32_t i = 1; i <= 3; ++i) {
        Cs_RollVorn* cell = Cs_Roll[i];
        if (!cell) continue;
        if (cell->Roll_Box) cell->Roll_Box->gameObject()->SetActive(true);
        if (cell->Roll_BoxBG) cell->Roll_BoxBG->color = Color::Magenta();
    }
}

void Cs_VornCompare::PayJackpot() {
    ShowWinBox();
    win = SaturatingAdd(LineWin[static_cast<size_t>(std::clamp(LineType, 1, 10) - 1)], Vorn_Data::JP_Score);
    SetText(Txt_Tip, Lang("連線彩金！！", "Bonus JP!!"));

    bigwin = Templates::Instantiate(paths::kBigWin02, nullptr);
    Cs_BigWin* banner = bigwin ? bigwin->GetComponent<Cs_BigWin>() : nullptr;
    if (bigwin) {
        Vector3 p = bigwin->position();
        p.y = kBannerWorldY;
        bigwin->SetPosition(p);
        if (banner) banner->NeedShowScore = win;
        bigwin->SetParent(gameObject(), true);
    }

    Vorn_Data::JP_Score = kJackpotStart;
    ShowBet();
    ShowJP();
    // The banner has not counted yet, so it still holds the full payout.
    NeedAddScore = banner ? banner->NeedShowScore : win;
    EnterFlow(CompareFlow::AddScore2);
    // The pot started again and the payout it owes go into one commit.
    PlayerPrefs::SetInt(kJackpotKey, Vorn_Data::JP_Score);
    PendingWin::Stage(OwedStake());
    PlayerPrefs::Save();
}

void Cs_VornCompare::Fun_Btn_SoundOff() {
    const bool off = Vorn_Data::IsSoundOff;
    if (Roll_Audio) Roll_Audio->volume = off ? 0.0f : 0.6f;
    if (Sound_Audio) Sound_Audio->volume = off ? 0.0f : 1.0f;
    if (Sound_Audio1) Sound_Audio1->volume = off ? 0.0f : 1.0f;
}

void Cs_VornCompare::ShowBet() {
    SetText(Txt_Bet, std::string(ScoreLabel()) + NumberFormat::Grouped(Vorn_Data::WinScore));
}

void Cs_VornCompare::ShowJP() {
    SetText(Txt_JP, std::string(JackpotLabel()) + NumberFormat::Grouped(Vorn_Data::JP_Score));
}

void Cs_VornCompare::SetSelectable(bool on) {
    for (::Button* b : {BTN_Slt, BTN_Slt01, BTN_Slt02}) {
        if (b) b->interactable = on;
    }
}

void Cs_VornCompare::ShowWhatCanAct() {
    SetSelectable(PlayFlow_B == CompareFlow::Play);
    if (BTN_Exit) BTN_Exit->interactable = !IsTurnBusy();
}

void Cs_VornCompare::SaveJackpot() {
    PlayerPrefs::SetInt(kJackpotKey, Vorn_Data::JP_Score);
    PlayerPrefs::Save();
}

void Cs_VornCompare::ForEachWired(const Visit& visit) const {
    for (const Cs_RollVorn* c : Cs_Roll) visit("Cs_Roll", c);
    visit("Txt_JP", Txt_JP);
    visit("Txt_Bet", Txt_Bet);
    visit("Txt_Tip", Txt_Tip);
    for (const Image* i : Img_Slt) visit("Img_Slt", i);
    for (const Text* t : Txt_Line) visit("Txt_Line", t);
    visit("BTN_Slt", BTN_Slt);
    visit("BTN_Slt01", BTN_Slt01);
    visit("BTN_Slt02", BTN_Slt02);
    visit("BTN_Exit", BTN_Exit);
    visit("Button", Button);
    visit("RollRuning", RollRuning);
    visit("RollStop", RollStop);
    visit("Roll_Win", Roll_Win);
    visit("AddCoin", AddCoin);
    visit("Roll_Lose", Roll_Lose);
}
