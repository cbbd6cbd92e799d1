// Running lights.
#include "table/Cs_RunLight.h"

#include "platform/Engine.h"
#include "platform/UI.h"
#include "slot_core/Settings.h"

namespace {
// A negative alpha tells Light to swap the picture and leave the lamp's own alpha alone.
constexpr float kKeepAlpha = -1;
}  // namespace

// Skips a lamp that is out of range or unwired; sprite is not checked and must be 0 or 1.
void Cs_RunLight::Light(int32_t lamp, int sprite, float alpha) {
    if (lamp < 0 || static_cast<size_t>(lamp) >= R_Light.size()) return;
    Image* img = R_Light[static_cast<size_t>(lamp)];
    if (!img) return;
    img->sprite = Tx_Spr[static_cast<size_t>(sprite)];
    if (alpha >= 0) img->color.a = alpha;
}

void Cs_RunLight::Start() {
    StartComet();
}

void Cs_RunLight::StartComet() {
    NowTimer = Time::time();
    R_inx = 0;
    // Starting at -2 lets the first two steps only add lamps. On the third the head reaches lamp
    // 3, lamp 0 goes dark and lamp 1 dims to half.
    R_inx01 = -2;
    Light(0, 1, kKeepAlpha);
}

void Cs_RunLight::Update() {
    if (Settings::Current().reducedMotion != steady_) {
        steady_ = !steady_;
        for (int32_t i = 0; i < kLamps; ++i) Light(i, steady_ ? 1 : 0, 1.0f);
        if (!steady_) StartComet();
    }
    if (steady_) return;
    if (!(Time::time() > NowTimer + kStepSeconds)) return;
    NowTimer = Time::time();
    R_inx = R_inx + 1 == kLamps ? 0 : R_inx + 1;
    Light(R_inx, 1, 1.0f);
    R_inx01 += 1;
    if (R_inx01 <= 0) return;
    Light(R_inx01 - 1, 0, 1.0f);
    // Wraps only after lamp 23 is put out; the next step then clears lamp 0.
    if (R_inx01 == kLamps) R_inx01 = 0;
    Light(R_inx01, 1, 0.5f);
}

void Cs_RunLight::ForEachWired(const Visit& visit) const {
    if (R_Light.size() < static_cast<size_t>(kLamps)) visit("R_Light", nullptr);
    for (const Image* l : R_Light) visit("R_Light", l);
    for (const Sprite* s : Tx_Spr) visit("Tx_Spr", s);
}
