// MyLobby: the screen between start-up and the slot table. Shows the shared
// balance, pays 3000 free coins for a watched rewarded ad (alternating between
// the two networks when both have one), opens the four web pages, quits, and
// opens the slot table in the player's language.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"
#include "util/Wired.h"

class Cs_MsgTip;
class GameObject;
class Text;

class MyLobby : public Component, public Wired {
public:
    void ForEachWired(const Visit& visit) const override;
    Text* Txt_MyCoins = nullptr;
    GameObject* MsgTip = nullptr;
    Cs_MsgTip* Cs_Tip = nullptr;

    // Web pages, set on the lobby template.
    std::string Url_Policy;
    std::string Url_MoreGame;
    std::string Url_Murrow;
    std::string Url_Pollik;

    static constexpr int64_t kFreeCoins = 3000;

    void Check_Ads_Coins();
    void BTN_FreeCoins();
    void BTN_QUIT();
    void BTN_Policy();
    void BTN_MoreGame();
    void BTN_Down_Murrow();
    void BTN_Down_Pollik();
    void BTN_PlayVornFruit();

    // Which network serves the next request when both are ready: 0 B, else A.
    int32_t NextNetworkForTests() const { return Ads_mode; }

protected:
    void Start() override;
    void Update() override;

private:
    void Grant();
    void ShowCoins();
    void ShowMessage(const std::string& text);
    void ShowNoAdNote();
    static void Open(const std::string& url);

    int32_t Ads_mode = 0;
};
