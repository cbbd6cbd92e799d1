// Builds the compare game's screen: a full-screen blocker (the screen sits
// over the slot table and takes every press), the house cell and three player
// cells with their markers and pick buttons, the stake, jackpot and tip
// labels, the ten line prizes and the exit.
#include "content/CompareTemplate.h"

#include <string>

#include "compare/Cs_CompareWayBack.h"
#include "compare/Cs_VornCompare.h"
#include "compare/LineRates.h"
#include "content/Build.h"
#include "content/CompareRules.h"
#include "platform/Audio.h"
#include "platform/Sprite.h"
#include "platform/Templates.h"
#include "slot_core/GameNames.h"
#include "slot_core/Lang.h"
#include "table/Cs_RollVorn.h"

namespace {

using Build::At;
using Build::kCream;
using Build::kGold;

// Art positions are top-left based (see assets/README.md); a screen child's
// Centre of a w x h box whose top-left corner is (x, y) in art coordinates.
Vector2 Box(float x, float y, float w, float h) {
    return At(x + w / 2, y + h / 2);
}

constexpr float kCell = 96;

const char* SymbolSprite(int s) {
    static const char* const names[9] = {"sym_0_lychee",     "sym_1_orange",    "sym_2_grape",
                                         "sym_3_watermelon", "sym_4_bell",      "sym_5_star",
                                         "sym_6_bar",        "sym_7_seven_red", "sym_8_seven_blue"};
    return names[s];
}

// One reel cell: tinted background, a masked window with the four-image strip
// (at rest at y = -72 with image 1 filling the window), and the win frame.
Cs_RollVorn* MakeCell(GameObject* parent, int index, Vector2 centre) {
    GameObject* cell = Build::Object(parent, "Roll_" + std::to_string(index), centre, {kCell, kCell});
    auto* roll = cell->AddComponent<Cs_RollVorn>();
    roll->Roll_BoxBG = Build::MakeImage(cell, "Roll_BoxBG", "cell_bg", {0, 0}, {kCell, kCell});

    GameObject* window = Build::Object(cell, "Roll_Window", {0, 0}, {kCell, kCell});
    window->AddComponent<RectMask>();
    roll->Roll = Build::MakeImage(window, "Roll", "", {0, Cs_RollVorn::kRestY}, {kCell, 4 * kCell}, {1, 1, 1, 0});
    for (int i = 0; i < 4; ++i) {
        const float y = -Cs_RollVorn::kRestY + Cs_RollVorn::kPitch * static_cast<float>(1 - i);
        roll->Roll_Img[static_cast<size_t>(i)] =
            Build::MakeImage(roll->Roll->gameObject(), "Roll_Img" + std::to_string(i), SymbolSprite((index + i) % 9),
                             {0, y}, {kCell, kCell});
    }
    roll->Roll_Box = Build::MakeImage(cell, "Roll_Box", "win_frame", {0, 0}, {104, 104});
    roll->StopAudio = cell->AddComponent<AudioSource>();
    roll->StopAudio->clip = AudioClip::Get("cell_stop");
    return roll;
}

void BuildCompare(GameObject& root) {
    Build::AsScreen(root);

    // First in the tree: everything of the table beneath stays unreachable.
    Build::MakeBlocker(&root, "Blocker", {0, 0, 0, 0.6f});
    Build::MakeImage(&root, "Img_Bg", "bg_compare", {0, 0}, {kLogicalWidth, kLogicalHeight});

    auto* game = root.AddComponent<Cs_VornCompare>();

    game->Txt_JP = Build::MakeText(&root, "Txt_JP", "", Box(100, 18, 440, 78), {440, 78}, 34, kGold);
    game->Txt_JP->bold = true;
    game->Txt_Bet = Build::MakeText(&root, "Txt_Bet", "", Box(170, 108, 300, 44), {300, 44}, 28, kCream);
    game->Txt_Tip = Build::MakeText(&root, "Txt_Tip", "", Box(60, 590, 520, 46), {520, 46}, 30, kCream);

    Build::MakeText(&root, "Txt_House", Lang("莊家", "HOUSE"), At(180, 262), {150, 40}, 26, kGold);
    game->Cs_Roll[0] = MakeCell(&root, 0, Box(272, 214, kCell, kCell));

    const float playerX[3] = {67, 272, 477};
    const char* const buttonNames[3] = {"BTN_Slt", "BTN_Slt01", "BTN_Slt02"};
    ::Button** buttons[3] = {&game->BTN_Slt, &game->BTN_Slt01, &game->BTN_Slt02};
    void (Cs_VornCompare::*handlers[3])() = {&Cs_VornCompare::FUN_BTN_Slt, &Cs_VornCompare::FUN_BTN_Slt01,
                                             &Cs_VornCompare::FUN_BTN_Slt02};
    for (int k = 0; k < 3; ++k) {
        game->Cs_Roll[static_cast<size_t>(k) + 1] = MakeCell(&root, k + 1, Box(playerX[k], 384, kCell, kCell));
        Image* marker = Build::MakeImage(&root, "Img_Slt" + std::to_string(k), "marker_select",
                                         Box(playerX[k], 384, kCell, kCell), {104, 104});
        marker->gameObject()->SetActive(false);
        game->Img_Slt[static_cast<size_t>(k)] = marker;

        const float bx = 15 + 205 * static_cast<float>(k);
        ::Button* b = Build::MakeButton(&root, buttonNames[k], "generic", Box(bx, 506, 200, 72), {200, 72},
                                        [game, h = handlers[k]] { (game->*h)(); });
        Build::MakeLabel(b, Lang("選這格", "PICK"), 28, Build::Rgb(80, 30, 10));
        b->interactable = false;  // until the flow waits for a pick
        *buttons[k] = b;
    }

    // Line table: row 5 * col + k, symbols at the left, the prize at the right.
    for (int col = 0; col < 2; ++col) {
        for (int k = 0; k < 5; ++k) {
            const int row = 5 * col + k;
            const float x = 28 + 296 * static_cast<float>(col);
            const float y = 660 + 38 * static_cast<float>(k);
            GameObject* well = Build::Object(&root, "Line_" + std::to_string(row), Box(x, y, 288, 34), {288, 34});
            const auto symbols = CompareLineSymbols(row + 1);
            for (int i = 0; i < 3; ++i) {
                Build::MakeImage(well, "Sym" + std::to_string(i), SymbolSprite(symbols[static_cast<size_t>(i)]),
                                 {-128 + 30 * static_cast<float>(i), 0}, {28, 28});
            }
            game->Txt_Line[static_cast<size_t>(row)] = Build::MakeText(
                well, "Txt_Line" + std::to_string(row), "", {48, 0}, {176, 34}, 24, kGold, TextAnchor::MiddleRight);
        }
    }
    game->Line_Rate = kLineRates;

    // After a lost turn a frame pulses round the exit (drawn under it) and a
    // tip line points at it.
    auto* wayBack = root.AddComponent<Cs_CompareWayBack>();
    wayBack->Game = game;
    wayBack->Img_ExitGlow =
        Build::MakeImage(&root, "Img_ExitGlow", "win_frame", Box(2, 18, 92, 76), {92, 76})->gameObject();
    wayBack->Txt_WayBack = Build::MakeText(&root, "Txt_WayBack", "", Box(20, 156, 600, 40), {600, 40}, 20, kGold);
    game->BTN_Exit = Build::MakeButton(&root, "BTN_Exit", "quit", Box(8, 24, 80, 64), {80, 64},
                                       [game] { game->FUN_BTN_CompareExit(); });

    // The rules: a button in the top bar (and R) opens and closes the panel.
    GameObject* rules = BuildCompareRules(&root, game->Line_Rate, SymbolSprite);
    Build::MakeLabel(Build::MakeButton(&root, "BTN_Rules", "generic", Box(548, 24, 84, 64), {84, 64},
                                       [rules] { rules->SetActive(!rules->activeSelf()); }),
                     Lang("規則", "RULES"), 20, Build::Rgb(80, 30, 10));

    game->Button = AudioClip::Get("button");
    game->RollRuning = AudioClip::Get("reel_spin");
    game->RollStop = AudioClip::Get("compare_draw");
    game->Roll_Win = AudioClip::Get("compare_win");
    game->AddCoin = AudioClip::Get("coin_count");
    game->Roll_Lose = AudioClip::Get("compare_lose");
}

}  // namespace

void RegisterCompareTemplates() {
    Build::Register(paths::kCompare, BuildCompare);
}
