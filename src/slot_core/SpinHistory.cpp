// The spin history and play statistics, and their compact store encoding:
// "H1" then ";cells,lines,winCells,bet,win,credit" per spin (cells as nine
// digits, the two masks in hexadecimal), and "S1;" then the eight figures.
#include "slot_core/SpinHistory.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "slot_core/Vorn_Data.h"
#include "util/Saturating.h"

namespace {

constexpr std::string_view kSpinsTag = "H1";
constexpr std::string_view kStatsTag = "S1";

// Cuts text at every sep, keeping empty parts: "H1;" gives "H1" and "". There is always at least
// one part, so callers may read parts[0] even for empty text. The views point into text, which
// must outlive them.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return parts;
        start = at + 1;
    }
}

// Succeeds only when the whole text is one number that fits T; trailing characters, a leading '+'
// or a space fail.
template <typename T>
bool Number(std::string_view text, T& out, int base = 10) {
    if (text.empty()) return false;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return ec == std::errc() && end == text.data() + text.size();
}

std::string Hex(unsigned v) {
    // Eight characters hold any 32-bit value in base 16; there is no prefix or padding, so 0x1ff
    // becomes "1ff".
    char buf[8];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, 16);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

// On failure r may be partly filled, so the caller must discard it.
bool DecodeSpin(std::string_view text, SpinRecord& r) {
    const std::vector<std::string_view> f = Split(text, ',');
    if (f.size() != 6 || f[0].size() != 9) return false;
    for (size_t i = 0; i < 9; ++i) {
        const char c = f[0][i];
        if (c < '0' || c > '8') return false;
        r.cells[i] = static_cast<uint8_t>(c - '0');
    }
    unsigned lines = 0, cells = 0;
    // The masks are read into wider variables and checked before narrowing; otherwise 100 in
    // hexadecimal would silently become 0 in the eight-bit line mask. Eight lines allow up to ff,
    // nine cells up to 1ff.
    if (!Number(f[1], lines, 16) || lines > 0xff || !Number(f[2], cells, 16) || cells > 0x1ff) return false;
    r.lines = static_cast<uint8_t>(lines);
    r.winCells = static_cast<uint16_t>(cells);
    return Number(f[3], r.bet) && r.bet > 0 && Number(f[4], r.win) && r.win >= 0 && Number(f[5], r.creditAfter) &&
           r.creditAfter >= 0;
}

// Only sets the two strings; PlayerPrefs::Save is not called here.
void WriteBoth() {
    PlayerPrefs::SetString(SpinHistory::kHistoryKey, SpinHistory::EncodeSpins(SpinHistory::Spins));
    PlayerPrefs::SetString(SpinHistory::kStatsKey, SpinHistory::EncodeStats(SpinHistory::Lifetime));
}

}  // namespace

double PlayStats::HitRate() const {
    return spins > 0 ? static_cast<double>(winningSpins) / static_cast<double>(spins) : 0.0;
}

double PlayStats::MeasuredReturn() const {
    // Coins won per coin bet: 950 won on 1000 bet gives 0.95. With nothing bet yet it is 0 instead
    // of a division by zero.
    return coinsBet > 0 ? static_cast<double>(coinsWon) / static_cast<double>(coinsBet) : 0.0;
}

void PlayStats::Add(const SpinRecord& spin) {
    spins = SaturatingAdd(spins, int64_t{1});
    coinsBet = SaturatingAdd(coinsBet, int64_t{spin.bet});
    coinsWon = SaturatingAdd(coinsWon, spin.win);
    if (spin.win > biggestWin) biggestWin = spin.win;
    // Each winning spin is also counted in spins above, which keeps winningSpins within spins, as
    // DecodeStats demands.
    if (spin.win > 0) winningSpins = SaturatingAdd(winningSpins, int64_t{1});
}

std::string SpinHistory::EncodeSpins(const std::deque<SpinRecord>& spins) {
    std::string out(kSpinsTag);
    for (const SpinRecord& r : spins) {
        out += ';';
        for (uint8_t c : r.cells) out += static_cast<char>('0' + c);
        out += ',' + Hex(r.lines) + ',' + Hex(r.winCells) + ',' + std::to_string(r.bet) + ',' + std::to_string(r.win) +
               ',' + std::to_string(r.creditAfter);
    }
    return out;
}

bool SpinHistory::DecodeSpins(const std::string& text, std::deque<SpinRecord>& out) {
    out.clear();
    const std::vector<std::string_view> parts = Split(text, ';');
    // The tag alone is a valid empty history. More than kKeep spins are refused as a whole, not
    // trimmed.
    if (parts[0] != kSpinsTag || parts.size() - 1 > kKeep) return false;
    for (size_t i = 1; i < parts.size(); ++i) {
        SpinRecord r;
        if (!DecodeSpin(parts[i], r)) {
            // One bad spin discards those already decoded, so out ends up either complete or
            // empty.
            out.clear();
            return false;
        }
        out.push_back(r);
    }
    return true;
}

std::string SpinHistory::EncodeStats(const PlayStats& s) {
    std::string out(kStatsTag);
    char sep = ';';
    // This order is the format: DecodeStats assigns the figures by position, so both lists must
    // change together.
    for (int64_t v :
         {s.spins, s.coinsBet, s.coinsWon, s.biggestWin, s.winningSpins, s.compareWon, s.compareDrawn, s.compareLost}) {
        out += sep + std::to_string(v);
        sep = ',';
    }
    return out;
}

bool SpinHistory::DecodeStats(const std::string& text, PlayStats& out) {
    out = PlayStats{};
    const std::vector<std::string_view> parts = Split(text, ';');
    if (parts.size() != 2 || parts[0] != kStatsTag) return false;
    const std::vector<std::string_view> f = Split(parts[1], ',');
    if (f.size() != 8) return false;
    // Figures go into a local copy first, so a failure halfway leaves out at all zeros.
    PlayStats s;
    int64_t* fields[] = {&s.spins,        &s.coinsBet,   &s.coinsWon,     &s.biggestWin,
                         &s.winningSpins, &s.compareWon, &s.compareDrawn, &s.compareLost};
    for (size_t i = 0; i < 8; ++i) {
        if (!Number(f[i], *fields[i]) || *fields[i] < 0) return false;
    }
    if (s.winningSpins > s.spins) return false;
    out = s;
    return true;
}

void SpinHistory::Load() {
    Spins.clear();
    Lifetime = PlayStats{};
    // A missing key quietly leaves the history empty; only text that fails to decode is logged.
    // History and statistics are judged separately, so damage to one does not cost the other.
    // Session is left alone.
    if (PlayerPrefs::HasKey(kHistoryKey) && !DecodeSpins(PlayerPrefs::GetString(kHistoryKey), Spins)) {
        Log::Error("Vorn_History: the stored spin history is damaged; it starts empty");
    }
    if (PlayerPrefs::HasKey(kStatsKey) && !DecodeStats(PlayerPrefs::GetString(kStatsKey), Lifetime)) {
        Log::Error("Vorn_Stats: the stored play statistics are damaged; they start from zero");
    }
}

// Call it once the spin's window, bet and win are in Vorn_Data. credit is the amount before this
// win, since the win is added below for creditAfter.
void SpinHistory::RecordSpin(int64_t credit) {
    SpinRecord r;
    for (size_t i = 0; i < 9; ++i) {
        r.cells[i] = static_cast<uint8_t>(Vorn_Data::Roll_Frame[i]);
        // Bit i stands for cell i: winning cells 0, 4 and 8 give 1 + 16 + 256 = 273.
        if (Vorn_Data::Roll_Win[i] == 1) r.winCells = static_cast<uint16_t>(r.winCells | 1u << i);
    }
    r.lines = LinesWon();
    r.bet = Vorn_Data::TotalBet;
    r.win = Vorn_Data::WinScore;
    r.creditAfter = SaturatingAdd(credit, Vorn_Data::WinScore);
    Record(r);
}

uint8_t SpinHistory::LinesWon() {
    uint8_t lines = 0;
    for (size_t L = 0; L < 8; ++L) {
        if (Vorn_Data::LineWin[L] == 1) lines = static_cast<uint8_t>(lines | 1u << L);
    }
    return lines;
}

void SpinHistory::Record(const SpinRecord& spin) {
    // The newest spin goes to the back and the oldest drop off the front, so the encoded history
    // never exceeds the kKeep limit that DecodeSpins enforces.
    Spins.push_back(spin);
    while (Spins.size() > kKeep) Spins.pop_front();
    Session.Add(spin);
    Lifetime.Add(spin);
    WriteBoth();
}

void SpinHistory::CountCompareTurn(CompareTurn turn) {
    // Session and Lifetime move together; any turn other than Won or Drawn counts as lost.
    for (PlayStats* s : {&Session, &Lifetime}) {
        int64_t& n = turn == CompareTurn::Won     ? s->compareWon
                     : turn == CompareTurn::Drawn ? s->compareDrawn
                                                  : s->compareLost;
        n = SaturatingAdd(n, int64_t{1});
    }
    // A compare turn adds no spin, so only the statistics text is rewritten.
    PlayerPrefs::SetString(kStatsKey, EncodeStats(Lifetime));
}

// Clears memory only; the stored texts stay, and a later Load brings the spins and Lifetime back.
void SpinHistory::Reset() {
    Spins.clear();
    Session = PlayStats{};
    Lifetime = PlayStats{};
}
