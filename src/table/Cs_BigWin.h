// Cs_BigWin: the counter on a big-win banner. Counts the shown number up from
// 0 to the amount its creator wrote into NeedShowScore, one decimal step per
// frame with steps that shrink as the rest gets small. The banner never
// removes itself; its creator destroys it.
#pragma once

#include <cstdint>

#include "platform/Component.h"
#include "util/Wired.h"

class Text;

class Cs_BigWin : public Component, public Wired {
public:
    void ForEachWired(const Visit& visit) const override;
    Text* Txt_Score = nullptr;
    int64_t NeedShowScore = 0;  // still to count
    int64_t NoScore = 0;        // counted so far

    // The step for an amount still to count (1 to 1,000,000; 0 when nothing is left).
    static int64_t StepFor(int64_t remaining);

protected:
    void Start() override;
    void Update() override;
};
