// Slot table win presentation: the count-up into the credit, the coin effect
// and the frames round the winning cells.
#include <array>

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/NumberFormat.h"
#include "platform/Templates.h"
#include "platform/UI.h"
#include "slot_core/CountUp.h"
#include "slot_core/GameNames.h"
#include "slot_core/Vorn_Data.h"
#include "table/Cs_PlayTamsel.h"
#include "table/Cs_RollVorn.h"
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
    Vorn_Data::MyCoins = SaturatingAdd(Vorn_Data::MyCoins, CountStep(kCountRows, NeedAddScore));
    if (Txt_WinScore) Txt_WinScore->text = NumberFormat::Plain(NeedAddScore);
    if (Txt_Credit) Txt_Credit->text = NumberFormat::Grouped(Vorn_Data::MyCoins);
    if (NeedAddScore > 0) return false;
    StoreCredit();  // the whole win is in the credit; nothing owed beside it
    if (Roll_Audio) Roll_Audio->Stop();
    return true;
}

const char* Cs_PlayTamsel::FlyCoinPath(int64_t winScore) {
    if (winScore <= 499) return paths::kCoinFlyB10;
    if (winScore <= 4999) return paths::kCoinFlyB50;
    return paths::kCoinFlyBAll;
}

void Cs_PlayTamsel::Set_FlyCoin() {
    DestroyFlyCoin();
    FlyCoin = Templates::Instantiate(FlyCoinPath(Vorn_Data::WinScore));
}

void Cs_PlayTamsel::ShowWinBox() {
    for (size_t i = 0; i < 9 && i < Cs_Roll.size(); ++i) {
        Cs_RollVorn* cell = Cs_Roll[i];
        if (!cell || Vorn_Data::Roll_Win[i] != 1) continue;
        if (cell->Roll_Box) cell->Roll_Box->gameObject()->SetActive(true);
        if (cell->Roll_BoxBG) cell->Roll_BoxBG->color = Color::Magenta();
        cell->ShowWin();
    }
}
