// Lays out the compare rules panel in both languages.
#include "content/CompareRules.h"

#include <string>

#include "compare/Cs_VornCompare.h"
#include "compare/LineRates.h"
#include "content/Build.h"
#include "platform/GameObject.h"
#include "platform/NumberFormat.h"
#include "slot_core/Lang.h"

namespace {

// Builds the compare rules panel as one tree of images and texts and returns it hidden, leaving it
// to the caller to show. Language, rates and the jackpot's starting amount are turned into plain
// strings during the build, so a later change to them does not reach a panel that already exists.
// The line rows take their symbols from CompareLineSymbols and their rates from the caller, while
// the wording of the turn rules is fixed text.
constexpr Color kDim = Build::Rgb(220, 200, 170);

// Plain text without the dark outline that Build::Caption adds.
void Caption(GameObject* parent, const std::string& name, const std::string& text, Vector2 pos, Vector2 size,
             int fontSize, Color color) {
    Build::MakeText(parent, name, text, pos, size, fontSize, color);
}

// Written by hand to match the settlement CompareTurnReturn counts as 4, 1 and 0 half stakes; a
// change to the payout needs both languages edited here.
std::string TurnRules() {
    return Lang(
        "選一格，四格一起轉，你的那格與莊家比大小：\n"
        "大於莊家：分數加倍\n"
        "與莊家相同：一半分數進入比倍彩金\n"
        "小於莊家：分數歸零\n"
        "沒有轉動時隨時可離開，分數帶回賭桌。",
        "Pick a cell; all four spin, then yours meets the house:\n"
        "higher than the house: your score doubles\n"
        "the same: half your score goes to the Bonus JP\n"
        "lower: your score is lost\n"
        "While nothing spins, leave to take the score to the table.");
}

std::string JackpotRules() {
    // Read from the game's constant so the text follows it. Both languages are put together before
    // Lang chooses one.
    const std::string start = NumberFormat::Grouped(Cs_VornCompare::kJackpotStart);
    return Lang("從 " + start + " 起；每次平手，輸掉的一半加入彩金。\n" +
                    "三格連線時，連線獎金加上全部彩金一起付出，\n" + "之後彩金回到 " + start + "。",
                "Starts at " + start + "; every draw adds the half you give up.\n" +
                    "A line pays its prize plus the whole Bonus JP,\n" + "then the Bonus JP starts again at " + start +
                    ".");
}

}  // namespace

GameObject* BuildCompareRules(GameObject* parent, const std::array<int32_t, 10>& rates, const char* (*spriteOf)(int)) {
    // Below the top bar: the exit and the rules button stay reachable, so
    // the rules button (and R) closes the panel again.
    Image* frame = Build::MakeImage(parent, "CompareRulesUI", "", Build::At(320, 524), {600, 840}, Build::kGold);
    // Takes the presses that would otherwise reach the cells and pick buttons underneath. Centred
    // at art y 524 and 840 high, the frame spans 104 to 944.
    frame->raycastTarget = true;
    GameObject* root = frame->gameObject();
    // Smaller than the frame by 8 each way, which leaves a gold border 4 units wide.
    Build::MakeImage(root, "Rules_Back", "", {0, 0}, {592, 832}, Build::Rgb(46, 8, 38, 0.97f));

    Caption(root, "Rules_Title", Lang("比倍規則", "COMPARE RULES"), {0, 388}, {400, 40}, 30, Build::kGold);
    // Closing only hides the panel, so the same tree can be shown again.
    Build::MakeLabel(
        Build::MakeButton(root, "Btn_Close", "generic", {258, 388}, {44, 40}, [root] { root->SetActive(false); }), "X",
        18);

    Caption(root, "Rules_TurnHead", Lang("每一回合", "EACH TURN"), {0, 345}, {560, 24}, 20, Build::kCream);
    Caption(root, "Rules_Turn", TurnRules(), {0, 268}, {570, 120}, 16, kDim);

    Caption(root, "Rules_RankHead", Lang("符號大小（由小到大）", "SYMBOL RANKING (lowest to highest)"), {0, 190},
            {560, 24}, 20, Build::kCream);
    // Nine symbols 56 apart, from x = -224 for symbol 0 to 224 for symbol 8, so the LOW and HIGH
    // captions below share the x of the two ends.
    for (int s = 0; s < 9; ++s) {
        Build::MakeImage(root, "Rank_" + std::to_string(s), spriteOf(s), {-224 + 56.0f * static_cast<float>(s), 148},
                         {46, 46});
    }
    Caption(root, "Rank_Low", Lang("最小", "LOW"), {-224, 114}, {70, 20}, 14, kDim);
    Caption(root, "Rank_High", Lang("最大", "HIGH"), {224, 114}, {70, 20}, 14, kDim);

    Caption(root, "Rules_LineHead",
            Lang("你的三格連線（每回合都算，輸贏皆同）", "A LINE ON YOUR THREE CELLS (every turn)"), {0, 80}, {570, 24},
            20, Build::kCream);
    Caption(root, "Rules_LineNote",
            Lang("獎金 = 倍數 × 進場分數，另加全部比倍彩金", "Prize = rate x score at entry, plus the whole Bonus JP"),
            {0, 56}, {570, 20}, 15, kDim);
    for (int t = 1; t <= 10; ++t) {
        // Types 1 to 5 fill the left column and 6 to 10 the right. Type 7 gives column 1, row 1,
        // and so lands at (140, -10).
        const int col = (t - 1) / 5;
        const int row = (t - 1) % 5;
        GameObject* entry =
            Build::Object(root, "RuleLine_" + std::to_string(t),
                          {col == 0 ? -140.0f : 140.0f, 24 - 34.0f * static_cast<float>(row)}, {260, 32});
        const auto symbols = CompareLineSymbols(t);
        for (int i = 0; i < 3; ++i) {
            Build::MakeImage(entry, "Sym" + std::to_string(i), spriteOf(symbols[static_cast<size_t>(i)]),
                             {-100 + 30 * static_cast<float>(i), 0}, {28, 28});
        }
        // Rates are stored from index 0 while types count from 1, so type 10 reads entry 9.
        Build::MakeText(entry, "Rate", "x " + NumberFormat::Plain(rates[static_cast<size_t>(t - 1)]), {60, 0},
                        {120, 30}, 20, Build::kGold, TextAnchor::MiddleRight);
    }

    Caption(root, "Rules_JPHead", Lang("比倍彩金", "BONUS JP"), {0, -160}, {560, 24}, 20, Build::kCream);
    Caption(root, "Rules_JP", JackpotRules(), {0, -218}, {570, 80}, 16, kDim);

    Caption(root, "Rules_Keys", Lang("按 R 或規則鍵開關本頁", "R or the rules button opens and closes this page"),
            {0, -390}, {560, 20}, 14, kDim);
    root->SetActive(false);
    return root;
}
