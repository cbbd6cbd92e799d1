// The player is told in the game when progress is not being saved: once per
// run of failed saves, in the screen's message box, never over another
// message, in the player's language; the notice goes when a save succeeds,
// and a later failure tells again.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "content/Boot.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/PlayerPrefs.h"
#include "platform/UI.h"
#include "platform/adsdk/AdSdkHost.h"
#include "slot_core/GameNames.h"
#include "support/Harness.h"
#include "table/Cs_PlayTamsel.h"

namespace {

// A store whose saves fail while `failing` is set, as on a full disk.
class FlakyStore : public MemoryPreferenceStore {
public:
    bool failing = false;
    bool Save() override { return !failing && MemoryPreferenceStore::Save(); }
};

struct LanguageCase {
    const char* tag;
    const char* notice;
};
// Names the case in test listings (not its bytes).
inline void PrintTo(const LanguageCase& c, std::ostream* os) {
    *os << c.tag;
}

class SaveNoticeTest : public ::testing::TestWithParam<LanguageCase> {
protected:
    void SetUp() override {
        h.UseStore(store);
        Device::SetLanguageOverride(GetParam().tag);
        AdSdkHost::Configure(AdNetwork::A, "fill=never");
        AdSdkHost::Configure(AdNetwork::B, "fill=never");
        Boot::StartGame();
        ASSERT_TRUE(h.RunUntil([this] { return h.Find("MyLobby") != nullptr; }, 2000, 0.05f));
    }
    void TearDown() override { Boot::Shutdown(); }

    // The message box on show, or nullptr.
    Text* ShownNote() const {
        GameObject* note = h.Find("Tx_Note");
        return note && note->activeInHierarchy() ? note->GetComponent<Text>() : nullptr;
    }
    bool NoticeShown() const { return ShownNote() && ShownNote()->text == GetParam().notice; }
    bool ToTable() {
        return h.Press("BTN_PlayVornFruit") &&
               h.RunUntil([] { return Cs_PlayTamsel::Play_Pa == TableFlow::Play; }, 400, 0.05f);
    }
    // One spin to its end; true when the notice was on show at some frame.
    bool SpinSawNotice() {
        bool seen = false;
        EXPECT_TRUE(h.Press("BTN_Spin")) << h.LogTail();
        h.RunUntil(
            [&] {
                seen |= NoticeShown();
                if (ShownNote()) h.Press("Btn_OK");
                if (Cs_PlayTamsel::Play_Pa == TableFlow::WaitCompare) h.Press("BTN_AddSCore");
                return Cs_PlayTamsel::Play_Pa == TableFlow::Play && !ShownNote();
            },
            3000, 0.05f);
        return seen;
    }

    Harness h;
    std::shared_ptr<FlakyStore> store = std::make_shared<FlakyStore>();
};

TEST_P(SaveNoticeTest, TellsOncePerRunOfFailedSavesAndAgainAfterASaveSucceeded) {
    ASSERT_TRUE(ToTable());
    EXPECT_FALSE(NoticeShown());
    store->failing = true;
    EXPECT_TRUE(SpinSawNotice()) << "the player was not told\n" << h.LogTail();
    EXPECT_TRUE(PlayerPrefs::SaveFailing());
    // Told once: the spins after it fail to save too, and say nothing more.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(SpinSawNotice()) << "told again on spin " << i;
    // Saving works again, then fails again: a new run, told again.
    store->failing = false;
    EXPECT_FALSE(SpinSawNotice());
    EXPECT_FALSE(PlayerPrefs::SaveFailing());
    store->failing = true;
    EXPECT_TRUE(SpinSawNotice()) << "a later failure was not told";
}

TEST_P(SaveNoticeTest, WaitsForAnotherMessageToCloseAndGoesWhenASaveSucceeds) {
    // The lobby's "no ad" note is on show when a save fails: it stays.
    ASSERT_TRUE(h.Press("BTN_FreeCoins"));
    h.Frame();
    ASSERT_TRUE(ShownNote());
    const std::string other = ShownNote()->text;
    store->failing = true;
    PlayerPrefs::SetString("Vorn_Credit", "10000");
    EXPECT_FALSE(PlayerPrefs::Save());
    h.Frames(5);
    ASSERT_TRUE(ShownNote());
    EXPECT_EQ(ShownNote()->text, other);
    ASSERT_TRUE(h.Press("Btn_OK"));
    h.Frame();
    EXPECT_TRUE(NoticeShown()) << "not told after the other message closed";
    // A save that succeeds takes the notice down by itself.
    store->failing = false;
    PlayerPrefs::SetString("Vorn_Credit", "10000");
    EXPECT_TRUE(PlayerPrefs::Save());
    h.Frame();
    EXPECT_FALSE(ShownNote());
}

INSTANTIATE_TEST_SUITE_P(
    Languages, SaveNoticeTest,
    ::testing::Values(LanguageCase{"en_US", "Progress is not being saved!\n\nThe game tries again\nat every change."},
                      LanguageCase{"zh_TW", "遊戲進度目前無法儲存！\n\n每次變更時會再試一次。"}),
    [](const auto& info) { return info.param.tag[0] == 'e' ? "English" : "Chinese"; });

}  // namespace
