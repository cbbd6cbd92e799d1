// Every screen of the game through the software renderer, in both languages:
// the PNG is written with the logical size, is not blank, every button a
// player could press shows its own sprite under its hit box, and every text
// on screen has all its glyphs in the game's font. The pictures land in
// <build>/screens/ for a look.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>

#include "ads/AdNetAInfo.h"
#include "backend/sdl/Offscreen.h"
#include "backend/sdl/SpriteCache.h"
#include "content/CompareTemplate.h"
#include "content/FirstScene.h"
#include "content/LobbyTemplate.h"
#include "content/TableTemplates.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Sprite.h"
#include "platform/Templates.h"
#include "platform/UI.h"
#include "sdl/SdlTestUtil.h"
#include "slot_core/GameNames.h"
#include "slot_core/GsData.h"
#include "slot_core/Vorn_Data.h"
#include "support/Harness.h"
#include "table/Cs_BigWin.h"
#include "table/Cs_FreeCoins.h"

namespace {

// Each row of kScreens names an opener that drives a fresh Harness to one screen; the
// parameterised tests then draw whatever the engine holds at that moment. One test saves the
// picture and compares sampled points under each reachable button with that button's sprite
// rasterised alone, the other walks the same object tree and looks up the characters of its texts.
// The language reaches the openers both as a flag and through GsData::LanguageMode, which SetUp
// writes before a screen is opened. Openers report trouble through gtest failures, not return
// values, so the tests must check for those before relying on the screen.
constexpr const char* kTable = paths::kTable;
constexpr const char* kTableEn = paths::kTableEn;

// Returns a value, so it cannot use ASSERT_NE, which needs a void function. A missing template is
// recorded as a non-fatal failure, and the caller still gets the null pointer.
GameObject* OpenTable(Harness& h, bool en) {
    GameObject* table = h.Instantiate(en ? kTableEn : kTable);
    EXPECT_NE(table, nullptr);
    h.Frames(30);
    return table;
}

bool Pressable(const std::string& name) {
    Button* b = UIInput::FindButton(name);
    return b && b->interactable && UIInput::IsReachable(b);
}

// Spins until a win waits for take-or-compare (a losing streak is broken
// after a few spins, so this ends); the double-coins offer is declined.
bool PlayUntilWin(Harness& h) {
    // 60 * 120 is 7200 frames, two minutes at 60 frames a second. The compare check comes first
    // and returns before another frame runs, so the caller finds the button still pressable. Spin
    // is tested again after Btn_Close has been pressed, so both can happen in one frame.
    for (int frame = 0; frame < 60 * 120; ++frame) {
        if (Pressable("BTN_Compare")) return true;
        if (Pressable("Btn_Close")) h.Press("Btn_Close");
        if (Pressable("BTN_Spin")) h.Press("BTN_Spin");
        h.Frame();
    }
    ADD_FAILURE() << "no win to compare within two minutes of play; log:\n" << h.LogTail();
    return false;
}

struct ScreenCase {
    const char* name;
    bool en;
    std::function<void(Harness&, bool en)> open;
    // Rows of kScreens may leave this out. The startup rows pass false, which drops the demand
    // that at least one button was compared.
    bool hasButtons = true;
};

// gtest finds this by argument-dependent lookup and prints the name in messages instead of the raw
// bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.name;
}

// The flag goes unused here, because SetUp has already stored the language in
// GsData::LanguageMode.
void Lobby(Harness& h, bool) {
    ASSERT_NE(h.Instantiate(paths::kLobby), nullptr);
    h.Frames(30);
}

void StartUp(Harness& h, bool en) {
    Device::SetLanguageOverride(en ? "en_US" : "zh_TW");
    BuildFirstScene();
    h.Frames(5);
}

void Table(Harness& h, bool en) {
    OpenTable(h, en);
}

void TableSpinning(Harness& h, bool en) {
    OpenTable(h, en);
    ASSERT_TRUE(h.Press("BTN_Spin")) << h.LogTail();
    h.Frames(20);
}

// The result of PlayUntilWin can be dropped: a timeout has already added a failure, which the
// sprite test picks up through HasFailure.
void TableWin(Harness& h, bool en) {
    OpenTable(h, en);
    PlayUntilWin(h);
    h.Frames(20);
}

void PayTable(Harness& h, bool en) {
    OpenTable(h, en);
    ASSERT_TRUE(h.Press("BTN_PayTable")) << h.LogTail();
    h.Frames(5);
}

void QuitQuestion(Harness& h, bool en) {
    OpenTable(h, en);
    ASSERT_TRUE(h.Press("BTN_GameQuit")) << h.LogTail();
    h.Frames(5);
}

void Compare(Harness& h, bool en) {
    OpenTable(h, en);
    if (!PlayUntilWin(h)) return;
    ASSERT_TRUE(h.Press("BTN_Compare")) << h.LogTail();
    h.Frames(30);
}

void DoubleCoinsOffer(Harness& h, bool en) {
    GameObject* table = OpenTable(h, en);
    AdNetAInfo::IsVideoLoaded = "Yes";  // the offer only stays with a rewarded ad ready
    auto* offer = table->GetComponentInChildren<Cs_FreeCoins>();
    ASSERT_NE(offer, nullptr);
    ASSERT_TRUE(offer->Set_FreeCoins(1200));
    h.Frames(10);
}

void LobbyMessage(Harness& h, bool en) {
    Lobby(h, en);
    // No rewarded ad anywhere: the lobby says so in its message box.
    ASSERT_TRUE(h.Press("BTN_FreeCoins")) << h.LogTail();
    h.Frames(5);
}

void BigWin(Harness& h, bool en) {
    GameObject* table = OpenTable(h, en);
    GameObject* banner = Templates::Instantiate(paths::kBigWin02, table);
    ASSERT_NE(banner, nullptr);
    // Set before the frames below run, so all 40 of them start from this score.
    if (auto* counter = banner->GetComponentInChildren<Cs_BigWin>()) counter->NeedShowScore = 76543;
    h.Frames(40);
}

// The name serves as both the PNG file name and the gtest parameter name, so it must be unique and
// hold only letters, digits and underscores.
const ScreenCase kScreens[] = {
    {"startup", false, StartUp, false},
    {"startup_en", true, StartUp, false},
    {"lobby", false, Lobby},
    {"lobby_en", true, Lobby},
    {"table", false, Table},
    {"table_en", true, Table},
    {"table_spin", false, TableSpinning},
    {"table_spin_en", true, TableSpinning},
    {"table_win", false, TableWin},
    {"table_win_en", true, TableWin},
    {"paytable", false, PayTable},
    {"paytable_en", true, PayTable},
    {"quit_question", false, QuitQuestion},
    {"quit_question_en", true, QuitQuestion},
    {"compare", false, Compare},
    {"compare_en", true, Compare},
    {"bigwin", false, BigWin},
    {"bigwin_en", true, BigWin},
    {"double_coins", false, DoubleCoinsOffer},
    {"double_coins_en", true, DoubleCoinsOffer},
    {"lobby_message", false, LobbyMessage},
    {"lobby_message_en", true, LobbyMessage},
};

// Walks parents before children. An inactive or destroyed object ends the walk for its whole
// subtree, so an active button below a hidden panel is not collected. The pointers are borrowed
// from the live tree, so no frame should run while they are in use.
void CollectButtons(GameObject& obj, std::vector<Button*>& out) {
    if (!obj.activeSelf() || obj.IsDestroyed()) return;
    if (auto* b = obj.GetComponent<Button>()) out.push_back(b);
    for (const auto& c : obj.children()) CollectButtons(*c, out);
}

void CollectTexts(GameObject& obj, std::vector<Text*>& out) {
    if (!obj.activeSelf() || obj.IsDestroyed()) return;
    if (auto* t = obj.GetComponent<Text>(); t && !t->text.empty()) out.push_back(t);
    for (const auto& c : obj.children()) CollectTexts(*c, out);
}

class ScreenRenderTest : public ::testing::TestWithParam<ScreenCase> {
protected:
    void SetUp() override {
        GsData::LanguageMode = GetParam().en ? 1 : 0;
        RegisterTableTemplates();
        RegisterLobbyTemplates();
        RegisterCompareTemplates();
    }
    void TearDown() override { Device::SetLanguageOverride(""); }

    // gtest builds a new fixture for each test, so no two cases share a harness. As a member it is
    // constructed before SetUp runs.
    Harness h;
};

TEST_P(ScreenRenderTest, RendersWithEveryButtonShowingItsSprite) {
    const ScreenCase& c = GetParam();
    // A failed ASSERT inside the opener only leaves the opener; this wrapper makes it end the test
    // as well.
    ASSERT_NO_FATAL_FAILURE(c.open(h, c.en));
    // Catches the non-fatal failures too, such as the timeout in PlayUntilWin or a null table in
    // OpenTable.
    if (HasFailure()) return;

    OffscreenRenderer target(640, 960, VF_ASSET_DIR_BUILD);
    ASSERT_TRUE(target.ok()) << target.error();
    const std::string path = std::string(VF_BINARY_DIR) + "/screens/" + c.name + ".png";
    // Removes the picture of an earlier run, so the load below can only succeed on a file written
    // now.
    std::remove(path.c_str());
    ASSERT_TRUE(target.SavePng(path));

    SurfacePtr png(IMG_Load(path.c_str()));
    ASSERT_TRUE(png) << IMG_GetError();
    EXPECT_EQ(png->w, 640);
    EXPECT_EQ(png->h, 960);

    // A step of 8 gives 80 by 120, or 9600 samples. The mask drops the top byte, so pixels
    // differing only there count as one colour.
    std::set<uint32_t> colours;
    for (int y = 0; y < 960; y += 8) {
        for (int x = 0; x < 640; x += 8) colours.insert(target.PixelAt(x, y) & 0xffffff);
    }
    EXPECT_GT(colours.size(), 30u) << c.name << " looks blank";

    // Sprite errors (missing art) show up as magenta; none may be logged.
    for (const std::string& line : h.ErrorLines()) {
        EXPECT_EQ(line.find("sprite \""), std::string::npos) << c.name << ": " << line;
    }

    std::vector<Button*> buttons;
    for (const auto& root : Engine::Instance().Roots()) CollectButtons(*root, buttons);
    int checked = 0;
    const float s = target.scene().viewport().scale;
    for (Button* b : buttons) {
        if (!b->interactable || !UIInput::IsReachable(b)) continue;
        GameObject* obj = b->gameObject();
        Image* img = obj->GetComponent<Image>();
        ASSERT_NE(img, nullptr) << c.name << ": button " << obj->name() << " has no picture";
        // May be null, in which case the button counts as a plain white rectangle tinted by the
        // image colour.
        const Sprite* sprite = b->CurrentSprite(img->sprite);
        const Vector3 p = obj->position();
        const Vector3 sc = obj->lossyScale();
        // fabs keeps the size positive for objects mirrored by a negative scale.
        const int w = static_cast<int>(std::lround(obj->size.x * std::fabs(sc.x) * s));
        const int hgt = static_cast<int>(std::lround(obj->size.y * std::fabs(sc.y) * s));
        const int x0 = static_cast<int>(std::lround((p.x - obj->size.x * std::fabs(sc.x) / 2) * s));
        // World y grows upwards from the bottom and position is the centre, while picture rows
        // grow downwards. With scale 1, an object at y 100 and 40 high starts at row 960 - 100 -
        // 20 = 840.
        const int y0 = static_cast<int>(std::lround((960 - p.y - obj->size.y * std::fabs(sc.y) / 2) * s));
        SurfacePtr alone;
        if (sprite) {
            std::string error;
            // Rasterised at the button's size on screen, so a point in this surface matches the
            // target pixel at the same offset from x0, y0.
            alone.reset(RasteriseSvg(std::string(VF_ASSET_DIR_BUILD) + "/" + sprite->name() + ".svg", w, hgt, &error));
            ASSERT_TRUE(alone) << c.name << ": " << obj->name() << ": " << error;
        }
        // Opaque points of the sprite should show the sprite's (tinted)
        // colour, except where its label is drawn over it.
        int opaque = 0, matching = 0;
        // Up to 15 by 11, or 165, points are compared. Both loops start at 1 and stop short of the
        // far edge, which keeps the outermost samples off the border.
        for (int gy = 1; gy < 12; ++gy) {
            for (int gx = 1; gx < 16; ++gx) {
                const int x = w * gx / 16, y = hgt * gy / 12;
                Rgba src = sprite ? Rgba::Of(SurfacePixel(alone.get(), x, y)) : Rgba(255, 255, 255, 255);
                // A translucent point would mix with whatever lies behind it, so its final colour
                // cannot be predicted from the sprite alone.
                if (src.a < 250 || img->color.a < 0.99f) continue;
                // The tint multiplies each channel: a red of 200 under a tint of 0.5 is expected
                // as 100.
                const Rgba expect(static_cast<int>(std::lround(src.r * img->color.r)),
                                  static_cast<int>(std::lround(src.g * img->color.g)),
                                  static_cast<int>(std::lround(src.b * img->color.b)));
                ++opaque;
                if (Rgba::Of(target.PixelAt(x0 + x, y0 + y)).Distance(expect) <= 24) ++matching;
            }
        }
        // A button without a single opaque sample proves nothing and must not count as checked.
        if (opaque == 0) continue;
        ++checked;
        // At least half must match: of 165 opaque points 83 pass, since 166 >= 165, but 82 do not.
        EXPECT_GE(matching * 2, opaque) << c.name << ": under " << obj->name() << " only " << matching << " of "
                                        << opaque << " points show its sprite "
                                        << (sprite ? sprite->name() : std::string("(solid)"));
    }
    if (c.hasButtons) {
        // Without this, a screen whose buttons were all skipped would pass unexamined.
        EXPECT_GT(checked, 0) << c.name << ": no button checked";
    }
}

TEST_P(ScreenRenderTest, EveryTextOnScreenHasItsGlyphs) {
    const ScreenCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.open(h, c.en));
    OffscreenRenderer target(640, 960, VF_ASSET_DIR_BUILD);
    ASSERT_TRUE(target.ok()) << target.error();
    TextRenderer& texts = target.scene().texts();
    ASSERT_TRUE(texts.font().coversTraditionalChinese) << texts.font().file;

    std::vector<Text*> found;
    for (const auto& root : Engine::Instance().Roots()) CollectTexts(*root, found);
    // An empty list would let the loop below pass without looking at any text.
    EXPECT_FALSE(found.empty()) << c.name;
    for (Text* t : found) {
        const auto missing = texts.MissingGlyphs(t->text);
        std::string list;
        for (uint32_t cp : missing) list += " U+" + std::to_string(cp);
        EXPECT_TRUE(missing.empty()) << c.name << ": " << t->gameObject()->name() << " \"" << t->text << "\" lacks"
                                     << list;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenRenderTest, ::testing::ValuesIn(kScreens),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

}  // namespace
