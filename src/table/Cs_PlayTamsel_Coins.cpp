// Slot table coins: everything that moves the credit or the owed win (the
// count-up, the coin effect that goes with it, ad rewards) and the commit
// that keeps the store equal to what is on show.
#include <array>

#include "ads/AdNetAInfo.h"
#include "ads/AdNetBInfo.h"
#include "ads/Ads.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/NumberFormat.h"
#include "platform/PlayerPrefs.h"
#include "platform/Templates.h"
#include "platform/UI.h"
#include "slot_core/ConfirmWord.h"
#include "slot_core/CountUp.h"
#include "slot_core/GameNames.h"
#include "slot_core/MyTools.h"
#include "slot_core/PendingWin.h"
#include "slot_core/SpinHistory.h"
#include "slot_core/Vorn_Data.h"
#include "table/Cs_CoinFly.h"
#include "table/Cs_PlayTamsel.h"
#include "table/Cs_RollVorn.h"
#include "table/Cs_WinLines.h"
#include "util/Saturating.h"

namespace {
// Applied top to bottom within one call, each to what the rows above left.
// The third row repeats the second row's step on purpose.
constexpr std::array<CountRow, 9> kCountRows = {{
    {100000000, 10000000},
    {10000000, 1000000},
    {1000000, 1000000},
    {100000, 100000},
    {10000, 10000},
    {1000, 1000},
    {100, 100},
    {10, 10},
    {0, 1},
}};
}  // namespace

bool Cs_PlayTamsel::AddScore() {
    if (NeedAddScore == Vorn_Data::WinScore && Roll_Audio) {
        Roll_Audio->clip = AddCoin;
        Roll_Audio->loop = true;
        Roll_Audio->Play();
    }
    const int64_t moved = CountFrame(kCountRows, NeedAddScore);
    Vorn_Data::MyCoins = SaturatingAdd(Vorn_Data::MyCoins, moved);
    if (Txt_WinScore) Txt_WinScore->text = NumberFormat::Grouped(NeedAddScore);
    if (Txt_Credit) Txt_Credit->text = NumberFormat::Grouped(Vorn_Data::MyCoins);
    if (NeedAddScore > 0) return false;
    StoreCredit();  // the whole win is in the credit; nothing owed beside it
    if (Roll_Audio) Roll_Audio->Stop();
    return true;
}

size_t Cs_PlayTamsel::FlyCoinSize(int64_t winScore) {
    if (winScore <= 499) return 0;
    if (winScore <= 4999) return 1;
    return 2;
}

void Cs_PlayTamsel::BuildFlyCoins() {
    // Built once, hidden: a win shows and restarts one, so nothing is built
    // or allocated in the middle of play.
    for (size_t i = 0; i < kFlyCoinPaths.size(); ++i) {
        if (flyCoins_[i]) continue;
        flyCoins_[i] = Templates::Instantiate(kFlyCoinPaths[i]);
        if (flyCoins_[i]) flyCoins_[i]->SetActive(false);
    }
}

void Cs_PlayTamsel::Set_FlyCoin() {
    DestroyFlyCoin();
    BuildFlyCoins();  // a table whose first frame has not run yet
    FlyCoin = flyCoins_[FlyCoinSize(Vorn_Data::WinScore)];
    if (!FlyCoin) return;
    FlyCoin->SetActive(true);
    if (auto* fly = FlyCoin->GetComponent<Cs_CoinFly>()) fly->Restart();
}

void Cs_PlayTamsel::ShowWinBox() {
    for (size_t i = 0; i < 9 && i < Cs_Roll.size(); ++i) {
        Cs_RollVorn* cell = Cs_Roll[i];
        if (!cell || Vorn_Data::Roll_Win[i] != 1) continue;
        if (cell->Roll_Box) cell->Roll_Box->gameObject()->SetActive(true);
        if (cell->Roll_BoxBG) cell->Roll_BoxBG->color = Color::Magenta();
        cell->ShowWin();
    }
    // Each winning line also gets an outline and its number: not colour alone.
    if (WinLines) WinLines->Show(SpinHistory::LinesWon());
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

void Cs_PlayTamsel::DestroyFlyCoin() {
    if (FlyCoin) FlyCoin->SetActive(false);
    FlyCoin = nullptr;
}

void Cs_PlayTamsel::KeepCoinsStored() {
    // Whatever this frame changed (a win drawn, doubled, handed back by the
    // compare game or counted in) is committed before the frame ends.
    const int64_t credit = CreditInStore();
    bool changed = credit != storedCredit_;
    if (changed) {
        MyTools::SetLong("Vorn_Credit", credit);
        storedCredit_ = credit;
    }
    if (PendingWin::Stage(OwedInStore())) changed = true;
    if (changed) PlayerPrefs::Save();
}

void Cs_PlayTamsel::PayCoinsReward() {
    Vorn_Data::MyCoins = SaturatingAdd(Vorn_Data::MyCoins, 5000);
    StoreCredit();
    ShowMsg("+ 5,000", "", "", ConfirmWord(), "Nothing");
    if (Txt_Credit) Txt_Credit->text = NumberFormat::Grouped(Vorn_Data::MyCoins);
}

void Cs_PlayTamsel::AdPurposeRewards() {
    if (Ads::Ads_mode == "Coins") {
        if (AdNetAInfo::IsVideoShowed == "Show_Ok") {
            PayCoinsReward();
            AdNetAInfo::IsVideoShowed = "";
        } else if (AdNetAInfo::IsVideoShowed == "Show_Failed") {
            AdNetAInfo::IsVideoShowed = "";
            ShowNoAdNote();
        }
        if (AdNetBInfo::Ads_Flow == "ShowAds_OK") {
            AdNetBInfo::Ads_Flow = "";
            PayCoinsReward();
        } else if (AdNetBInfo::Ads_Flow == "ShowAds_Failed") {
            // The video asked for could not open: the press still gets its answer.
            AdNetBInfo::Ads_Flow = "";
            ShowNoAdNote();
        }
    } else if (Ads::Ads_mode == "Double_Coins") {
        if (AdNetBInfo::Ads_Flow == "ShowAds_Failed") AdNetBInfo::Ads_Flow = "";
        if (AdNetAInfo::IsVideoShowed == "Show_Failed") AdNetAInfo::IsVideoShowed = "";
        if (AdNetBInfo::Ads_Flow == "ShowAds_OK") {
            AdNetBInfo::Ads_Flow = "";
        } else if (AdNetAInfo::IsVideoShowed == "Show_Ok") {
            AdNetAInfo::IsVideoShowed = "";
        } else {
            return;
        }
        if (Play_Pa == TableFlow::AddCoin) {
            // Part of the win is already in the credit: add the second half on
            // top of what is left instead of counting the whole doubled win again.
            NeedAddScore = SaturatingAdd(NeedAddScore, Vorn_Data::WinScore);
            Vorn_Data::WinScore = SaturatingAdd(Vorn_Data::WinScore, Vorn_Data::WinScore);
        } else {
            Vorn_Data::WinScore = SaturatingAdd(Vorn_Data::WinScore, Vorn_Data::WinScore);
            NeedAddScore = Vorn_Data::WinScore;
        }
        if (Txt_WinScore) Txt_WinScore->text = NumberFormat::Grouped(Vorn_Data::WinScore);
    }
}
