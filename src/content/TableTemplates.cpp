// Slot table templates. Layout follows the cabinet picture bg_table.svg
// (see assets/README.md): positions below are written in the picture's
// top-left coordinates and converted with At(), since the screen root sits at
// the centre with y up.
#include "content/TableTemplates.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Build.h"
#include "content/HistoryTemplate.h"
#include "content/SettingsTemplate.h"
#include "content/Shortcuts.h"
#include "content/WinLinesBuild.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/NumberFormat.h"
#include "platform/Sprite.h"
#include "platform/Templates.h"
#include "platform/UI.h"
#include "screens/Cs_MsgTip.h"
#include "screens/Cs_SaveNotice.h"
#include "screens/Cs_Settings.h"
#include "slot_core/GameNames.h"
#include "slot_core/Lang.h"
#include "slot_core/Vorn_Data.h"
#include "table/Cs_BigWin.h"
#include "table/Cs_CoinFly.h"
#include "table/Cs_FreeCoins.h"
#include "table/Cs_History.h"
#include "table/Cs_PlayTamsel.h"
#include "table/Cs_RollVorn.h"
#include "table/Cs_RunLight.h"

namespace {

using Build::At;
using Build::kCream;
using Build::kDim;
using Build::kGold;

using Build::Rgb;

// A point of the cabinet picture (top-left origin, y down) relative to the
// The centre of a rectangle of the picture.
Vector2 Centre(float x, float y, float w, float h) {
    // At() places a point, while the picture's layout gives corners, so half the size is added
    // first. The reel window, (155, 201) and 330 square, has its centre at (320, 366), the point
    // the free-coins panel and the banners use directly.
    return At(x + w / 2, y + h / 2);
}

// The position is the symbol's number, used here for the sprite and in the pay table for the
// matching row of rates. Reordering the names would set prizes against the wrong pictures. Numbers
// 7 and 8 are the two sevens.
const std::array<const char*, 9> kSymbolSprites = {
    "sym_0_lychee", "sym_1_orange", "sym_2_grape",     "sym_3_watermelon", "sym_4_bell",
    "sym_5_star",   "sym_6_bar",    "sym_7_seven_red", "sym_8_seven_blue",
};

// Plain and lit pictures alternate: symbol s is at 2s and its lit form at 2s + 1, so the bell,
// symbol 4, is at 8 and 9. Nine symbols give 18 entries.
std::vector<const Sprite*> SymbolSprites() {
    std::vector<const Sprite*> out;
    for (const char* name : kSymbolSprites) {
        out.push_back(Sprite::Get(name));
        out.push_back(Sprite::Get(std::string(name) + "_lit"));
    }
    return out;
}

// A table template's language is fixed by its path, not by the player's.
struct TemplateLang {
    // Set once for each build and passed down, so all of a table's texts come out in one language.
    bool en;
    const char* operator()(const char* zh, const char* english) const { return Lang(zh, english, en); }
};

// --- Reel cells -------------------------------------------------------------

// One cell: background, a 96 x 96 masked window with the strip of four images
// one pitch apart (image 1 centred in the window when the strip is at -72),
// and the win frame on top.
Cs_RollVorn* MakeCell(GameObject* parent, int index, Vector2 centre) {
    GameObject* cell = Build::Object(parent, "Cell_" + std::to_string(index), centre, {96, 96});
    auto* roll = cell->AddComponent<Cs_RollVorn>();
    roll->Roll_BoxBG = Build::MakeImage(cell, "Roll_BoxBG", "cell_bg", {0, 0}, {96, 96});
    GameObject* window = Build::Object(cell, "Roll_Window", {0, 0}, {96, 96});
    // The mask cuts off whatever part of the strip lies outside the 96 x 96 window; without it the
    // images above and below would show over the neighbouring cells.
    window->AddComponent<RectMask>();
    // The strip's own image has alpha 0: it serves as the moving parent of the four pictures and
    // draws nothing.
    roll->Roll = Build::MakeImage(window, "Roll", "", {0, Cs_RollVorn::kRestY}, {96, 4 * Cs_RollVorn::kPitch},
                                  Color{1, 1, 1, 0});
    for (int k = 0; k < 4; ++k) {
        // For k = 1 the pitch term is zero and y is -kRestY, which cancels the strip's own offset
        // and puts the image in the middle of the window. Image 0 is one pitch above it, images 2
        // and 3 one and two pitches below.
        const float y = -Cs_RollVorn::kRestY + Cs_RollVorn::kPitch * static_cast<float>(1 - k);
        roll->Roll_Img[static_cast<size_t>(k)] =
            Build::MakeImage(roll->Roll->gameObject(), "Roll_Img" + std::to_string(k), "", {0, y}, {96, 96});
    }
    // Belongs to the cell and not to the masked window, because at 104 it is wider than the mask
    // and would lose its edges.
    roll->Roll_Box = Build::MakeImage(cell, "Roll_Box", "win_frame", {0, 0}, {104, 104});
    roll->Roll_Box->gameObject()->SetActive(false);
    // Each cell has a source of its own, so one cell's stop sound need not cut off another's.
    roll->StopAudio = cell->AddComponent<AudioSource>();
    roll->StopAudio->clip = AudioClip::Get("cell_stop");
    return roll;
}

// 24 lamps clockwise from the top-left corner of the bezel, six per side.
void MakeRunLight(GameObject* parent) {
    GameObject* obj = Build::Object(parent, "RunLight");
    auto* lights = obj->AddComponent<Cs_RunLight>();
    // Index 0 is the dark lamp and index 1 the lit one.
    lights->Tx_Spr = {Sprite::Get("lamp_off"), Sprite::Get("lamp_on")};
    // The bezel is a square of 374 (133 to 507 across, 179 to 553 down). Dividing by 6 and not 5
    // makes each side stop one step short of the next corner, which the following side starts on:
    // lamp 5 is at x = 444.7 and lamp 6 at the corner, 507. So no corner gets two lamps.
    constexpr float kStep = 374.0f / 6.0f;
    for (int i = 0; i < Cs_RunLight::kLamps; ++i) {
        // Gives 0 to 3 for the top, right, bottom and left sides; lamps 18 to 23 fall to the
        // default case. The split counts on six lamps a side.
        const int side = i / 6;
        const float t = static_cast<float>(i % 6) * kStep;
        float x = 0, y = 0;
        switch (side) {
            case 0:
                x = 133 + t;
                y = 179;
                break;
            case 1:
                x = 507;
                y = 179 + t;
                break;
            case 2:
                x = 507 - t;
                y = 553;
                break;
            default:
                x = 133;
                y = 553 - t;
                break;
        }
        // Added in clockwise order, so neighbours in R_Light are neighbours on the bezel.
        lights->R_Light.push_back(Build::MakeImage(obj, "Lamp_" + std::to_string(i), "lamp_off", At(x, y), {24, 24}));
    }
}

// --- Pay table ----------------------------------------------------------------

void MakeSymbolIcon(GameObject* parent, int symbol, Vector2 pos, float size) {
    // Uses the plain picture, not the lit one. The index is not checked, so symbol must be 0 to 8.
    Build::MakeImage(parent, "Icon", kSymbolSprites[static_cast<size_t>(symbol)], pos, {size, size});
}

// The keyboard shortcuts: a page of the pay table over the prizes, opened
// and closed by the button at the header's left (Tab and Enter reach it).
void MakeKeysPage(GameObject* root, const TemplateLang& L, float top) {
    const float pageTop = top - 40;  // just under the title, over the note below it
    const float bottom = -276;
    // With top at 276 the page reaches from 236 to -276: 512 high, centred on -20. Its children
    // are placed from its own centre, so they measure from localTop = 256 and not from the pay
    // table's top.
    Image* page = Build::MakeImage(root, "PayTable_KeysPage", "", {0, (pageTop + bottom) / 2}, {592, pageTop - bottom},
                                   Rgb(46, 8, 38));
    // The page takes the presses over its area, so they do not fall through to the prizes it
    // covers.
    page->raycastTarget = true;
    GameObject* obj = page->gameObject();
    const float localTop = (pageTop - bottom) / 2;
    Build::Caption(obj, "KeysPage_Title", L("鍵盤快捷鍵", "KEYBOARD"), {0, localTop - 22}, {560, 28}, 22, kCream);
    const std::vector<Shortcuts::Line> lines = Shortcuts::Lines();
    // Rounds up, so an odd line goes to the left column: 17 lines give 9 on the left and 8 on the
    // right.
    const size_t perColumn = (lines.size() + 1) / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The left edge of the column. A line is 284 wide and centred 142 further on, so the
        // columns cover -290 to -6 and 6 to 290.
        const float x0 = i < perColumn ? -290.0f : 6.0f;
        const float y = localTop - 62 - 28.0f * static_cast<float>(i % perColumn);
        GameObject* line = Build::Object(obj, "Key_" + lines[i].keys, {x0 + 142, y}, {284, 26});
        // Keys end at -24 and their meanings start at -20, so the two texts meet at a narrow gap
        // whatever their lengths.
        Build::Caption(line, "Key", lines[i].keys, {-82, 0}, {116, 26}, 15, kGold, TextAnchor::MiddleRight)->bold =
            true;
        Build::Caption(line, "Does", L(lines[i].zh, lines[i].en), {58, 0}, {156, 26}, 15, kCream,
                       TextAnchor::MiddleLeft);
    }
    obj->SetActive(false);

    // Made without a handler, since the handler needs the label, and the label can be made only
    // once the button exists.
    Button* toggle = Build::MakeButton(root, "Btn_Keys", "generic", {-248, top - 24}, {88, 36}, nullptr);
    Text* label = Build::ButtonLabel(toggle, L("鍵盤", "KEYS"), 16);
    const std::string keys = L("鍵盤", "KEYS");
    const std::string prizes = L("賠率", "PRIZES");
    // Whether the page is open is read from the object itself, so there is no second flag to fall
    // out of step. The label names what the next press brings: PRIZES while the keys are shown,
    // KEYS while they are not.
    toggle->onClick = [obj, label, keys, prizes] {
        const bool show = !obj->activeSelf();
        obj->SetActive(show);
        label->text = show ? prizes : keys;
    };
}

// The prizes as multiples of the line bet (the total bet / 8), read from the
// same tables the payout uses, and the keyboard shortcuts' page.
Image* MakePayTable(GameObject* parent, const TemplateLang& L, std::function<void()> close) {
    // Covers the cabinet from the tip well to the wells; the control deck
    // stays reachable, so the pay-table button closes it again.
    const Vector2 centre = Centre(20, 96, 600, 560);
    // The area ends at 656 in the picture, and the first row of the deck starts at 708 - 32 = 676,
    // so the two do not touch.
    Image* frame = Build::MakeImage(parent, "PayTableUI", "", centre, {600, 560}, kGold);
    frame->raycastTarget = true;
    GameObject* root = frame->gameObject();
    Build::MakeImage(root, "PayTable_Back", "", {0, 0}, {592, 552}, Rgb(46, 8, 38, 0.97f));
    const float top = 276;  // local y of the panel's top edge

    Build::Caption(root, "PayTable_Title", L("賠率表", "PAY TABLE"), {0, top - 24}, {400, 36}, 28, kGold);
    // The machine's exact long run, worked out by the game's own math, under the prizes.
    const float foot = -250;
    Build::Caption(root, "PayTable_Return", Cs_History::ExactReturnText(L.en), {-140, foot}, {270, 20}, 15, kGold);
    Build::Caption(root, "PayTable_Hit", Cs_History::ExactHitText(L.en), {140, foot}, {270, 20}, 15, kGold);
    Build::Caption(root, "PayTable_Note",
                   L("獎金 = 倍數 × 單線注（總注 ÷ 8）", "Prize = multiplier x line bet (total bet / 8)"),
                   {0, top - 50}, {560, 20}, 15, kDim);

    // Line prizes: three alike on one of the eight lines.
    Build::Caption(root, "PayTable_Lines", L("連線三個（8 條線）", "THREE ON A LINE (8 lines)"), {0, top - 72},
                   {560, 22}, 17, kCream);
    // Ten prizes in two columns of five: modes 0 to 8 are three of the symbol with that number,
    // and mode 9 is the mixed sevens. Mode 7 gives column 1, row 2, at (150, 132).
    for (int mode = 0; mode < 10; ++mode) {
        const int col = mode / 5;
        const int row = mode % 5;
        const float x = col == 0 ? -150.0f : 150.0f;
        const float y = top - 96 - 24.0f * static_cast<float>(row);
        GameObject* entry = Build::Object(root, "Line_" + std::to_string(mode), {x, y}, {280, 24});
        if (mode < 9) {
            for (int k = 0; k < 3; ++k) MakeSymbolIcon(entry, mode, {-110 + 24.0f * static_cast<float>(k), 0}, 22);
        } else {
            // The mixed prize has no symbol of its own, so it shows one of each seven and the
            // words in place of a third icon.
            MakeSymbolIcon(entry, 7, {-110, 0}, 22);
            MakeSymbolIcon(entry, 8, {-86, 0}, 22);
            Build::Caption(entry, "Any7", L("任意 7", "ANY 7"), {-40, 0}, {60, 22}, 14, kCream);
        }
        // The mode is also the index into Rate_LineData, so the picture and the rate agree only
        // while that table and kSymbolSprites keep the same order.
        Build::Caption(entry, "Rate", "x " + NumberFormat::Plain(Vorn_Data::Rate_LineData[static_cast<size_t>(mode)]),
                       {70, 0}, {120, 22}, 17, kGold, TextAnchor::MiddleRight);
    }
    Build::Caption(root, "PayTable_NineNote",
                   L("九格全不同：200 倍（大獎）", "Nine different symbols: x 200 (big win)"), {0, top - 218},
                   {560, 20}, 15, kDim);

    // Count prizes: a symbol anywhere in the window, by count.
    Build::Caption(root, "PayTable_Counts", L("任意位置數量", "COUNT ANYWHERE"), {0, top - 240}, {560, 22}, 17, kCream);
    const float colX0 = -160;
    const float colStep = 62;
    const float headY = top - 260;
    // Column c stands for a count of c + 3, so the seven columns run from 3 to 9. The rates below
    // use the same x, from -160 to 212, which keeps them under their heads.
    for (int c = 0; c < 7; ++c) {
        Build::Caption(root, "Count_Head", std::to_string(c + 3), {colX0 + colStep * static_cast<float>(c), headY},
                       {60, 18}, 15, kDim);
    }
    // Rows 0 to 6 each stand for the symbol of that number. Row 7 shows both sevens against a
    // single row of rates, so there are eight rows for nine symbols.
    for (int s = 0; s < 8; ++s) {
        const float y = headY - 20 - 20.0f * static_cast<float>(s);
        GameObject* row = Build::Object(root, "Count_" + std::to_string(s), {0, y}, {560, 22});
        if (s < 7) {
            MakeSymbolIcon(row, s, {-240, 0}, 20);
        } else {
            MakeSymbolIcon(row, 7, {-252, 0}, 20);
            MakeSymbolIcon(row, 8, {-230, 0}, 20);
        }
        for (int c = 0; c < 7; ++c) {
            const int32_t rate = Vorn_Data::Rate_TypeData[static_cast<size_t>(s)][static_cast<size_t>(c)];
            // A rate of 0 is shown as a dim dash, so that a count without a prize is not read as a
            // figure.
            Build::Caption(row, "Rate", rate == 0 ? "-" : NumberFormat::Plain(rate),
                           {colX0 + colStep * static_cast<float>(c), 0}, {60, 20}, 15, rate == 0 ? kDim : kGold);
        }
    }

    // Comes after the prizes, because the page has to be drawn over them.
    MakeKeysPage(root, L, top);

    // A close button in the corner; Escape reaches it too.
    Build::ButtonLabel(Build::MakeButton(root, "Btn_Close", "generic", {272, top - 24}, {40, 36}, std::move(close)),
                       "X", 18);
    root->SetActive(false);
    return frame;
}

// --- Overlays -----------------------------------------------------------------

GameObject* MakeWaitOverlay(GameObject* parent, const std::string& name, const std::string& text) {
    // The text is a child of the full-screen blocker, so switching this one object on or off shows
    // or hides the message and stops or frees the presses beneath.
    Image* blocker = Build::MakeBlocker(parent, name, Color{1, 1, 1, 1});
    blocker->sprite = Sprite::Get("overlay_dim");
    GameObject* obj = blocker->gameObject();
    Build::Caption(obj, name + "_Text", text, {0, 0}, {560, 60}, 30, kCream);
    obj->SetActive(false);
    return obj;
}

// Built on a plain panel with no blocker behind it, so presses outside its 480 x 320 still reach
// the table. It covers 206 to 526 down the picture, well above the second button row at 800.
Cs_FreeCoins* MakeFreeCoins(GameObject* parent, const TemplateLang& L) {
    // Over the reel window; the compare and take buttons below stay free.
    Image* panel = Build::MakeImage(parent, "FreeCoinsUI", "panel", At(320, 366), {480, 320});
    panel->raycastTarget = true;
    GameObject* obj = panel->gameObject();
    auto* offer = obj->AddComponent<Cs_FreeCoins>();
    Build::Caption(obj, "FreeCoins_Title", L("看廣告 獎金加倍！", "Watch an ad to double your win!"), {0, 102},
                   {440, 40}, 24, kGold);
    offer->Txt_FreeCoins = Build::Caption(obj, "Txt_FreeCoins", "0 x 2", {0, 30}, {440, 70}, 48, kCream);
    Button* get =
        Build::MakeButton(obj, "Btn_GetCoins", "generic", {0, -62}, {200, 72}, [offer] { offer->Fun_Btn_GetCoins(); });
    Build::ButtonLabel(get, L("領取雙倍", "DOUBLE IT"), 24);
    offer->Btn_GetCoins = get->gameObject();
    Button* close =
        Build::MakeButton(obj, "Btn_Close", "generic", {204, 124}, {44, 40}, [offer] { offer->Fun_Btn_Close(); });
    Build::ButtonLabel(close, "X", 18);
    obj->SetActive(false);
    return offer;
}

// --- The table ---------------------------------------------------------------

void BuildTable(GameObject& root, bool english) {
    const TemplateLang L{english};
    Build::AsScreen(root);
    auto* table = root.AddComponent<Cs_PlayTamsel>();
    // Handlers call the table directly: the template only wires, it takes no part in a press.
    auto bind = [table](void (Cs_PlayTamsel::*handler)()) { return std::bind_front(handler, table); };

    // Filled before the overlays are made, because the history panel is given this same list.
    table->Roll_Tx = SymbolSprites();
    table->Button = AudioClip::Get("button");
    table->RollRuning = AudioClip::Get("reel_spin");
    table->RollStop = AudioClip::Get("reel_stop");
    table->Roll_Win = AudioClip::Get("win");
    table->AddCoin = AudioClip::Get("coin_count");
    table->Ads_NeedCnt = 2;

    Build::MakeImage(&root, "Bg", "bg_table", {0, 0}, {kLogicalWidth, kLogicalHeight});
    Build::Caption(&root, "Title", L("Vorn 水果盤", "VORN FRUIT"), At(290, 56), {210, 70}, 32, kGold);

    // Tip line with the free-coins meter (the spins-until-reward counter) at its right end.
    table->Txt_GameTip = Build::Caption(&root, "Txt_GameTip", "", At(240, 130), {340, 36}, 24, kCream);
    table->Txt_AdsCnt =
        Build::Caption(&root, "Txt_AdsCnt", "", At(476, 130), {200, 30}, 15, kDim, TextAnchor::MiddleRight);

    // Reel window: nine cells row by row, cell (r, c) at (167 + 105c, 213 + 105r).
    Build::MakeImage(&root, "ReelWindow", "reel_window", Centre(155, 201, 330, 330), {330, 330});
    GameObject* reels = Build::Object(&root, "Reels");
    for (int i = 0; i < 9; ++i) {
        const int r = i / 3, c = i % 3;
        // The order is row by row, so index 5 is row 1, column 2, with its corner at (377, 318)
        // and its centre at (425, 366).
        table->Cs_Roll.push_back(
            MakeCell(reels, i,
                     Centre(167.0f + 105.0f * static_cast<float>(c), 213.0f + 105.0f * static_cast<float>(r), 96, 96)));
    }
    MakeRunLight(&root);
    // Made after the cells and centred on the reel window, so the lines run over the symbols.
    table->WinLines = WinLinesBuild::Make(&root, Centre(155, 201, 330, 330));

    // Credit, bet and win wells.
    struct Well {
        const char* name;
        const char* zh;
        const char* en;
        float x, w;
        Text** field;
    };
    const Well wells[] = {
        {"Txt_Credit", "餘額", "CREDIT", 16, 234, &table->Txt_Credit},
        {"Txt_TotalBet", "總注", "BET", 260, 120, &table->Txt_TotalBet},
        {"Txt_WinScore", "贏分", "WIN", 390, 234, &table->Txt_WinScore},
    };
    for (const Well& w : wells) {
        Build::Caption(&root, std::string(w.name) + "_Caption", L(w.zh, w.en), Centre(w.x, 586, w.w, 20),
                       {w.w - 12, 18}, 14, kDim);
        *w.field = Build::Caption(&root, w.name, "0", Centre(w.x, 604, w.w, 44), {w.w - 16, 40}, 30, kGold);
    }

    // Control deck, first row: bet, auto-play, pay table, free coins.
    const float row1 = 708;
    table->BTN_BetSub = Build::MakeButton(&root, "BTN_BetSub", "bet_down", At(46, row1), {72, 64},
                                          bind(&Cs_PlayTamsel::Fun_BTN_BetSub));
    table->BTN_BetAdd =
        Build::MakeButton(&root, "BTN_BetAdd", "bet_up", At(125, row1), {72, 64}, bind(&Cs_PlayTamsel::Fun_BTN_BetAdd));
    table->BTN_BetMax = Build::MakeButton(&root, "BTN_BetMax", "bet_max", At(228, row1), {120, 64},
                                          bind(&Cs_PlayTamsel::Fun_BTN_BetMax));
    Build::ButtonLabel(table->BTN_BetMax, L("最大注", "MAX BET"), 20);
    Build::ButtonLabel(Build::MakeButton(&root, "BTN_AutoPlay", "auto", At(345, row1), {100, 64},
                                         bind(&Cs_PlayTamsel::Fun_BTN_AutoPlay)),
                       L("自動", "AUTO"), 22);
    // A child of the root and not of the button, placed over the button's top right corner; being
    // made after the button, it is drawn on top.
    table->Img_IsAuto = Build::MakeImage(&root, "Img_IsAuto", "auto_on", At(388, row1 - 26), {32, 32});
    Build::ButtonLabel(Build::MakeButton(&root, "BTN_PayTable", "paytable", At(452, row1), {100, 64},
                                         bind(&Cs_PlayTamsel::Fun_BTN_PayTable)),
                       L("賠率", "PAYS"), 22);
    Build::MakeButton(&root, "BTN_FreeCoins", "freecoins", At(569, row1), {120, 64},
                      bind(&Cs_PlayTamsel::Fun_Btn_FreeCoins));

    // Second row: compare, spin / stop, take.
    const float row2 = 800;
    table->BTN_Compare = Build::MakeButton(&root, "BTN_Compare", "compare", At(100, row2), {150, 70},
                                           bind(&Cs_PlayTamsel::Fun_BTN_Compare));
    Build::ButtonLabel(table->BTN_Compare, L("比倍", "COMPARE"), 24);
    table->BTN_Spin =
        Build::MakeButton(&root, "BTN_Spin", "spin", At(320, row2), {160, 80}, bind(&Cs_PlayTamsel::Fun_BTN_Spin));
    Build::ButtonLabel(table->BTN_Spin, L("旋轉", "SPIN"), 32);
    // Has the same place and size as Spin and is drawn over it, so Spin can be seen and pressed
    // only while Stop is hidden.
    table->BTN_Stop =
        Build::MakeButton(&root, "BTN_Stop", "stop", At(320, row2), {160, 80}, bind(&Cs_PlayTamsel::Fun_BTN_Stop));
    Build::ButtonLabel(table->BTN_Stop, L("停止", "STOP"), 32);
    table->BTN_AddSCore = Build::MakeButton(&root, "BTN_AddSCore", "take", At(540, row2), {150, 70},
                                            bind(&Cs_PlayTamsel::Fun_BTN_AddScore));
    Build::ButtonLabel(table->BTN_AddSCore, L("得分", "TAKE"), 24);
    // There is no win to take or compare at the start, so these two begin both disabled and
    // hidden.
    for (Button* b : {table->BTN_Compare, table->BTN_AddSCore}) {
        b->interactable = false;
        b->gameObject()->SetActive(false);
    }
    // Until its flow first waits for a spin the table takes no bet and no spin.
    for (Button* b : {table->BTN_Spin, table->BTN_BetSub, table->BTN_BetAdd, table->BTN_BetMax})
        b->interactable = false;

    // Top corners: quit and sound.
    table->BTN_GameQuit = Build::MakeButton(&root, "BTN_GameQuit", "quit", Centre(8, 24, 80, 64), {80, 64},
                                            bind(&Cs_PlayTamsel::Fun_Btn_GameQuit));
    // Starts disabled like the spin and bet buttons, so the player cannot leave before the table's
    // flow enables it.
    table->BTN_GameQuit->interactable = false;
    // Index 0 is sound on and index 1 sound off; the button starts with the first.
    table->Sound_Tx = {Sprite::Get("sound_on"), Sprite::Get("sound_off")};
    {
        // The face is the Image's sprite (no state sprites), so the handler can swap it.
        Image* face = Build::MakeImage(&root, "MyBTN_SoundOff", "sound_on", Centre(568, 24, 64, 64), {64, 64});
        auto* b = face->gameObject()->AddComponent<Button>();
        b->onClick = bind(&Cs_PlayTamsel::Fun_Btn_SoundOff);
        table->MyBTN_SoundOff = b;
    }
    Cs_Settings* settings = MakeSettingsButtons(&root, english);
    // Beside them, the history and statistics; the panel is built with the overlays.
    auto history = std::make_shared<Cs_History*>(nullptr);
    // The button is made before the panel it opens, so that the panel can cover it. The handler
    // therefore holds a shared slot that is filled further down, once the panel exists; a captured
    // plain pointer would stay null.
    Build::ButtonLabel(Build::MakeButton(&root, "BTN_History", "generic", At(518, 56), {76, 52},
                                         [history] {
                                             // Until the slot is filled a press does nothing.
                                             if (*history) (*history)->Toggle();
                                         }),
                       L("紀錄", "STATS"), 16);

    // Overlays, topmost last.
    table->PayTableUI = MakePayTable(&root, L, bind(&Cs_PlayTamsel::Fun_BTN_PayTable));
    *history = HistoryTemplate::Make(&root, english, table->Roll_Tx);
    table->cs_freecoins = MakeFreeCoins(&root, L);
    table->WaitUI = MakeWaitOverlay(&root, "WaitUI", L("獎勵準備中，請稍候…", "Preparing your bonus, please wait..."));
    table->LoadWaitUI = MakeWaitOverlay(&root, "LoadWaitUI", L("返回選單中…", "Back to the lobby..."));
    // Follows the other overlays and precedes the message box, which has to cover it.
    MakeSettingsPanel(&root, settings);
    // Needs both panels, so it is set once the settings and the history have been built.
    table->HoldingPanels = {settings->SettingsUI, (*history)->gameObject()};
    table->Js_Tip = BuildMsgTip(&root);
    table->MsgTip = table->Js_Tip->gameObject();
    // Reports through the table's own message box, so it must come after BuildMsgTip.
    root.AddComponent<Cs_SaveNotice>()->Tip = table->Js_Tip;
}

// --- Banners and coin effects ----------------------------------------------------

// Centred on the reel window: relative to the table when parented under it.
void PlaceOnReels(GameObject& root) {
    // The centre of the reel window in the picture, measured from the middle of the screen.
    const Vector2 p = At(320, 366);
    if (root.parent()) {
        root.localPosition = {p.x, p.y, 0};
    } else {
        // Without a parent the position counts from a corner and not from the middle, so half the
        // screen is added to reach the same spot.
        root.localPosition = {p.x + kLogicalWidth / 2, p.y + kLogicalHeight / 2, 0};
    }
}

// What differs between the two win banners. The heights are written as half the banner's height
// minus the distance from its top: for the 300 high one the title is at 150 - 51 = 99 and the
// number at 150 - 172 = -22.
struct BannerLook {
    const char* sprite;
    Vector2 size;
    float titleY, numberY;  // centres of the ribbon and the plaque, from the banner's centre
    int titleSize, numberSize;
    const char* titleZh;
    const char* titleEn;
};

// Shared by both banners. The picture is made first so that the texts lie on it, and text widths
// follow the banner's: a 600 wide one leaves 340 for the title and 420 for the number.
void BuildBigWin(GameObject& root, const BannerLook& look) {
    PlaceOnReels(root);
    root.size = look.size;
    Build::MakeImage(&root, "Banner", look.sprite, {0, 0}, look.size);
    Text* title = Build::Caption(&root, "Txt_Title", Lang(look.titleZh, look.titleEn), {0, look.titleY},
                                 {look.size.x - 260, 56}, look.titleSize, kCream);
    title->bold = true;
    title->outlineWidth = 2;
    title->outlineColor = Build::Rgb(110, 40, 10);
    auto* counter = root.AddComponent<Cs_BigWin>();
    counter->Txt_Score =
        Build::Caption(&root, "Txt_Score", "0", {0, look.numberY}, {look.size.x - 180, 90}, look.numberSize, kGold);
    counter->Txt_Score->bold = true;
    counter->Txt_Score->outlineWidth = 3;
    // Molten gold: bright at the top of the digits, deep amber at their foot.
    Build::AddGradient(counter->Txt_Score, {255, 246, 170, 255}, {236, 128, 20, 255});
    auto* fanfare = root.AddComponent<AudioSource>();
    fanfare->clip = AudioClip::Get("big_win");
    // The sound starts by itself with the banner, so whoever creates one has no call to make.
    fanfare->playOnAwake = true;
}

// Builds a fixed set of coins in advance, hidden and stacked at the centre; Cs_CoinFly gets them
// in Coins together with the timing and the radius of the burst.
void BuildCoinFly(GameObject& root, int coins, const char* sprite, float size, float stagger, float flight,
                  float radius) {
    Build::AsScreen(root);
    // Set after AsScreen, so that this size is the one that stays.
    root.size = {0, 0};  // draws only its coins and takes no input
    auto* fly = root.AddComponent<Cs_CoinFly>();
    fly->Stagger = stagger;
    fly->Flight = flight;
    fly->BurstRadius = radius;
    for (int i = 0; i < coins; ++i) {
        Image* coin = Build::MakeImage(&root, "Coin_" + std::to_string(i), sprite, {0, 0}, {size, size});
        coin->gameObject()->SetActive(false);
        fly->Coins.push_back(coin);
    }
}

}  // namespace

// One builder serves the lobby and the table, and the box lands on top only if the caller makes it
// last. The component sits on the blocker, so hiding its object hides the whole box.
Cs_MsgTip* BuildMsgTip(GameObject* parent, const std::string& name) {
    Image* dim = Build::MakeBlocker(parent, name, Color{1, 1, 1, 1});
    dim->sprite = Sprite::Get("overlay_dim");
    GameObject* box = dim->gameObject();
    auto* tip = box->AddComponent<Cs_MsgTip>();
    Image* panel = Build::MakeImage(box, "MsgPanel", "panel", {0, 20}, {480, 320});
    panel->raycastTarget = true;
    GameObject* p = panel->gameObject();
    tip->Tx_Note = Build::Caption(p, "Tx_Note", "", {0, 50}, {440, 160}, 28, kCream);
    tip->Tx_NoteLeft = Build::Caption(p, "Tx_NoteLeft", "", {-10, -30}, {420, 30}, 18, kDim, TextAnchor::MiddleLeft);
    // button and label are addresses of the component's own fields, so the loop below can fill
    // them in.
    struct Slot {
        const char* name;
        float x;
        void (Cs_MsgTip::*handler)();
        GameObject** button;
        Text** label;
    };
    // Buttons are 136 wide and 148 apart, which leaves gaps of 12. The names matter to the
    // keyboard: Escape tries Btn_NO before Btn_OK, and Enter tries Btn_OK before Btn_GO.
    const Slot slots[] = {
        {"Btn_NO", -148, &Cs_MsgTip::MyBTN_NO, &tip->Btn_NO, &tip->Tx_NO},
        {"Btn_OK", 0, &Cs_MsgTip::MyBTN_OK, &tip->Btn_OK, &tip->Tx_OK},
        {"Btn_GO", 148, &Cs_MsgTip::MyBTN_GO, &tip->Btn_GO, &tip->Tx_GO},
    };
    for (const Slot& s : slots) {
        // Copied out of the slot because the array ends with this function, while the press comes
        // later.
        auto handler = s.handler;
        Button* b =
            Build::MakeButton(p, s.name, "generic", {s.x, -100}, {136, 60}, [tip, handler] { (tip->*handler)(); });
        *s.label = Build::ButtonLabel(b, "", 24);
        *s.button = b->gameObject();
    }
    box->SetActive(false);
    return tip;
}

// Registers builders by path without running them. The two table paths share one builder and
// differ in the language flag, so a layout change reaches both.
void RegisterTableTemplates() {
    Build::Register(paths::kTable, [](GameObject& root) { BuildTable(root, false); });
    Build::Register(paths::kTableEn, [](GameObject& root) { BuildTable(root, true); });
    Build::Register(paths::kBigWin02, [](GameObject& root) {
        BuildBigWin(root, {"bigwin_banner_02", {600, 300}, 150 - 51, 150 - 172, 34, 64, "超級大獎", "MEGA WIN"});
    });
    Build::Register(paths::kBigWin03, [](GameObject& root) {
        BuildBigWin(root, {"bigwin_banner_03", {560, 260}, 130 - 41, 130 - 148, 30, 56, "大獎", "BIG WIN"});
    });
    // The three coin effects differ in numbers alone, growing from 6 small coins to 30 large ones,
    // with a longer flight and a wider burst.
    Build::Register(paths::kCoinFlyB10,
                    [](GameObject& root) { BuildCoinFly(root, 6, "coin_small", 24, 0.05f, 0.8f, 90); });
    Build::Register(paths::kCoinFlyB50, [](GameObject& root) { BuildCoinFly(root, 14, "coin", 36, 0.04f, 0.9f, 140); });
    Build::Register(paths::kCoinFlyBAll,
                    [](GameObject& root) { BuildCoinFly(root, 30, "coin", 48, 0.035f, 1.1f, 200); });
}
