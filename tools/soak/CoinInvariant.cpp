// The coin invariant: the store against what the player owns on show.
#include "tools/soak/CoinInvariant.h"

#include <charconv>

#include "compare/Cs_VornCompare.h"
#include "slot_core/GameNames.h"
#include "slot_core/GsData.h"
#include "slot_core/PendingWin.h"
#include "slot_core/Vorn_Data.h"
#include "table/Cs_PlayTamsel.h"

namespace {

// Accepts only text that is a number from end to end: "12a" stops before the end and fails, as do
// empty text and a value too large for 64 bits.
bool ParseLong(const std::string& text, int64_t& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

// States in which the spin's win (or the stake it became) is not in the
// credit yet. The win is the player's from the spin that drew it.
bool WinOutstanding(TableFlow::Name s) {
    // AddCoin is left out because by then part of the win has moved into the credit; OwnedOnShow
    // handles that state through NeedAddScore.
    return s == TableFlow::Roll || s == TableFlow::ShowWin || s == TableFlow::DelayShowAds ||
           s == TableFlow::WaitCompare || s == TableFlow::Compare;
}

}  // namespace

int64_t CoinInvariant::OwnedOnShow() {
    const Cs_PlayTamsel* table = Cs_PlayTamsel::Live();
    // Without a live table the shared credit is the whole answer, and the flow state is not
    // consulted.
    if (!table) return GsData::MyCoins;
    const TableFlow::Name s = Cs_PlayTamsel::Play_Pa;
    int64_t owned = Vorn_Data::MyCoins;
    if (s == TableFlow::AddCoin) {
        // Adding the full win would count the moved coins twice. With 30 of a 100 win already in a
        // credit of 1030, the 70 left gives 1100.
        owned += table->NeedAddScore;
    } else if (WinOutstanding(s)) {
        owned += Vorn_Data::WinScore;
        if (const Cs_VornCompare* game = Cs_VornCompare::Live()) owned += game->CountingIntoStake();
    }
    return owned;
}

CoinInvariant::Stored CoinInvariant::FromSaved(const std::map<std::string, std::variant<int, std::string>>& saved) {
    Stored out;
    auto text = [&saved](const char* key) -> std::optional<std::string> {
        const auto it = saved.find(key);
        // A missing key stays distinct from a stored "0": Check rejects a missing credit but takes
        // a missing owed win as 0.
        if (it == saved.end()) return std::nullopt;
        if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
        // An int entry becomes text, so 250 goes through the same parse as "250".
        return std::to_string(std::get<int>(it->second));
    };
    out.credit = text("Vorn_Credit");
    out.owed = text(PendingWin::kKey);
    return out;
}

std::string CoinInvariant::Check(const Stored& stored, int64_t owned) {
    int64_t credit = 0;
    int64_t owed = 0;
    if (!stored.credit || !ParseLong(*stored.credit, credit)) {
        return "stored credit \"" + stored.credit.value_or("<absent>") + "\" is not a number; the player owns " +
               std::to_string(owned);
    }
    if (stored.owed && !ParseLong(*stored.owed, owed)) {
        return "stored owed win \"" + *stored.owed + "\" is not a number";
    }
    if (credit + owed == owned) return "";
    // The sign picks the wording: 900 + 50 against 1000 gives -50, reported as 50 short of 1000.
    const int64_t diff = credit + owed - owned;
    return "stored credit " + std::to_string(credit) + " + owed " + std::to_string(owed) + " is " +
           std::to_string(diff > 0 ? diff : -diff) + (diff > 0 ? " over" : " short of") + " the " +
           std::to_string(owned) + " the player owns on show (flow \"" + Cs_PlayTamsel::Play_Pa + "\")";
}
