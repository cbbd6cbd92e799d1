// Every registered template, built by its resource path: no error line, and
// every reference its components list as wired is set (the list is each
// component's own). Then what a reference list cannot say: the compare
// game's and the lobby's buttons, layout and fixed values, and the first scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdNetAOpenAdController.h"
#include "compare/Cs_VornCompare.h"
#include "compare/LineRates.h"
#include "content/Build.h"
#include "content/Content.h"
#include "platform/Audio.h"
#include "screens/Cs_MsgTip.h"
#include "screens/ScreensFixture.h"
#include "slot_core/GameNames.h"
#include "table/Cs_RollVorn.h"

using screens_test::ScreensTest;

namespace {

using Missing = std::vector<std::string>;

// A button the player can press: named object, a handler, inside the screen.
void NeedButton(Missing& m, GameObject* root, const std::string& name) {
    GameObject* o = root->Find(name);
    // A missing object, an object without a Button and a button without a handler all give the
    // same single entry. The checks collect names instead of asserting, so one run lists
    // everything that is wrong, and an empty list means a pass.
    auto* b = o ? o->GetComponent<Button>() : nullptr;
    if (!b || !b->onClick) m.push_back("button " + name);
}

void CheckCell(Missing& m, const Cs_RollVorn* cell, const std::string& what) {
    // Everything below reads through cell, so a null cell gives one entry and ends the check. An
    // unset strip or image is passed over here without an entry.
    if (!cell) {
        m.push_back(what);
        return;
    }
    // At rest image 1 fills the window with the strip at y = -72.
    if (cell->Roll && cell->Roll->gameObject()->localPosition.y != Cs_RollVorn::kRestY)
        m.push_back(what + " strip rest");
    // Compares world positions, so the strip's offset and the image's own offset must cancel: with
    // the strip directly under the cell at -72, image 1 has to sit at +72 inside it. The
    // comparison is exact, without a tolerance for rounding.
    if (cell->Roll_Img[1] && cell->Roll &&
        cell->Roll_Img[1]->gameObject()->position().y != cell->gameObject()->position().y)
        m.push_back(what + " image 1 off the window");
}

Missing CheckCompare(GameObject* root) {
    Missing m;
    auto* g = root->GetComponent<Cs_VornCompare>();
    // The checks below dereference the component, so its absence is returned as the only entry.
    if (!g) return {"Cs_VornCompare"};
    for (size_t i = 0; i < 4; ++i) CheckCell(m, g->Cs_Roll[i], "Cs_Roll[" + std::to_string(i) + "]");
    for (const char* name : {"BTN_Slt", "BTN_Slt01", "BTN_Slt02", "BTN_Exit"}) NeedButton(m, root, name);
    // Created at creation, not wired.
    if (!g->Roll_Audio || !g->Sound_Audio || !g->Sound_Audio1) m.push_back("audio sources");
    if (g->Line_Rate != kLineRates) m.push_back("Line_Rate");
    // The first child blocks every press to the table beneath, over the whole screen.
    const auto& kids = root->children();
    // Being first puts the blocker beneath its later siblings, so the game's own buttons can still
    // take their presses.
    auto* blocker = kids.empty() ? nullptr : kids.front()->GetComponent<Image>();
    // The order of these tests matters: with no children blocker is null, and the condition ends
    // before kids.front() is called on an empty list.
    if (!blocker || !blocker->raycastTarget || kids.front()->size.x < kLogicalWidth ||
        kids.front()->size.y < kLogicalHeight)
        m.push_back("full-screen blocker first");
    return m;
}

Missing CheckLobby(GameObject* root) {
    Missing m;
    auto* l = root->GetComponent<MyLobby>();
    if (!l) return {"MyLobby"};
    // The lobby holds the message box twice, as an object and as its component, and both must mean
    // the same box. Null references are passed over here.
    if (l->Cs_Tip && l->Cs_Tip->gameObject() != l->MsgTip) m.push_back("Cs_Tip on MsgTip");
    if (l->MsgTip && l->MsgTip->activeSelf()) m.push_back("MsgTip hidden at start");
    for (const std::string* url : {&l->Url_Policy, &l->Url_MoreGame, &l->Url_Murrow, &l->Url_Pollik}) {
        if (url->rfind("https://", 0) != 0) m.push_back("web address '" + *url + "'");
    }
    for (const char* name : {"BTN_FreeCoins", "BTN_QUIT", "BTN_Policy", "BTN_MoreGame", "BTN_Down_Murrow",
                             "BTN_Down_Pollik", "BTN_PlayVornFruit", "Btn_OK", "Btn_GO", "Btn_NO"}) {
        NeedButton(m, root, name);
    }
    return m;
}

TEST_F(ScreensTest, EveryRegisteredTemplateBuildsWithEveryWiredReferenceSet) {
    // Clearing first keeps templates registered by other tests out of the count below.
    Templates::Clear();
    Content::RegisterAll();
    const std::vector<std::string> all = Templates::Paths();
    EXPECT_EQ(all.size(), 9u) << "two tables, two banners, three coin effects, the compare game, the lobby";
    for (int lang : {0, 1}) {
        // Set before the build, so that each template is built once under each language, 18 builds
        // in all.
        GsData::LanguageMode = lang;
        for (const std::string& path : all) {
            SCOPED_TRACE(path + " in language " + std::to_string(lang));
            GameObject* root = h.Instantiate(path);
            ASSERT_NE(root, nullptr);
            // Without this check a template whose components list nothing would pass, since there
            // would be nothing to find unwired.
            EXPECT_GT(Build::WiredComponents(*root), 0) << "nothing in it lists its references";
            EXPECT_EQ(Build::Unwired(*root), Missing{});
            Object::Destroy(root);
            // Gives the destruction a frame to finish before the next template is built.
            h.Frame();
        }
    }
    EXPECT_TRUE(h.ErrorLines().empty()) << h.LogTail();
}

// A builder that leaves a reference unset is told at once, by name.
TEST_F(ScreensTest, ABuilderThatLeavesAReferenceUnsetLogsIt) {
    // Sets one of the lobby's references and leaves the other two unset. The messages name the
    // object after the last part of the path, HalfWired.
    Build::Register("Test/Prefabs/HalfWired", [](GameObject& root) {
        auto* lobby = root.AddComponent<MyLobby>();
        lobby->Txt_MyCoins = Build::MakeText(&root, "Txt_MyCoins", "0", {}, {10, 10}, 10);
    });
    GameObject* root = h.Instantiate("Test/Prefabs/HalfWired");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(Build::Unwired(*root), (Missing{"HalfWired.MsgTip", "HalfWired.Cs_Tip"}));
    const std::vector<std::string> expected = {"template \"Test/Prefabs/HalfWired\": HalfWired.MsgTip is not wired",
                                               "template \"Test/Prefabs/HalfWired\": HalfWired.Cs_Tip is not wired"};
    // Compares the whole list in order, so a repeated or additional error line fails as well. It
    // is read before any frame has run, which leaves just what the build itself logged.
    EXPECT_EQ(h.ErrorLines(), expected);
    Object::Destroy(root);
    h.Frame();
    Templates::Clear();  // the next test registers the game's own again
}

TEST_F(ScreensTest, CompareAndLobbyTemplatesHaveTheirButtonsLayoutAndFixedValues) {
    struct Case {
        const char* path;
        std::function<Missing(GameObject*)> check;
    };
    const Case cases[] = {
        {paths::kCompare, CheckCompare},
        {paths::kLobby, CheckLobby},
    };
    for (int lang : {0, 1}) {
        GsData::LanguageMode = lang;
        for (const Case& c : cases) {
            GameObject* root = h.Instantiate(c.path);
            ASSERT_NE(root, nullptr) << c.path;
            // Comparing with an empty list, rather than testing for emptiness, makes a failure
            // print the names that were collected.
            EXPECT_EQ(c.check(root), Missing{}) << c.path << " in language " << lang;
            Object::Destroy(root);
            h.Frame();
        }
    }
    EXPECT_TRUE(h.ErrorLines().empty()) << h.LogTail();
}

TEST_F(ScreensTest, FirstSceneWiresTheStartUpScreenAndTheAdComponents) {
    UseAds("fill=never", "fill=never");
    FirstSceneSettings settings;
    // These two settings are given values of their own to show that the builder passes them on;
    // the other ids are compared with whatever the settings hold by default.
    settings.IsTestMode = true;
    settings.androidBanner = "neta-app-1/banner-x";
    GameObject* screen = BuildFirstScene(settings);
    auto* loading = screen->GetComponent<Loading>();
    ASSERT_NE(loading, nullptr);
    ASSERT_NE(loading->Txt_Load, nullptr);
    EXPECT_FALSE(loading->Txt_Load->gameObject()->activeSelf()) << "hidden until the first blink";
    // Read before any frame, so this is the state the screen is built with.
    EXPECT_EQ(loading->Pa, "ad_01");

    GameObject* title = screen->Find("Txt_Title");
    ASSERT_NE(title, nullptr);
    auto* titleText = title->GetComponent<Text>();
    ASSERT_NE(titleText, nullptr);
    ASSERT_EQ(titleText->meshEffects.size(), 1u) << "the title carries the gradient";
    const auto& mesh = titleText->Mesh();
    // front() and back() below are undefined on an empty mesh.
    ASSERT_FALSE(mesh.empty());
    EXPECT_NE(mesh.front().color, mesh.back().color) << "top and bottom of the title differ in colour";

    GameObject* adsObject = h.Find(FirstScene::kAdsObjectName);
    ASSERT_NE(adsObject, nullptr);
    auto* controller = adsObject->GetComponent<AdNetAController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_TRUE(controller->IsTestMode);
    EXPECT_EQ(controller->androidBanner, "neta-app-1/banner-x");
    EXPECT_EQ(controller->android_OpenAds, settings.android_OpenAds);
    EXPECT_EQ(controller->androidRewardedVideo, settings.androidRewardedVideo);
    EXPECT_NE(adsObject->GetComponent<AdNetAOpenAdController>(), nullptr);
    EXPECT_NE(adsObject->GetComponent<Ads>(), nullptr);
    // Must be checked before the first frame, which creates the agent. As the pointer is static,
    // null also shows that no agent is left from an earlier test.
    EXPECT_EQ(Ads::MyAdNetB, nullptr);

    h.Frame();
    ASSERT_NE(Ads::MyAdNetB, nullptr) << "Ads adds the network B agent at start";
    EXPECT_EQ(Ads::MyAdNetB->gameObject(), adsObject);
    // The first scene's record of network B's ids matches what the agent runs with.
    EXPECT_EQ(Ads::MyAdNetB->gameId, settings.netB_gameId);
    EXPECT_EQ(Ads::MyAdNetB->gameId_Ios, settings.netB_gameId_Ios);

    // The ad object outlives the start-up screen.
    ASSERT_TRUE(h.RunUntil([&] { return Lobby() != nullptr; }, 2000));
    // One more frame lets the start-up screen's removal finish before it is looked up by name.
    h.Frame();
    EXPECT_EQ(h.Find(FirstScene::kScreenName), nullptr);
    EXPECT_NE(h.Find(FirstScene::kAdsObjectName), nullptr);
    EXPECT_NE(Ads::MyAdNetB, nullptr);
}

}  // namespace
