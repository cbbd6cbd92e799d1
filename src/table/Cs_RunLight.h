// Cs_RunLight: a comet of three lit lamps that runs around a loop of 24 lamps
// for as long as its screen exists, one lamp per 0.05 s. Under reduced motion
// every lamp stays lit and still.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "util/Wired.h"

class Image;
class Sprite;

class Cs_RunLight : public Component, public Wired {
public:
    void ForEachWired(const Visit& visit) const override;
    static constexpr int32_t kLamps = 24;
    static constexpr float kStepSeconds = 0.05f;

    std::vector<Image*> R_Light;            // lamps in loop order, 24 used
    std::array<const Sprite*, 2> Tx_Spr{};  // 0 off, 1 lit
    int32_t R_inx = 0;                      // head of the comet
    int32_t R_inx01 = 0;                    // tail, two lamps behind the head
    int32_t R_inx02 = 0;                    // kept from the original layout, unused
    float NowTimer = 0;

protected:
    void Start() override;
    void Update() override;

private:
    bool steady_ = false;  // every lamp lit for reduced motion

    void Light(int32_t lamp, int sprite, float alpha);
    void StartComet();
};
