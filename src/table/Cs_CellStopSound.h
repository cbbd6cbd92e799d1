// Cs_CellStopSound: the knock of one reel cell coming to rest. It sits beside
// the cell and plays once in the frame the cell's Roll_Ok turns true, so the
// cell's fixed step stays free of sound (and of the play log's allocations).
#pragma once

#include "platform/Component.h"
#include "util/Wired.h"

class AudioSource;
class Cs_RollVorn;

class Cs_CellStopSound : public Component, public Wired {
public:
    void ForEachWired(const Visit& visit) const override;

    // Wired by the template.
    Cs_RollVorn* Cell = nullptr;
    AudioSource* Audio = nullptr;

protected:
    void Start() override;
    void Update() override;

private:
    bool wasStopped_ = false;
};

// Adds the stop sound to a cell's object, with the clip "cell_stop".
void AddStopSound(GameObject& cellObject, Cs_RollVorn* cell);
