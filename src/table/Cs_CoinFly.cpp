// Flying coins.
#include "table/Cs_CoinFly.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "slot_core/Settings.h"

namespace {
// Radians, about 137.5 degrees. Turning each coin by this much more than the one before spreads
// the burst directions round the circle, whatever the number of coins.
constexpr float kGoldenAngle = 2.39996323f;
}

// The last coin starts (count - 1) * Stagger after the first and then needs a whole Flight: 11
// coins take 10 * 0.04 + 0.9 = 1.3 seconds. The empty check keeps size() - 1 from wrapping to a
// huge unsigned number. Null entries count too, as they keep their place in the stagger.
float Cs_CoinFly::Duration() const {
    const float n = Coins.empty() ? 0.0f : static_cast<float>(Coins.size() - 1);
    return n * Stagger + Flight;
}

void Cs_CoinFly::Start() {
    Restart();
}

void Cs_CoinFly::Restart() {
    startTime_ = Time::time();
    // Update does nothing while finished_ is set, so clearing it is what sets the coins going
    // again.
    finished_ = false;
    for (Image* c : Coins) {
        if (!c) continue;
        c->gameObject()->localPosition = {From.x, From.y, 0};
        c->gameObject()->SetActive(false);
    }
}

void Cs_CoinFly::Update() {
    if (finished_) return;
    // Under reduced motion no coin flies; the count-up alone shows the win.
    const float t = Settings::Current().reducedMotion ? Duration() : Time::time() - startTime_;
    for (size_t i = 0; i < Coins.size(); ++i) {
        Image* c = Coins[i];
        if (!c) continue;
        // Progress of this coin's own flight, 0 at launch and 1 on landing. Coin 5 launches at 0.2
        // s, so at t = 0.65 it is halfway, at 0.5.
        const float local = (t - static_cast<float>(i) * Stagger) / Flight;
        GameObject* obj = c->gameObject();
        if (local <= 0 || local >= 1) {
            obj->SetActive(false);
            continue;
        }
        obj->SetActive(true);
        // Out to a burst point for the first 40 %, then down into the well.
        const float angle = static_cast<float>(i) * kGoldenAngle;
        // The fraction varies with the index, so the radius lies between 60 % and 100 % of
        // BurstRadius: 90 for coin 0, about 127 for coin 1.
        const float r = BurstRadius * (0.6f + 0.4f * std::fmod(static_cast<float>(i) * 0.618f, 1.0f));
        const Vector2 burst{From.x + r * std::cos(angle), From.y + r * std::sin(angle)};
        Vector2 p;
        if (local < 0.4f) {
            const float u = local / 0.4f;
            // Slows towards the burst point (u = 0.5 is already 75 % of the way). The second leg
            // starts from rest with u * u, so the two join without a jerk.
            const float e = 1 - (1 - u) * (1 - u);
            p = {From.x + (burst.x - From.x) * e, From.y + (burst.y - From.y) * e};
        } else {
            const float u = (local - 0.4f) / 0.6f;
            const float e = u * u;
            p = {burst.x + (To.x - burst.x) * e, burst.y + (To.y - burst.y) * e};
        }
        obj->localPosition = {p.x, p.y, 0};
        // Fades over the last 15 % of the flight: 0.925 gives half opacity. The 1.0 also undoes
        // the fade left by an earlier run.
        c->color.a = local > 0.85f ? (1 - local) / 0.15f : 1.0f;
    }
    if (t >= Duration()) {
        // Rounding can leave the last coin's progress just under 1 when t equals Duration(), so
        // the loop above may not have hidden it.
        for (Image* c : Coins) {
            if (c) c->gameObject()->SetActive(false);
        }
        finished_ = true;
    }
}

void Cs_CoinFly::ForEachWired(const Visit& visit) const {
    // An empty list would otherwise make no call at all, so one null entry stands in for it.
    if (Coins.empty()) visit("Coins", nullptr);
    for (const Image* c : Coins) visit("Coins", c);
}
