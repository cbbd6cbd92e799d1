// Scale tween.
#include "platform/Tween.h"

#include <cmath>

#include "platform/Engine.h"

// Animates an object's scale between two vectors as game time passes. Update samples ScaleAt at
// the current time; ScaleAt folds the elapsed share of the duration into 0 to 1 according to the
// loop mode, and Evaluate then bends it by the ease. Tween::ScaleTo fills the fields they read,
// reusing a tween already on the object.
float ScaleTween::Evaluate(EaseType ease, float x) {
    if (x <= 0) return 0;
    if (x >= 1) return 1;
    if (ease == EaseType::Linear) return x;
    // In-out exponential.
    if (x < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * x - 10.0f);
    return 1.0f - 0.5f * std::pow(2.0f, -20.0f * x + 10.0f);
}

Vector3 ScaleTween::ScaleAt(float t) const {
    // A duration of zero or less counts as complete, which also avoids dividing by zero.
    float x = duration > 0 ? (t - startTime) / duration : 1.0f;
    if (x < 0) x = 0;
    switch (loop) {
        case LoopType::None:
            if (x > 1) x = 1;
            break;
        case LoopType::Loop:
            x = x - std::floor(x);
            break;
        case LoopType::PingPong: {
            const float cycle = std::fmod(x, 2.0f);
            // The second half of a cycle runs backwards: x = 1.25 gives 0.75, on the way back to
            // from.
            x = cycle <= 1 ? cycle : 2 - cycle;
            break;
        }
    }
    const float e = Evaluate(ease, x);
    return {from.x + (to.x - from.x) * e, from.y + (to.y - from.y) * e, from.z + (to.z - from.z) * e};
}

void ScaleTween::Update() {
    gameObject()->localScale = ScaleAt(Time::time());
}

ScaleTween* Tween::ScaleTo(GameObject* obj, Vector3 target, float time, EaseType ease, LoopType loop) {
    if (!obj) return nullptr;
    ScaleTween* tween = obj->GetComponent<ScaleTween>();
    if (tween) {
        // A restart swings from the original scale, not from mid-swing.
        obj->localScale = tween->from;
    } else {
        tween = obj->AddComponent<ScaleTween>();
    }
    tween->from = obj->localScale;
    tween->to = target;
    tween->duration = time;
    tween->ease = ease;
    tween->loop = loop;
    tween->startTime = Time::time();
    tween->enabled = true;
    return tween;
}
