// The table's reels drawn at the display's rate: while a cell turns, every
// frame at 60 (or 144) frames a second draws its strip further down, though
// the cells move only on the 50 Hz fixed step; and drawing between the steps
// leaves every step, outcome, log line and stored value as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "backend/FrontEnd.h"
#include "content/Content.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/UI.h"
#include "slot_core/GameNames.h"
#include "slot_core/GsData.h"
#include "slot_core/Vorn_Data.h"
#include "support/Harness.h"
#include "table/Cs_RollVorn.h"

namespace {

void CollectCells(GameObject& obj, std::vector<Cs_RollVorn*>& out) {
    if (auto* cell = obj.GetComponent<Cs_RollVorn>()) out.push_back(cell);
    for (const auto& child : obj.children()) CollectCells(*child, out);
}

struct Table {
    Table() {
        GsData::LanguageMode = 1;
        Content::RegisterAll();
        GameObject* root = h.Instantiate(paths::kTableEn);
        if (root) CollectCells(*root, cells);
        h.Frame();
    }
    bool Pressable(const std::string& name) const {
        Button* b = UIInput::FindButton(name);
        return b && b->interactable && UIInput::IsReachable(b);
    }
    Harness h;
    std::vector<Cs_RollVorn*> cells;
};

bool Turning(const Cs_RollVorn& cell) {
    return cell.Roll_PA == "Roll_0" || cell.Roll_PA == "Roll_1";
}

// The bottoms of the pictures drawn inside the cell's window, in draw order.
std::vector<float> DrawnStrip(const DrawList& list, const Cs_RollVorn& cell) {
    const GameObject& window = *cell.Roll->gameObject()->parent();
    const Vector3 p = window.position();
    const LogicalRect clip = LogicalRect::Centred({p.x, p.y}, window.size);
    std::vector<float> bottoms;
    const auto& commands = list.commands;
    for (size_t i = 0; i < commands.size(); ++i) {
        const DrawCommand& c = commands[i];
        if (c.kind != DrawCommand::Kind::PushClip || c.rect.x0 != clip.x0 || c.rect.y0 != clip.y0 ||
            c.rect.x1 != clip.x1 || c.rect.y1 != clip.y1)
            continue;
        for (int depth = 1; depth > 0 && ++i < commands.size();) {
            depth += commands[i].kind == DrawCommand::Kind::PushClip;
            depth -= commands[i].kind == DrawCommand::Kind::PopClip;
            if (commands[i].kind == DrawCommand::Kind::Sprite) bottoms.push_back(commands[i].rect.y0);
        }
        break;
    }
    return bottoms;
}

struct RateCase {
    const char* name;
    float dt;
};
// Names the case in test listings (not its bytes).
inline void PrintTo(const RateCase& c, std::ostream* os) {
    *os << c.name;
}

class ReelsOnEveryFrame : public ::testing::TestWithParam<RateCase> {};

TEST_P(ReelsOnEveryFrame, EveryTurningCellIsDrawnMovedOnEveryFrame) {
    Table t;
    ASSERT_EQ(t.cells.size(), 9u);
    ASSERT_TRUE(t.h.Press("BTN_Spin"));
    DrawList list;
    std::vector<std::vector<float>> last(9);
    std::vector<bool> wasTurning(9, false);
    int checked = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        for (size_t i = 0; i < 9; ++i) wasTurning[i] = Turning(*t.cells[i]);
        t.h.Frame(GetParam().dt);
        FrontEnd::Draw(list);
        bool anyTurning = false;
        for (size_t i = 0; i < 9; ++i) {
            std::vector<float> strip = DrawnStrip(list, *t.cells[i]);
            ASSERT_FALSE(strip.empty()) << "cell " << i;
            if (wasTurning[i] && frame > 0) {
                ASSERT_NE(strip, last[i])
                    << "frame " << frame << ": cell " << i << " (" << t.cells[i]->Roll_PA << ") drawn where it was";
                // Down, or up by most of a pitch where the pictures moved down one image.
                const float up = strip.front() - last[i].front();
                ASSERT_TRUE(up < 0 || up > Cs_RollVorn::kPitch / 2)
                    << "frame " << frame << ": cell " << i << " drawn " << up << " back up";
                ++checked;
            }
            last[i] = std::move(strip);
            anyTurning |= Turning(*t.cells[i]);
        }
        if (!anyTurning) break;
    }
    // Cell k turns 16 k + 101 steps: (nearly) all their frames were checked.
    const double frames = (9 * 101 + 16 * 36) * 0.02 / GetParam().dt;
    EXPECT_GT(checked, static_cast<int>(frames * 0.98));
}

INSTANTIATE_TEST_SUITE_P(Rates, ReelsOnEveryFrame,
                         ::testing::Values(RateCase{"60Hz", 1.0f / 60}, RateCase{"144Hz", 1.0f / 144}),
                         [](const auto& info) { return std::string(info.param.name); });

// Everything the fixed steps and the flow decide, frame by frame, over a
// stretch of play: the cells' states, counters, strip positions and pictures,
// the credit, then the log and the store.
std::vector<std::string> Play(bool drawnBetweenSteps) {
    Table t;
    // Drawn when the holders are reset, before the harness seeds the
    // generator: the same for both runs.
    Vorn_Data::Next_9Type_Cnt = 40;
    if (!drawnBetweenSteps) {
        for (Cs_RollVorn* cell : t.cells) cell->Roll->gameObject()->SetInterpolated(false);
    }
    std::vector<std::string> trace;
    DrawList list;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        for (const char* name : {"Btn_Close", "BTN_AddSCore", "Btn_OK"}) {
            if (t.Pressable(name)) t.h.Press(name);
        }
        if (frame % 90 == 0 && t.Pressable("BTN_Spin")) t.h.Press("BTN_Spin");
        t.h.Frame();
        FrontEnd::Draw(list);
        std::string line = std::to_string(Vorn_Data::MyCoins);
        for (const Cs_RollVorn* c : t.cells) {
            line += " " + c->Roll_PA + "," + std::to_string(c->Roll_Cnt) + "," + std::to_string(c->Roll_Cnt1) + "," +
                    std::to_string(c->Roll->gameObject()->localPosition.y);
            for (const Image* img : c->Roll_Img) line += "," + (img->sprite ? img->sprite->name() : "-");
        }
        trace.push_back(std::move(line));
    }
    for (const std::string& l : t.h.InfoLines()) trace.push_back(l);
    for (const std::string& l : t.h.ErrorLines()) trace.push_back("error " + l);
    for (const auto& [key, value] : t.h.store().Saved()) trace.push_back(key);
    trace.push_back("saves " + std::to_string(t.h.store().SaveCount()));
    trace.push_back("steps " + std::to_string(Engine::Instance().fixedStepCount()));
    return trace;
}

TEST(ReelMotion, PlayIsTheSameWhetherOrNotTheReelsAreDrawnBetweenSteps) {
    const std::vector<std::string> with = Play(true);
    const std::vector<std::string> without = Play(false);
    ASSERT_EQ(with.size(), without.size());
    for (size_t i = 0; i < with.size(); ++i) ASSERT_EQ(with[i], without[i]) << "line " << i;
    // The stretch played spins to their end, wins included.
    EXPECT_NE(std::find(with.begin(), with.end(), "PA_AddCoin-->PA_Init"), with.end());
}

}  // namespace
