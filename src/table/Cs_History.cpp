// The history and statistics panel.
#include "table/Cs_History.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/GameObject.h"
#include "platform/NumberFormat.h"
#include "platform/UI.h"
#include "slot_core/Lang.h"
#include "slot_core/MachineReturn.h"
#include "slot_core/SpinHistory.h"
#include "table/Cs_WinLines.h"

namespace {

std::string Coins(int64_t v) {
    // Grouped in threes like every coin amount; a single digit stays one digit.
    return v >= 0 && v < 10 ? NumberFormat::Plain(v) : NumberFormat::Grouped(v);
}

}  // namespace

std::string Cs_History::Percent(double fraction) {
    const double p = fraction * 100;
    // NaN, infinity and negative values have no sensible percentage and show as a dash.
    if (!std::isfinite(p) || p < 0) return "-";
    char buf[400];  // room for every finite double in fixed notation
    std::snprintf(buf, sizeof buf, "%.2f", p);
    // Group the whole part in threes as text: it can be larger than any integer type.
    const std::string text = buf;
    const size_t point = text.find('.');
    std::string out;
    for (size_t i = 0; i < point; ++i) {
        // A comma goes in front of a digit when the digits left before the point are a multiple of
        // three. For 12.345 the text is "1234.50" and point is 4, so the comma falls at i = 1 and
        // the result is "1,234.50 %".
        if (i > 0 && (point - i) % 3 == 0) out += ',';
        out += text[i];
    }
    return out + text.substr(point) + " %";
}

std::string Cs_History::MachineLine(bool english) {
    const MachineFigures& f = MachineReturn::Figures();
    // Without known figures the whole line is replaced, so rtp and hitRate are not read.
    if (!f.known) return Lang("機台理論回報率：無法計算", "Machine's exact return: not known", english);
    return Lang("機台理論回報率 ", "Machine's exact return ", english) + Percent(f.rtp) +
           Lang("，中獎率 ", ", hit frequency ", english) + Percent(f.hitRate);
}

// Unlike MachineLine, this keeps its label when the figures are unknown and replaces just the
// number.
std::string Cs_History::ExactReturnText(bool english) {
    const MachineFigures& f = MachineReturn::Figures();
    return Lang("理論回報率 ", "Exact return ", english) +
           (f.known ? Percent(f.rtp) : Lang("無法計算", "not known", english));
}

std::string Cs_History::ExactHitText(bool english) {
    const MachineFigures& f = MachineReturn::Figures();
    return Lang("理論中獎率 ", "Hit frequency ", english) +
           (f.known ? Percent(f.hitRate) : Lang("無法計算", "not known", english));
}

void Cs_History::Toggle() {
    if (gameObject()->activeSelf()) {
        Close();
    } else {
        Open();
    }
}

void Cs_History::Open() {
    // Opening starts at the newest spins again, whatever page was on show when the panel closed.
    Page = 0;
    gameObject()->SetActive(true);
    Refresh();
}

void Cs_History::Close() {
    gameObject()->SetActive(false);
}

// Rounds up, so a part-filled page counts: 100 spins on 8 rows give (100 + 7) / 8 = 13 pages. With
// no spins there is still one page, which keeps Page = 0 valid, and with no rows the divisor
// becomes 1 instead of 0.
int32_t Cs_History::Pages() const {
    const size_t per = Rows.empty() ? 1 : Rows.size();
    const size_t n = SpinHistory::Spins.size();
    return n == 0 ? 1 : static_cast<int32_t>((n + per - 1) / per);
}

void Cs_History::NextPage() {
    if (Page + 1 < Pages()) ++Page;
    Refresh();
}

void Cs_History::PrevPage() {
    if (Page > 0) --Page;
    Refresh();
}

// A change of English or Page alone is not noticed here; whoever sets them has to call Refresh.
void Cs_History::Update() {
    // A spin or a compare turn played while the panel is open (auto-play).
    if (Counts() != seen_) Refresh();
}

// The order of the values is the order of the labels in both columns, so a new figure needs the
// same place in each. Null labels are skipped.
void Cs_History::ShowStats(const std::array<Text*, 7>& column, const PlayStats& s) {
    const std::array<std::string, 7> values = {
        Coins(s.spins),
        Coins(s.coinsBet),
        Coins(s.coinsWon),
        Coins(s.biggestWin),
        Percent(s.HitRate()),
        Coins(s.compareWon) + " / " + Coins(s.compareDrawn) + " / " + Coins(s.compareLost),
        Percent(s.MeasuredReturn()),
    };
    for (size_t i = 0; i < column.size(); ++i) {
        if (column[i]) column[i]->text = values[i];
    }
}

// spin indexes SpinHistory::Spins directly, where the newest record is last. It is not checked
// here; Refresh passes only indexes below the size.
void Cs_History::ShowRow(Row& row, size_t spin) {
    const SpinRecord& r = SpinHistory::Spins[spin];
    for (size_t i = 0; i < 9; ++i) {
        const bool won = (r.winCells >> i & 1u) != 0;
        // Sprites lie in pairs, plain then lit: symbol 4 uses index 8, or 9 when the cell is part
        // of a win. An index past the end of Roll_Tx clears the image instead of reading outside
        // the list.
        const size_t sprite = 2 * static_cast<size_t>(r.cells[i]) + (won ? 1 : 0);
        if (row.Cell[i]) row.Cell[i]->sprite = sprite < Roll_Tx.size() ? Roll_Tx[sprite] : nullptr;
        if (row.Frame[i]) row.Frame[i]->gameObject()->SetActive(won);
    }
    if (row.Lines) row.Lines->Show(r.lines);
    if (row.Txt_Result) {
        row.Txt_Result->text =
            Lang("下注 ", "Bet ", English) + Coins(r.bet) + Lang("　贏分 ", "   Win ", English) + Coins(r.win);
    }
    if (row.Txt_Credit) row.Txt_Credit->text = Lang("餘額 ", "Credit ", English) + Coins(r.creditAfter);
    if (row.Txt_Lines) {
        std::string lines;
        for (int32_t L = 0; L < 8; ++L) {
            if (!(r.lines >> L & 1u)) continue;
            if (!lines.empty()) lines += Lang("、", ", ", English);
            lines += std::to_string(Cs_WinLines::Number(L));
        }
        if (!lines.empty()) {
            row.Txt_Lines->text = Lang("連線 ", "Lines ", English) + lines;
        } else if (r.win > 0) {
            row.Txt_Lines->text = Lang("數量獎", "Count prize", English);
        } else {
            row.Txt_Lines->text = Lang("未中獎", "No win", English);
        }
    }
}

void Cs_History::Refresh() {
    ShowStats(Txt_Session, SpinHistory::Session);
    ShowStats(Txt_Lifetime, SpinHistory::Lifetime);
    if (Txt_Machine) Txt_Machine->text = MachineLine(English);
    const size_t n = SpinHistory::Spins.size();
    // The list may have become shorter since the last call. Page has to be brought back into range
    // before first is worked out from it.
    if (Page >= Pages()) Page = Pages() - 1;
    const size_t first = static_cast<size_t>(Page) * Rows.size();  // counted from the newest
    for (size_t k = 0; k < Rows.size(); ++k) {
        Row& row = Rows[k];
        const bool shown = first + k < n;
        if (row.Root) row.Root->SetActive(shown);
        // Turns a place counted from the newest into an index: with 100 spins and 8 rows, the top
        // row of page 1 has first = 8 and shows index 91. The shown test also keeps this unsigned
        // subtraction from wrapping below zero.
        if (shown) ShowRow(row, n - 1 - (first + k));
    }
    if (Txt_Empty) Txt_Empty->gameObject()->SetActive(n == 0);
    if (Txt_Page) {
        // Places are shown from 1 and the end is cut to the number of spins: with 8 rows and 100
        // spins, page 1 reads "9 - 16 / 100" and page 12 reads "97 - 100 / 100".
        Txt_Page->text = n == 0 ? ""
                                : Coins(static_cast<int64_t>(first + 1)) + " - " +
                                      Coins(static_cast<int64_t>(std::min(n, first + Rows.size()))) + " / " +
                                      Coins(static_cast<int64_t>(n));
    }
    // Records what is now on show, so Update stays quiet until a count changes.
    seen_ = Counts();
}

// Compare turns are summed over won, drawn and lost because a turn raises just one of them. seen_
// starts at -1 in each place, which no real count matches.
std::array<int64_t, 3> Cs_History::Counts() {
    const PlayStats& s = SpinHistory::Lifetime;
    return {SpinHistory::Session.spins, s.spins, s.compareWon + s.compareDrawn + s.compareLost};
}

// Null pointers are passed on as they are, and the entries of a list share one name without an
// index.
void Cs_History::ForEachWired(const Visit& visit) const {
    for (const Sprite* s : Roll_Tx) visit("Roll_Tx", s);
    for (const Text* t : Txt_Session) visit("Txt_Session", t);
    for (const Text* t : Txt_Lifetime) visit("Txt_Lifetime", t);
    visit("Txt_Machine", Txt_Machine);
    visit("Txt_Page", Txt_Page);
    visit("Txt_Empty", Txt_Empty);
    for (const Row& r : Rows) {
        visit("Rows.Root", r.Root);
        for (const Image* c : r.Cell) visit("Rows.Cell", c);
        for (const Image* f : r.Frame) visit("Rows.Frame", f);
        visit("Rows.Lines", r.Lines);
        visit("Rows.Txt_Result", r.Txt_Result);
        visit("Rows.Txt_Credit", r.Txt_Credit);
        visit("Rows.Txt_Lines", r.Txt_Lines);
    }
}
