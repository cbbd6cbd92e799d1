// Every way an ad can go wrong, at every place that asks for one, on both
// networks: the game must come back to a playable state within a bounded time
// and pay exactly what was earned (nothing for a failure, once for a reward).
// After each failure the player presses the same button several times more:
// every free-coins press must end in an ad or the "no ad" note, and no exit
// may wait with nothing on screen.
// The whole game runs from launch through the harness; the player presses
// buttons and the ad overlay's close and skip as a person would.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AdNetAInfo.h"
#include "ads/AdNetBInfo.h"
#include "ads/Ads.h"
#include "compare/Cs_VornCompare.h"
#include "content/Boot.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/adsdk/AdSdkHost.h"
#include "screens/Cs_MsgTip.h"
#include "screens/MyLobby.h"
#include "slot_core/GameNames.h"
#include "slot_core/GsData.h"
#include "slot_core/Vorn_Data.h"
#include "support/Harness.h"
#include "table/Cs_FreeCoins.h"
#include "table/Cs_PlayTamsel.h"

namespace {

constexpr float kDt = 0.05f;
// How long the game may take to be playable again after asking for an ad: the
// start-up screen's own limit (100 blinks) plus a short ad, with room to spare.
constexpr int kBoundFrames = static_cast<int>(60.0f / kDt);
constexpr int64_t kStartCredit = 20000;

enum class Net { A, B };
enum class Place { StartUp, CounterInterstitial, DoubleCoins, TableFreeCoins, LobbyFreeCoins, ExitInterstitial };
enum class Fault { None, NoFill, LoadFails, InitFails, ShowFails, ClosedEarly, Skipped, NeverEnds };

const char* Name(Net n) {
    return n == Net::A ? "network A" : "network B";
}

const char* Name(Place p) {
    switch (p) {
        case Place::StartUp:
            return "start-up";
        case Place::CounterInterstitial:
            return "spins-until-reward interstitial";
        case Place::DoubleCoins:
            return "double-coins offer";
        case Place::TableFreeCoins:
            return "table free coins";
        case Place::LobbyFreeCoins:
            return "lobby free coins";
        case Place::ExitInterstitial:
            return "exit interstitial";
    }
    return "?";
}

const char* Name(Fault f) {
    switch (f) {
        case Fault::None:
            return "watched to the end";
        case Fault::NoFill:
            return "no fill";
        case Fault::LoadFails:
            return "load fails";
        case Fault::InitFails:
            return "initialisation fails";
        case Fault::ShowFails:
            return "show fails to open";
        case Fault::ClosedEarly:
            return "closed before the reward";
        case Fault::Skipped:
            return "skipped";
        case Fault::NeverEnds:
            return "never reports its end";
    }
    return "?";
}

// The tested network's settings for a fault. Closing early and skipping are
// the player's presses on an ad that would otherwise wait for them.
std::string FaultSpec(Net n, Fault f) {
    std::string s = "latency=0.2,show=2,skip=0.6";
    switch (f) {
        case Fault::None:
            return s + ",end=completed";
        case Fault::NoFill:
            return s + ",fill=never";
        // Network A answers a load with neither an ad nor an error; network B's
        // load never answers at all.
        case Fault::LoadFails:
            return n == Net::A ? s + ",fill=empty" : s + ",latency=86400";
        case Fault::InitFails:
            return s + ",init=fail";
        case Fault::ShowFails:
            return s + ",end=failed";
        case Fault::ClosedEarly:
        case Fault::Skipped:
            return s + ",end=player";
        case Fault::NeverEnds:
            return s + ",end=never";
    }
    return s;
}

bool IsRewarded(Place p) {
    return p == Place::DoubleCoins || p == Place::TableFreeCoins || p == Place::LobbyFreeCoins;
}

struct Case {
    Net net;
    Place place;
    Fault fault;
};

class AdFaultRun {
public:
    explicit AdFaultRun(const Case& c) : c_(c), h_(4242) {}

    void Run();

private:
    // Settings: the place must reach the tested network. The other network has
    // nothing to show, and the start-up ad (network A's app-open ad, else
    // network B's interstitial) is kept away from the tested network unless the
    // start-up is the place under test.
    void Configure() {
        std::string tested = FaultSpec(c_.net, c_.fault);
        std::string other = "latency=0.2,fill=never";
        if (c_.place != Place::StartUp) {
            if (c_.net == Net::A) tested += ",appopen.fill=never";
            if (c_.net == Net::B) other += ",appopen.fill=always,appopen.show=0.5,appopen.end=completed";
        }
        std::string error;
        ASSERT_TRUE(AdSdkHost::Configure(c_.net == Net::A ? AdNetwork::A : AdNetwork::B, tested, &error)) << error;
        ASSERT_TRUE(AdSdkHost::Configure(c_.net == Net::A ? AdNetwork::B : AdNetwork::A, other, &error)) << error;
    }

    Cs_PlayTamsel* Table() const {
        for (const auto& root : Engine::Instance().Roots()) {
            if (!Engine::Instance().IsAlive(root.get())) continue;
            if (auto* t = root->GetComponent<Cs_PlayTamsel>()) return t;
        }
        return nullptr;
    }
    MyLobby* Lobby() const {
        for (const auto& root : Engine::Instance().Roots()) {
            if (!Engine::Instance().IsAlive(root.get())) continue;
            if (auto* l = root->GetComponent<MyLobby>()) return l;
        }
        return nullptr;
    }
    static bool Open(GameObject* box) { return box && box->activeInHierarchy(); }

    bool TablePlayable() const {
        Cs_PlayTamsel* t = Table();
        return t && Cs_PlayTamsel::Play_Pa == TableFlow::Play && !Open(t->MsgTip) && !AdSdkHost::FullScreenShowing();
    }
    bool LobbyPlayable() const {
        MyLobby* l = Lobby();
        return l && !Table() && !Open(l->MsgTip) && !AdSdkHost::FullScreenShowing();
    }

    // One frame, then the player's answer to whatever is on screen: the ad
    // overlay per the fault, and the OK of any note. Returns false if a bound
    // was passed.
    void Frame() {
        h_.Frame(kDt);
        const AdOverlay o = AdSdkHost::Overlay();
        if (o.showing) {
            sawAd_ = true;
            overlayFrames_ = o.secondsLeft > 0 ? overlayFrames_ + 1 : overlayFrames_;
            if (c_.fault == Fault::ClosedEarly && overlayFrames_ * kDt >= 0.5f) {
                AdSdkHost::PressClose();
            } else if (c_.fault == Fault::Skipped && o.canSkip) {
                AdSdkHost::PressSkip();
            } else if (o.secondsLeft <= 0) {
                AdSdkHost::PressClose();  // done, or an ad that waits for the player
            }
            return;
        }
        overlayFrames_ = 0;
        if (pressOk_) h_.Press("Btn_OK");
    }

    // Frames until `done` holds; fails the case (with the log) after the bound.
    bool Until(const std::function<bool()>& done, const char* what, int bound = kBoundFrames) {
        for (int i = 0; i < bound; ++i) {
            if (done()) return true;
            Frame();
        }
        if (done()) return true;
        ADD_FAILURE() << what << " not reached within " << bound * kDt << " s; flow \"" << Cs_PlayTamsel::Play_Pa
                      << "\"\n"
                      << h_.LogTail(40);
        return false;
    }

    // After a request the ad opens at the SDK's next step; let it come and go
    // (the reward, if any, arrives as it closes).
    bool SettleAd() {
        int quiet = 0;
        for (int i = 0; i < kBoundFrames; ++i) {
            Frame();
            quiet = AdSdkHost::FullScreenShowing() ? 0 : quiet + 1;
            if (quiet >= static_cast<int>(1.0f / kDt)) return true;
        }
        ADD_FAILURE() << "the ad is still on screen after " << kBoundFrames * kDt << " s\n" << h_.LogTail(40);
        return false;
    }

    int64_t Credit() const { return Table() ? Vorn_Data::MyCoins : GsData::MyCoins; }
    std::string Stored() { return h_.store().GetString("Vorn_Credit", "<absent>"); }

    bool LaunchToLobby() {
        Boot::StartGame();
        return Until([this] { return LobbyPlayable(); }, "the lobby after start-up");
    }
    bool OpenTable() {
        h_.Press("BTN_PlayVornFruit");
        return Until([this] { return TablePlayable(); }, "the table waiting for a spin");
    }

    // Spins (stopping the reels early) and takes every win, until a plain win
    // gets the double-coins offer. Returns the credit after that spin's bet and
    // its win, both still to be counted in.
    bool SpinUntilOffer(int64_t& creditBefore, int64_t& win) {
        for (int spin = 0; spin < 600; ++spin) {
            if (!Until([this] { return TablePlayable(); }, "the table waiting for a spin")) return false;
            if (!h_.Press("BTN_Spin")) {
                ADD_FAILURE() << "spin refused with credit " << Vorn_Data::MyCoins;
                return false;
            }
            h_.Press("BTN_Stop");
            if (!Until([] { return Cs_PlayTamsel::Play_Pa != TableFlow::Roll; }, "the reels stopping")) return false;
            if (Cs_PlayTamsel::Play_Pa == TableFlow::DelayShowAds) {
                creditBefore = Vorn_Data::MyCoins;
                win = Vorn_Data::WinScore;
                return true;
            }
            if (Cs_PlayTamsel::Play_Pa == TableFlow::Init) continue;
            if (!Until(
                    [] {
                        return Cs_PlayTamsel::Play_Pa == TableFlow::WaitCompare ||
                               Cs_PlayTamsel::Play_Pa == TableFlow::AddCoin;
                    },
                    "a win to take")) {
                return false;
            }
            h_.Press("BTN_AddSCore");
        }
        ADD_FAILURE() << "no double-coins offer in 600 spins";
        return false;
    }

    // The "no ad" note is up, on the table or in the lobby.
    bool NoAdNoteShown() const {
        Cs_MsgTip* tip = nullptr;
        if (Cs_PlayTamsel* t = Table()) {
            if (Open(t->MsgTip)) tip = t->Js_Tip;
        } else if (MyLobby* l = Lobby()) {
            if (Open(l->MsgTip)) tip = l->Cs_Tip;
        }
        return tip && tip->Tx_Note && tip->Tx_Note->text.find("No Ad Video") != std::string::npos;
    }

    void PressAgain(int64_t& expected);

    Case c_;
    Harness h_;
    bool sawAd_ = false;
    bool pressOk_ = true;
    int overlayFrames_ = 0;
};

void AdFaultRun::Run() {
    h_.store().SetString("Vorn_Credit", std::to_string(kStartCredit));
    // The counter stays out of the way except where it is the place under test.
    h_.store().SetInt("Ads_cnt", c_.place == Place::CounterInterstitial ? 1 : 1000000);
    h_.store().Save();
    Configure();
    if (::testing::Test::HasFatalFailure()) return;
    // A rewarded ad pays only if the player watched it to the end.
    const bool paysReward = c_.fault == Fault::None && IsRewarded(c_.place);

    if (!LaunchToLobby()) return;
    int64_t expected = kStartCredit;

    switch (c_.place) {
        case Place::StartUp:
            // The lobby came up within the bound; an interstitial pays nothing.
            break;
        case Place::LobbyFreeCoins:
            sawAd_ = false;
            ASSERT_TRUE(h_.Press("BTN_FreeCoins"));
            if (!SettleAd()) return;
            if (!Until([this] { return LobbyPlayable(); }, "the lobby after its free-coins ad")) return;
            if (paysReward) expected += MyLobby::kFreeCoins;
            break;
        case Place::CounterInterstitial: {
            sawAd_ = false;
            h_.Press("BTN_PlayVornFruit");
            // The counter pays at once; the interstitial follows after 2 s.
            if (!Until([] { return Cs_PlayTamsel::Play_Pa == TableFlow::Ads_cnt02; }, "the counter reward")) return;
            expected += 5000;
            if (!Until([this] { return TablePlayable(); }, "the table after the counter's interstitial")) return;
            break;
        }
        case Place::TableFreeCoins:
            if (!OpenTable()) return;
            sawAd_ = false;
            ASSERT_TRUE(h_.Press("BTN_FreeCoins"));
            if (!SettleAd()) return;
            if (!Until([this] { return TablePlayable(); }, "the table after its free-coins ad")) return;
            if (paysReward) expected += 5000;
            break;
        case Place::DoubleCoins: {
            if (!OpenTable()) return;
            int64_t creditBefore = 0, win = 0;
            if (!SpinUntilOffer(creditBefore, win)) return;
            // The offer appears after 1 s if a rewarded ad is ready.
            if (!Until([] { return Cs_PlayTamsel::Play_Pa == TableFlow::WaitCompare; }, "the offer")) return;
            Cs_PlayTamsel* t = Table();
            const bool offered = t && t->cs_freecoins && t->cs_freecoins->gameObject()->activeSelf();
            sawAd_ = false;
            if (offered) {
                ASSERT_TRUE(h_.Press("Btn_GetCoins"));
                if (!SettleAd()) return;
            } else {
                EXPECT_FALSE(paysReward) << "no offer although a rewarded ad should be ready";
            }
            ASSERT_EQ(Cs_PlayTamsel::Play_Pa, TableFlow::WaitCompare);
            ASSERT_TRUE(h_.Press("BTN_AddSCore"));
            if (!Until([this] { return TablePlayable(); }, "the table after counting the win in")) return;
            expected = creditBefore + (paysReward ? 2 * win : win);
            break;
        }
        case Place::ExitInterstitial: {
            if (!OpenTable()) return;
            expected = Vorn_Data::MyCoins;
            pressOk_ = false;  // the quit question has its own buttons
            ASSERT_TRUE(h_.Press("BTN_GameQuit"));
            ASSERT_TRUE(h_.Press("Btn_GO"));
            sawAd_ = false;
            pressOk_ = true;
            if (!Until([this] { return LobbyPlayable(); }, "the lobby after the exit interstitial")) return;
            break;
        }
    }

    // The fault happened as described: the ad came on screen only when it opens.
    const bool opens = c_.fault == Fault::None || c_.fault == Fault::ClosedEarly || c_.fault == Fault::Skipped ||
                       c_.fault == Fault::NeverEnds;
    EXPECT_EQ(sawAd_, opens) << h_.LogTail(40);
    EXPECT_EQ(Credit(), expected) << h_.LogTail(40);
    PressAgain(expected);
    EXPECT_EQ(Credit(), expected) << "after pressing again\n" << h_.LogTail(40);
    // Once: nothing more arrives later.
    for (int i = 0; i < static_cast<int>(5.0f / kDt); ++i) Frame();
    EXPECT_EQ(Credit(), expected) << "paid again later\n" << h_.LogTail(40);
    EXPECT_EQ(Stored(), std::to_string(Credit())) << "the stored credit lags behind";
}

void AdFaultRun::PressAgain(int64_t& expected) {
    constexpr int kTimes = 4;
    const float secondsBehindTheLoadingCover = 1.5f;
    if (c_.place == Place::TableFreeCoins || c_.place == Place::LobbyFreeCoins) {
        const bool atTable = c_.place == Place::TableFreeCoins;
        for (int i = 0; i < kTimes; ++i) {
            SCOPED_TRACE("press " + std::to_string(i + 2));
            if (!Until([&] { return atTable ? TablePlayable() : LobbyPlayable(); }, "playable before pressing again")) {
                return;
            }
            sawAd_ = false;
            pressOk_ = false;  // the note stays up until it has been seen
            ASSERT_TRUE(h_.Press("BTN_FreeCoins"));
            bool note = false;
            if (!Until([&] { return sawAd_ || (note = NoAdNoteShown()); }, "an ad or the \"no ad\" note")) return;
            pressOk_ = true;
            if (sawAd_) {
                if (!SettleAd()) return;
                if (c_.fault == Fault::None) expected += atTable ? 5000 : MyLobby::kFreeCoins;
            }
        }
    } else if (c_.place == Place::ExitInterstitial) {
        for (int i = 0; i < kTimes; ++i) {
            SCOPED_TRACE("exit " + std::to_string(i + 2));
            if (!OpenTable()) return;
            pressOk_ = false;
            ASSERT_TRUE(h_.Press("BTN_GameQuit"));
            ASSERT_TRUE(h_.Press("Btn_GO"));
            pressOk_ = true;
            int blank = 0;
            if (!Until(
                    [&] {
                        if (!AdSdkHost::FullScreenShowing()) ++blank;
                        return LobbyPlayable();
                    },
                    "the lobby after leaving again")) {
                return;
            }
            // An ad that never reports its end is waited for, bounded, after it closes.
            if (c_.fault == Fault::NeverEnds) continue;
            EXPECT_LE(blank * kDt, secondsBehindTheLoadingCover + 0.5f) << "waited with nothing on screen\n"
                                                                        << h_.LogTail(40);
        }
    }
}

TEST(AdFaultMatrix, EveryFailureAtEveryPlaceLeavesThePlayerPlayingAndPaysOnlyWhatWasEarned) {
    const Fault faults[] = {Fault::None,      Fault::NoFill,      Fault::LoadFails, Fault::InitFails,
                            Fault::ShowFails, Fault::ClosedEarly, Fault::Skipped,   Fault::NeverEnds};
    const Place places[] = {Place::StartUp,        Place::CounterInterstitial, Place::DoubleCoins,
                            Place::TableFreeCoins, Place::LobbyFreeCoins,      Place::ExitInterstitial};
    int run = 0;
    for (Net net : {Net::A, Net::B}) {
        for (Place place : places) {
            // Leaving the table asks network B only: network A has no exit interstitial.
            if (net == Net::A && place == Place::ExitInterstitial) continue;
            for (Fault fault : faults) {
                SCOPED_TRACE(std::string(Name(net)) + ", " + Name(place) + ", " + Name(fault));
                AdFaultRun(Case{net, place, fault}).Run();
                ++run;
            }
        }
    }
    EXPECT_EQ(run, 2 * 6 * 8 - 8);
}

}  // namespace
