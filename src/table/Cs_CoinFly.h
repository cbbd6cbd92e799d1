// Cs_CoinFly: the flying coins of a win. The coins burst out of the reel
// window and rain into the credit well, each a little after the one before;
// when the last has landed they are hidden and the effect sits idle until the
// table hides it. The table builds each effect once when it opens and
// restarts it for every win it goes with (it never removes itself, so the
// table's reference to it stays valid). Positions follow from each coin's index: the effect draws no
// random numbers, so it cannot disturb the spin outcomes.
#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "util/Wired.h"

class Image;

class Cs_CoinFly : public Component, public Wired {
public:
    void ForEachWired(const Visit& visit) const override;
    std::vector<Image*> Coins;
    Vector2 From{0, 114};    // reel window centre, relative to the screen centre
    Vector2 To{-187, -137};  // credit well
    float BurstRadius = 150;
    float Stagger = 0.04f;  // seconds between two coins
    float Flight = 0.9f;    // seconds of one coin's flight

    // Seconds from the first coin to the last landing.
    float Duration() const;
    bool Finished() const { return finished_; }
    // From the first coin again, as of now.
    void Restart();

protected:
    void Start() override;
    void Update() override;

private:
    float startTime_ = 0;
    bool finished_ = false;
};
