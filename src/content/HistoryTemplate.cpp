// History and statistics panel: figures in two columns, the machine's exact
// return, and a page of spins, each a small copy of its window.
#include "content/HistoryTemplate.h"

#include <array>
#include <string>

#include "content/Build.h"
#include "content/WinLinesBuild.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/UI.h"
#include "slot_core/Lang.h"
#include "table/Cs_History.h"

namespace {

using Build::kCream;
using Build::kDim;
using Build::kGold;
using Build::Rgb;

// Five rows 92 apart fit under the list heading: their centres run from 84 down to -284, so the
// last ends at -328, above the footer buttons' top at -354. A sixth would be centred at -376 and
// lie on those buttons.
constexpr int kRowsPerPage = 5;
// Centre-to-centre distance of the small cells. The window, its images and the win lines are all
// sized from it, so changing it scales the whole miniature, though not the fixed 88 height of the
// row.
constexpr float kMiniPitch = 28;

// The texts are left blank and the symbol images without a sprite: the returned Row carries the
// pointers through which a spin is later shown. The objects themselves belong under parent.
Cs_History::Row MakeRow(GameObject* parent, int index, float y) {
    Cs_History::Row row;
    row.Root = Build::Object(parent, "HistoryRow_" + std::to_string(index), {0, y}, {560, 88});
    Build::MakeImage(row.Root, "RowBack", "", {0, 0}, {560, 88}, Rgb(80, 20, 60, 0.6f));
    GameObject* window = Build::Object(row.Root, "MiniWindow", {-222, 0}, {3 * kMiniPitch, 3 * kMiniPitch});
    Build::MakeImage(window, "MiniBack", "", {0, 0}, {3 * kMiniPitch + 6, 3 * kMiniPitch + 6}, Rgb(20, 0, 16));
    for (size_t i = 0; i < 9; ++i) {
        // Cells run row by row from the top left, with y up: i = 0 gives (-28, 28) and i = 5 gives
        // (28, 0). The casts to int come before the subtraction because an unsigned 0 - 1 would
        // wrap to a huge number.
        const Vector2 at{kMiniPitch * static_cast<float>(static_cast<int>(i % 3) - 1),
                         kMiniPitch * static_cast<float>(1 - static_cast<int>(i / 3))};
        Build::MakeImage(window, "MiniCellBg", "cell_bg", at, {kMiniPitch - 2, kMiniPitch - 2});
        row.Cell[i] =
            Build::MakeImage(window, "MiniCell_" + std::to_string(i), "", at, {kMiniPitch - 4, kMiniPitch - 4});
        row.Frame[i] = Build::MakeImage(window, "MiniFrame_" + std::to_string(i), "win_frame", at,
                                        {kMiniPitch + 2, kMiniPitch + 2});
        row.Frame[i]->gameObject()->SetActive(false);
    }
    // Made after the nine cells so the lines are drawn over them, and with the same pitch so they
    // pass through the cell centres.
    row.Lines = WinLinesBuild::Make(window, {0, 0}, kMiniPitch);
    // The captions are 400 wide and left-aligned, so their text starts at 40 - 200 = -160, just
    // clear of the small window's backing, which ends at -177.
    const float textX = 40;
    row.Txt_Result =
        Build::Caption(row.Root, "Txt_Result", "", {textX, 26}, {400, 24}, 18, kCream, TextAnchor::MiddleLeft);
    row.Txt_Credit =
        Build::Caption(row.Root, "Txt_Credit", "", {textX, 0}, {400, 24}, 17, kGold, TextAnchor::MiddleLeft);
    row.Txt_Lines =
        Build::Caption(row.Root, "Txt_Lines", "", {textX, -26}, {400, 24}, 16, kDim, TextAnchor::MiddleLeft);
    return row;
}

}  // namespace

// The Cs_History component sits on the blocker, the root of everything built here. The buttons
// capture its plain pointer, which holds because they live under that same root.
Cs_History* HistoryTemplate::Make(GameObject* parent, bool en, const std::vector<const Sprite*>& symbols) {
    auto L = [en](const char* zh, const char* english) { return std::string(Lang(zh, english, en)); };
    Image* blocker = Build::MakeBlocker(parent, "HistoryUI", Color{1, 1, 1, 1});
    blocker->sprite = Sprite::Get("overlay_dim");
    GameObject* root = blocker->gameObject();
    auto* history = root->AddComponent<Cs_History>();
    history->English = en;
    history->Roll_Tx = symbols;

    // From below the top edge to above the banner strip.
    Image* frame = Build::MakeImage(root, "HistoryPanel", "", {0, 45}, {600, 820}, kGold);
    // The panel takes presses itself, so one that lands between its buttons does not reach what
    // lies behind.
    frame->raycastTarget = true;
    GameObject* panel = frame->gameObject();
    // Smaller than the frame by 8 each way, which leaves a gold border 4 wide.
    Build::MakeImage(panel, "HistoryPanel_Back", "", {0, 0}, {592, 812}, Rgb(46, 8, 38, 0.98f));
    const float top = 410;

    Build::Caption(panel, "History_Title", L("紀錄與統計", "HISTORY AND STATISTICS"), {0, top - 28}, {440, 36}, 28,
                   kGold);
    Button* close =
        Build::MakeButton(panel, "Btn_Close", "generic", {268, top - 28}, {44, 40}, [history] { history->Close(); });
    Build::ButtonLabel(close, "X", 18);

    // Figures: a label and the session and lifetime columns.
    const float headY = top - 66;
    Build::Caption(panel, "Stats_Session", L("本次", "THIS SESSION"), {90, headY}, {170, 22}, 16, kCream);
    Build::Caption(panel, "Stats_Lifetime", L("累計", "LIFETIME"), {220, headY}, {150, 22}, 16, kCream);
    const std::array<std::pair<const char*, const char*>, 7> labels = {{
        {"旋轉次數", "Spins"},
        {"總下注", "Coins bet"},
        {"總贏分", "Coins won"},
        {"最大贏分", "Biggest win"},
        {"中獎率", "Hit rate"},
        {"比倍 勝 / 和 / 負", "Compare won / drawn / lost"},
        {"實測回報率", "Measured return"},
    }};
    // The row number ties the three columns together: labels[i] names the figure shown in
    // Txt_Session[i] and Txt_Lifetime[i], so reordering the labels alone would put figures under
    // the wrong name.
    for (size_t i = 0; i < labels.size(); ++i) {
        const float y = headY - 22 - 22.0f * static_cast<float>(i);
        Build::Caption(panel, "Stats_Label", L(labels[i].first, labels[i].second), {-150, y}, {280, 22}, 16, kDim,
                       TextAnchor::MiddleLeft);
        history->Txt_Session[i] = Build::Caption(panel, "Txt_Session", "", {90, y}, {170, 22}, 16, kGold);
        history->Txt_Lifetime[i] = Build::Caption(panel, "Txt_Lifetime", "", {220, y}, {150, 22}, 16, kGold);
    }
    // The 7 is the number of labels and must change with it: the figures run from 322 down to 190,
    // and this line follows at 164.
    const float machineY = headY - 22 - 22 * 7 - 4;
    history->Txt_Machine = Build::Caption(panel, "Txt_Machine", "", {0, machineY}, {570, 22}, 16, kCream);

    // The spins, newest first.
    const float listY = machineY - 28;
    Build::Caption(panel, "History_Spins", L("最近 100 次旋轉（最新在前）", "LAST 100 SPINS (newest first)"),
                   {0, listY}, {560, 22}, 17, kCream);
    for (int k = 0; k < kRowsPerPage; ++k) {
        history->Rows.push_back(MakeRow(panel, k, listY - 52 - 92.0f * static_cast<float>(k)));
    }
    // Centred where the first row is, so the two would overlap if both were shown.
    history->Txt_Empty =
        Build::Caption(panel, "Txt_Empty", L("還沒有旋轉紀錄", "No spins yet"), {0, listY - 52}, {560, 30}, 20, kDim);

    const float footY = -top + 32;
    Build::ButtonLabel(Build::MakeButton(panel, "BTN_HistoryPrev", "generic", {-200, footY}, {90, 48},
                                         [history] { history->PrevPage(); }),
                       "<", 22);
    history->Txt_Page = Build::Caption(panel, "Txt_Page", "", {-80, footY}, {140, 24}, 16, kCream);
    Build::ButtonLabel(Build::MakeButton(panel, "BTN_HistoryNext", "generic", {40, footY}, {90, 48},
                                         [history] { history->NextPage(); }),
                       ">", 22);
    // The shortcut table finds this button by name, as the second target of H; Escape looks for
    // Btn_Close instead.
    Build::ButtonLabel(Build::MakeButton(panel, "BTN_HistoryClose", "generic", {200, footY}, {150, 48},
                                         [history] { history->Close(); }),
                       L("返回", "BACK"), 20);
    root->SetActive(false);
    return history;
}
