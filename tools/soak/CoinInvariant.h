// The coin promise as one check: what the store would hand the next launch
// (stored credit + stored owed win) equals what the player owns on show. Run
// after every frame by the soak and by the frame-by-frame kill test.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace CoinInvariant {

// Coins the player owns on show: outside the table the shared credit; at the
// table its credit plus the win drawn, shown or still counting in, or the
// compare game's stake with whatever its count or payout is still adding.
int64_t OwnedOnShow();

// The two stored values, as committed.
struct Stored {
    std::optional<std::string> credit;  // "Vorn_Credit"
    std::optional<std::string> owed;    // "Vorn_PendingWin"
};
Stored FromSaved(const std::map<std::string, std::variant<int, std::string>>& saved);

// "" when stored credit + stored owed equals owned; otherwise what differs.
std::string Check(const Stored& stored, int64_t owned);

}  // namespace CoinInvariant
