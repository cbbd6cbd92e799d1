// Loading: the start-up screen. Before its first frame it picks the language
// from the device, loads (or creates) the stored credit and asks for a 640 x 960
// never-sleeping screen; then, while its text blinks, it tries one full-screen
// ad (network A's app-open ad, else network B's interstitial after 16 blinks)
// and opens the lobby when the ad is over, when none can show, or at the
// latest after 100 blinks.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Component.h"

class Text;

class Loading : public Component {
public:
    Text* Txt_Load = nullptr;
    int32_t Tcnt = 0;
    float NowTimers = 0;
    bool Isshow = false;
    std::string Pa = "ad_01";

    static constexpr const char* kCreditKey = "Vorn_Credit";
    static constexpr int64_t kFreshCredit = 10000;
    static constexpr int64_t kLowestCredit = 100;

    // The start-up screen on show, from its creation until its destruction.
    static Loading* Live() { return live_; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline Loading* live_ = nullptr;

    void Blink();
    void StepAds();
    void GoLobby();
};
