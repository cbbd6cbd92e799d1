// Scale tweening: scale an object to a target over a time with an ease curve
// and a loop mode (ping-pong swings back and forth without end).
#pragma once

#include "platform/Component.h"
#include "platform/Math.h"

class GameObject;

enum class EaseType { Linear, EaseInOutExpo };
enum class LoopType { None, Loop, PingPong };

class ScaleTween : public Component {
public:
    Vector3 from{1, 1, 1};
    Vector3 to{1, 1, 1};
    float duration = 1;
    EaseType ease = EaseType::Linear;
    LoopType loop = LoopType::None;
    float startTime = 0;

    // Scale reached at game time t.
    Vector3 ScaleAt(float t) const;
    static float Evaluate(EaseType ease, float x);

protected:
    void Update() override;
};

namespace Tween {
// Starts (or restarts) a scale tween on obj from its current scale.
ScaleTween* ScaleTo(GameObject* obj, Vector3 target, float time, EaseType ease, LoopType loop);
}  // namespace Tween
