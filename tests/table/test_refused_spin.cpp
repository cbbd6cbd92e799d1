// A spin refused for too few coins: with no rewarded video to offer, the
// player is told why and what to do, in the table's language.
#include "TableFixture.h"

namespace table_test {
namespace {

class RefusedSpinTest : public TableTest {};

TEST_F(RefusedSpinTest, NoVideoToOfferExplainsWhyAndWhatToDo) {
    struct Case {
        const char* path;
        int lang;
        int64_t credit;
        bool maxBet;  // the bet raised to 2560 first
        const char* note;
        const char* ok;
    };
    const Case cases[] = {
        // The credit covers a lower bet: lowering it is the way on.
        {kTable, 0, 500, true, "金幣不足，無法以這個下注旋轉！\n\n請降低下注再試。", "確定"},
        {kTableEn, 1, 500, true, "Not enough coins for this bet!\n\nLower the bet to spin again.", "OK"},
        // Not even the lowest bet: only free coins help, later.
        {kTable, 0, 50, false, "金幣不足，無法旋轉！\n\n目前沒有廣告可領免費金幣，\n請稍後再按免費金幣。", "確定"},
        {kTableEn, 1, 50, false,
         "Not enough coins to spin!\n\nNo free-coins ad right now:\ntry Free Coins again later.", "OK"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " credit " + std::to_string(c.credit));
        Relaunch();
        GsData::LanguageMode = c.lang;
        GsData::MyCoins = c.credit;
        Open(c.path);
        if (c.maxBet) {
            ASSERT_TRUE(h.Press("BTN_BetMax"));
        }
        ASSERT_FALSE(Shown(table->MsgTip));
        ASSERT_TRUE(h.Press("BTN_Spin"));
        h.Frame();
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play);
        EXPECT_EQ(Vorn_Data::MyCoins, c.credit);
        ASSERT_TRUE(Shown(table->MsgTip)) << h.LogTail();
        EXPECT_EQ(table->Js_Tip->Tx_Note->text, c.note);
        EXPECT_TRUE(Shown(table->Js_Tip->Btn_OK));
        EXPECT_FALSE(Shown(table->Js_Tip->Btn_GO));
        EXPECT_FALSE(Shown(table->Js_Tip->Btn_NO));
        EXPECT_EQ(table->Js_Tip->Tx_OK->text, c.ok);
        EXPECT_EQ(table->Js_Tip->Go_Mode, "Nothing");
        // OK only closes it; the table still waits for a spin.
        ASSERT_TRUE(h.Press("Btn_OK"));
        EXPECT_FALSE(Shown(table->MsgTip));
        EXPECT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::Play);
    }
}

TEST_F(RefusedSpinTest, AVideoOnOfferIsShownInsteadOfTheNote) {
    GsData::MyCoins = 50;
    Open();
    AdNetAInfo::IsVideoLoaded = "Yes";
    ASSERT_TRUE(h.Press("BTN_Spin"));
    h.Frame();
    EXPECT_EQ(AdNetAInfo::IsVideoLoaded, "Show");
    EXPECT_FALSE(Shown(table->MsgTip));
}

}  // namespace
}  // namespace table_test
