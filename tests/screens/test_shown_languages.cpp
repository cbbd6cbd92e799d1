// Every text the player can see is in the player's language: in Traditional
// Chinese no English word is left (names, "BAR", single letters such as the
// close X and the keys' own names aside), in English nothing but ASCII (no
// full-width punctuation). Swept: every registered template as built, the
// texts set while a player goes through every screen, and the simulated ad
// screens painted over them.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "backend/AdOverlayView.h"
#include "compare/Cs_VornCompare.h"
#include "content/FirstScene.h"
#include "platform/Device.h"
#include "platform/KeyRouting.h"
#include "platform/Templates.h"
#include "platform/UI.h"
#include "platform/adsdk/AdSdkHost.h"
#include "screens/ScreensFixture.h"
#include "slot_core/GameNames.h"

using screens_test::ScreensTest;

namespace {

// Where each text was seen, by its content.
using Seen = std::map<std::string, std::string>;

void SweepTree(const GameObject& obj, const std::string& where, Seen& seen) {
    if (const auto* t = obj.GetComponent<Text>(); t && !t->text.empty())
        seen.emplace(t->text, where + "/" + obj.name());
    for (const auto& child : obj.children()) SweepTree(*child, where, seen);
}

void SweepShown(const GameObject& obj, Seen& seen) {
    if (!obj.activeSelf()) return;
    if (const auto* t = obj.GetComponent<Text>(); t && !t->text.empty())
        seen.emplace(t->text, "on screen/" + obj.name());
    for (const auto& child : obj.children()) SweepShown(*child, seen);
}

class LabelRecorder : public OverlayPainter {
public:
    explicit LabelRecorder(Seen& seen) : seen_(seen) {}
    void FillRect(const LogicalRect&, Color) override {}
    void DrawLabel(const std::string& text, Vector2, int, Color, bool) override {
        // Unit and placement ids are ids, shown as the SDK knows them.
        if (text == AdSdkHost::Overlay().unitId || text == AdSdkHost::BannerShown().unitId) return;
        seen_.emplace(text, "ad screen");
    }

private:
    Seen& seen_;
};

// English words left in a Chinese text.
std::vector<std::string> EnglishWords(const std::string& text) {
    std::set<std::string> allowed = {"Vorn", "Fruit", "Murrow", "Pollik", "BAR"};
    // Key names, each word of them ("Shift+Tab": Shift, Tab).
    for (const Shortcut& s : KeyRouting::Table()) {
        std::string part;
        for (const char c : std::string(s.key) + "+") {
            if (c == '+') {
                allowed.insert(part);
                part.clear();
            } else {
                part += c;
            }
        }
    }
    std::vector<std::string> out;
    std::string word;
    for (size_t i = 0; i <= text.size(); ++i) {
        const unsigned char c = i < text.size() ? static_cast<unsigned char>(text[i]) : 0;
        if (c < 0x80 && std::isalpha(c)) {
            word += static_cast<char>(c);
            continue;
        }
        if (word.size() > 1 && !allowed.count(word)) out.push_back(word);
        word.clear();
    }
    return out;
}

bool AllAscii(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    }
    return true;
}

struct Language {
    const char* tag;
    int mode;
};

void PrintTo(const Language& l, std::ostream* os) {
    *os << l.tag;
}

class ShownLanguages : public ScreensTest, public ::testing::WithParamInterface<Language> {
protected:
    void SetUp() override {
        ScreensTest::SetUp();
        Device::SetLanguageOverride(GetParam().tag);
    }
    void TearDown() override {
        Device::Reset();
        ScreensTest::TearDown();
    }

    bool Chinese() const { return GetParam().mode == 0; }

    void Check(const Seen& seen) const {
        for (const auto& [text, where] : seen) {
            if (Chinese()) {
                const auto words = EnglishWords(text);
                EXPECT_TRUE(words.empty()) << where << ": \"" << text << "\" keeps English: " << words.front();
            } else {
                EXPECT_TRUE(AllAscii(text)) << where << ": \"" << text << "\" is not plain ASCII";
            }
        }
    }

    bool PressIfReachable(const char* name) {
        Button* b = UIInput::FindButton(name);
        return b && UIInput::IsReachable(b) && h.Press(name);
    }

    // One frame of the sweep: what is on screen, and the ad screens over it.
    void Frame(Seen& seen) {
        h.Frame();
        for (const auto& root : Engine::Instance().Roots()) SweepShown(*root, seen);
        LabelRecorder recorder(seen);
        AdOverlayView::Paint(recorder);
    }
};

TEST_P(ShownLanguages, EveryTemplateAsBuilt) {
    GsData::LanguageMode = GetParam().mode;
    Vorn_Data::Roll_Tx = {};
    Seen seen;
    int built = 0;
    for (const std::string& path : Templates::Paths()) {
        // The English table is the one the lobby opens only for English.
        if (Chinese() && path == paths::kTableEn) continue;
        if (!Chinese() && path == paths::kTable) continue;
        GameObject* root = h.Instantiate(path);
        ASSERT_NE(root, nullptr) << path;
        h.Frames(2);  // texts a screen sets before its first frame
        SweepTree(*root, path, seen);
        Engine::Instance().Reset();
        screens_test::ResetHolders();
        GsData::LanguageMode = GetParam().mode;
        ++built;
    }
    EXPECT_GE(built, 5);
    Check(seen);
}

// A player's visit with ads that fill and end by themselves: start-up, lobby
// (free coins), table (spins, wins, pay table, offers, counter bonus, a
// refused spin), compare game (turns, rules), quit question, and back.
TEST_P(ShownLanguages, TextsSetWhilePlayingEveryScreen) {
    UseAds("latency=0.3,show=1,skip=0.5", "latency=0.3,show=1,skip=0.5");
    Seen seen;
    BuildFirstScene();
    ASSERT_TRUE(h.RunUntil(
        [&] {
            for (const auto& root : Engine::Instance().Roots()) SweepShown(*root, seen);
            LabelRecorder recorder(seen);
            AdOverlayView::Paint(recorder);
            return h.Find("MyLobby") != nullptr;
        },
        4000));
    EXPECT_EQ(GsData::LanguageMode, GetParam().mode);

    // Lobby: free coins, until its note shows; then play.
    for (int f = 0; f < 3000 && !PressIfReachable("Btn_OK"); ++f) {
        if (!AdSdkHost::FullScreenShowing()) PressIfReachable("BTN_FreeCoins");
        Frame(seen);
    }
    ASSERT_TRUE(PressIfReachable("BTN_PlayVornFruit"));

    int spins = 0, turns = 0, compares = 0;
    bool paysShown = false, rulesShown = false, refused = false, quitAsked = false;
    for (int f = 0; f < 60000 && !(quitAsked && h.Find("MyLobby")); ++f) {
        Frame(seen);
        if (AdSdkHost::FullScreenShowing()) continue;
        if (PressIfReachable("Btn_Close")) continue;  // the double-coins offer
        if (!quitAsked && PressIfReachable("Btn_OK")) continue;
        const TableFlow::Name s = Cs_PlayTamsel::Play_Pa;
        if (s == TableFlow::Play) {
            if (!paysShown) {
                paysShown = PressIfReachable("BTN_PayTable");
                Frame(seen);
                PressIfReachable("BTN_PayTable");
            } else if (compares == 0 || spins < 8) {
                if (PressIfReachable("BTN_Spin")) ++spins;
            } else if (!refused) {
                // Too few coins for the bet and no video to offer.
                Vorn_Data::MyCoins = 40;
                AdNetAInfo::IsVideoLoaded = "";
                refused = PressIfReachable("BTN_Spin");
            } else if (!quitAsked) {
                quitAsked = PressIfReachable("BTN_GameQuit");
            } else {
                PressIfReachable("Btn_GO");
            }
        } else if (s == TableFlow::WaitCompare) {
            PressIfReachable(compares == 0 ? "BTN_Compare" : "BTN_AddSCore");
        } else if (s == TableFlow::Compare) {
            auto* game = h.Find("CompareUI01") ? h.Find("CompareUI01")->GetComponent<Cs_VornCompare>() : nullptr;
            if (!game) continue;
            if (!rulesShown) {
                rulesShown = PressIfReachable("BTN_Rules");
                Frame(seen);
                PressIfReachable("BTN_Rules");
            } else if (game->PlayFlow_B == CompareFlow::Play && turns < 3) {
                if (PressIfReachable("BTN_Slt01")) ++turns;
            } else if (game->PlayFlow_B == CompareFlow::Play || game->PlayFlow_B == CompareFlow::Over) {
                if (PressIfReachable("BTN_Exit")) ++compares;
            }
        }
    }
    ASSERT_TRUE(quitAsked && h.Find("MyLobby")) << "spins " << spins << ", compares " << compares << "\n"
                                                << h.LogTail();
    ASSERT_TRUE(paysShown && rulesShown && refused);

    // The sweep saw the texts set at run time, not only the templates'.
    const std::vector<std::string> expected =
        Chinese() ? std::vector<std::string>{"載入中…",
                                             "祝你好運！",
                                             "好運來！",
                                             "是否返回選單？",
                                             "金幣不足，無法旋轉！\n\n目前沒有廣告可領免費金幣，\n請稍後再按免費金幣。",
                                             "略過廣告"}
                  : std::vector<std::string>{
                        "Loading...",
                        "Good Luck!",
                        "Lucky Go!",
                        "Back To Menu?",
                        "Not enough coins to spin!\n\nNo free-coins ad right now:\ntry Free Coins again later.",
                        "Skip ad"};
    for (const std::string& text : expected) EXPECT_TRUE(seen.count(text)) << "never seen: " << text;
    Check(seen);
}

INSTANTIATE_TEST_SUITE_P(Languages, ShownLanguages, ::testing::Values(Language{"zh_TW", 0}, Language{"en_US", 1}),
                         [](const auto& info) {
                             return info.param.mode == 0 ? std::string("Chinese") : std::string("English");
                         });

}  // namespace
