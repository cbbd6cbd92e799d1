// Test scene for the slot table: the headless harness with the table's
// templates, a placeholder lobby, fresh static holders, and helpers that
// script a spin's window and press buttons as a player would.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ads/AdNetAInfo.h"
#include "ads/AdNetBInfo.h"
#include "ads/Ads.h"
#include "content/Build.h"
#include "content/TableTemplates.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/NumberFormat.h"
#include "platform/Random.h"
#include "platform/Sprite.h"
#include "platform/Templates.h"
#include "platform/UI.h"
#include "screens/Cs_MsgTip.h"
#include "slot_core/GameNames.h"
#include "slot_core/GsData.h"
#include "slot_core/Settings.h"
#include "slot_core/Vorn_Data.h"
#include "support/Harness.h"
#include "table/Cs_BigWin.h"
#include "table/Cs_FreeCoins.h"
#include "table/Cs_PlayTamsel.h"
#include "table/Cs_RollVorn.h"

namespace table_test {

constexpr const char* kTable = paths::kTable;
constexpr const char* kTableEn = paths::kTableEn;

// Draws a cell makes during one full spin without the stop button: cell k
// shifts 4k + 20 times fast and once more slow, each shift drawing a symbol.
constexpr int kCellDrawsPerSpin = 333;

// Index in FinList_M1 of a symbol, so a scripted draw lands on it.
inline int ListIndexOf(int symbol) {
    for (size_t i = 0; i < Vorn_Data::FinList_M1.size(); ++i) {
        if (Vorn_Data::FinList_M1[i] == symbol) return static_cast<int>(i);
    }
    return 0;
}

inline void ResetHolders() {
    ResetGameState();  // the one reset of a fresh process
    // No nine-different window unless a test asks for one.
    Vorn_Data::Next_9Type_Cnt = 1000000;
}

inline void RegisterForTests() {
    RegisterTableTemplates();
    if (!Templates::Has(paths::kLobby)) {
        Templates::Register(paths::kLobby, [](GameObject& root) { Build::AsScreen(root); });
    }
}

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetHolders();
        RegisterForTests();
        FarCounter();
    }

    // Keeps the spins-until-reward counter out of the way of tests about
    // something else.
    void FarCounter() { h.store().SetInt("Ads_cnt", 1000000); }

    // A new run: fresh holders, scene and store.
    void Relaunch() {
        ResetHolders();
        Engine::Instance().Reset();
        h.UseStore(std::make_shared<MemoryPreferenceStore>());
        FarCounter();
    }
    void TearDown() override { ResetHolders(); }

    // Opens the table and runs its first frame (set-up and "PA_Init").
    Cs_PlayTamsel* Open(const char* path = kTable, bool firstFrame = true) {
        root = h.Instantiate(path);
        EXPECT_NE(root, nullptr);
        table = root ? root->GetComponent<Cs_PlayTamsel>() : nullptr;
        if (firstFrame) h.Frame();
        return table;
    }

    // Scripts the next spin onto `window` (normal path, no forced line) and,
    // when offerDraw >= 0, also the draw that decides the double-coins offer
    // (0..9 offers it) after the cells' own draws.
    void ScriptWindow(const std::array<int, 9>& window, int offerDraw = -1) {
        Vorn_Data::NoWin_Cnt = 0;
        std::vector<int> values{500};
        for (int s : window) values.push_back(ListIndexOf(s));
        if (offerDraw >= 0) {
            values.insert(values.end(), kCellDrawsPerSpin, 0);
            values.push_back(offerDraw);
        }
        Random::Script(values);
    }

    bool Spin(const std::array<int, 9>& window, int offerDraw = -1) {
        ScriptWindow(window, offerDraw);
        return h.Press("BTN_Spin");
    }

    // Runs frames until the flow is in `state`.
    bool RunTo(TableFlow::Name state, int maxFrames = 3000) {
        return h.RunUntil([&] { return Cs_PlayTamsel::Play_Pa == state; }, maxFrames);
    }

    std::string Label(const std::string& name) const {
        GameObject* obj = h.Find(name);
        Text* t = obj ? obj->GetComponent<Text>() : nullptr;
        return t ? t->text : "<no label " + name + ">";
    }

    bool Shown(GameObject* obj) const { return obj && obj->activeInHierarchy(); }

    std::string StoredCredit() { return h.store().GetString("Vorn_Credit", "<absent>"); }
    std::string SavedCredit() {
        const auto& saved = h.store().Saved();
        auto it = saved.find("Vorn_Credit");
        if (it == saved.end()) return "<absent>";
        const auto* s = std::get_if<std::string>(&it->second);
        return s ? *s : "<not text>";
    }

    Harness h;
    GameObject* root = nullptr;
    Cs_PlayTamsel* table = nullptr;
};

// Windows with a known result at a total bet of 80 (line bet 10).
constexpr std::array<int, 9> kLosing = {3, 0, 3, 1, 2, 4, 3, 5, 6};         // pays 0
constexpr std::array<int, 9> kTopLychees = {0, 0, 0, 1, 2, 3, 4, 5, 6};     // line 1: 100
constexpr std::array<int, 9> kNineLychees = {0, 0, 0, 0, 0, 0, 0, 0, 0};    // 100,800, big
constexpr std::array<int, 9> kNineDifferent = {6, 7, 8, 0, 1, 2, 3, 4, 5};  // 2,000, big

}  // namespace table_test
