// Shared set-up for the compare game's tests: a headless harness, the compare
// template (and the jackpot banner), symbol sprites as the table would register
// them, and helpers that play a turn with exact draws.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compare/Cs_VornCompare.h"
#include "content/Build.h"
#include "content/CompareTemplate.h"
#include "content/TableTemplates.h"
#include "platform/PlayerPrefs.h"
#include "platform/Random.h"
#include "platform/Sprite.h"
#include "platform/Templates.h"
#include "slot_core/GameNames.h"
#include "slot_core/GsData.h"
#include "slot_core/Vorn_Data.h"
#include "support/Harness.h"
#include "table/Cs_BigWin.h"

namespace compare_test {

inline std::vector<const Sprite*> SymbolSprites() {
    static const char* const names[9] = {"sym_0_lychee",     "sym_1_orange",    "sym_2_grape",
                                         "sym_3_watermelon", "sym_4_bell",      "sym_5_star",
                                         "sym_6_bar",        "sym_7_seven_red", "sym_8_seven_blue"};
    std::vector<const Sprite*> out;
    for (const char* n : names) {
        out.push_back(Sprite::Get(n));
        out.push_back(Sprite::Get(std::string(n) + "_lit"));
    }
    return out;
}

inline constexpr const char* kPickButtons[3] = {"BTN_Slt", "BTN_Slt01", "BTN_Slt02"};

class CompareFixture : public ::testing::Test {
protected:
    Harness h;
    GameObject* table = nullptr;
    GameObject* screen = nullptr;
    Cs_VornCompare* game = nullptr;

    void SetUp() override {
        Vorn_Data::Reset();
        GsData::Reset();
        GsData::LanguageMode = 1;
        Vorn_Data::Roll_Tx = SymbolSprites();
        RegisterCompareTemplates();
        RegisterTableTemplates();  // the jackpot banner
    }

    void TearDown() override {
        Vorn_Data::Reset();
        GsData::Reset();
    }

    // Opens the compare screen over a stand-in table with `stake` and runs its
    // first frame.
    void Open(int64_t stake) {
        Vorn_Data::WinScore = stake;
        table = Build::Object(nullptr, "TableStandIn");
        Build::AsScreen(*table);
        screen = h.Instantiate(paths::kCompare, table);
        ASSERT_NE(screen, nullptr);
        game = screen->GetComponent<Cs_VornCompare>();
        ASSERT_NE(game, nullptr);
        h.Frame();
    }

    // Presses pick button `pick` (0..2) with the turn's draws: house, cells
    // 1..3, then r (r = 0 forces the player cells; then v follows).
    bool Pick(int pick, std::initializer_list<int> draws) {
        Random::Script(draws);
        const bool pressed = h.Press(kPickButtons[pick]);
        Random::ClearScript();
        return pressed;
    }

    // Runs until the turn is over: back waiting for a pick, or out of stake.
    bool FinishTurn() {
        return h.RunUntil(
            [&] { return game->PlayFlow_B == CompareFlow::Play || game->PlayFlow_B == CompareFlow::Over; }, 3000);
    }

    bool RunToState(CompareFlow::Name state) {
        return h.RunUntil([&] { return game->PlayFlow_B == state; }, 3000);
    }

    std::string Label(const char* name) const {
        GameObject* o = screen->Find(name);
        auto* t = o ? o->GetComponent<::Text>() : nullptr;
        return t ? t->text : "<missing " + std::string(name) + ">";
    }

    int SavedJackpot() {
        const auto& saved = h.store().Saved();
        auto it = saved.find("MyVorn_JP_Score");
        if (it == saved.end()) return -1;
        const int* v = std::get_if<int>(&it->second);
        return v ? *v : -2;
    }
};

// Every commit, as a kill right after it would leave the store.
class CommitRecorder : public MemoryPreferenceStore {
public:
    bool Save() override {
        const bool ok = MemoryPreferenceStore::Save();
        commits.push_back(Saved());
        return ok;
    }
    std::vector<std::map<std::string, Value>> commits;
};

}  // namespace compare_test
