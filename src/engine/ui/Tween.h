// Screen animations on real time: they play on while the game is paused or slowed.
//
//   StartRoutine(Tween::Fade(group, 1, 0.3f));
//   co_await Tween::Move(rect, {0, -40}, 0.25f, Ease::OutBack);
//
// A tween whose target is destroyed stops quietly. Each step reads Time::unscaledDeltaTime.
#pragma once

#include <functional>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Transform;
class UIRect;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };

namespace Tween {

float Evaluate(Ease ease, float t);

// Calls apply(0..1, eased) each frame for `duration` real seconds, ending with exactly 1.
Routine Value(float duration, std::function<void(float)> apply, Ease ease = Ease::OutQuad);
Routine Fade(Ref<CanvasGroup> group, float to, float duration, Ease ease = Ease::OutQuad);
Routine Move(Ref<UIRect> rect, Vector2 toAnchoredPosition, float duration, Ease ease = Ease::OutQuad);
Routine Scale(Ref<Transform> transform, Vector3 toScale, float duration, Ease ease = Ease::OutQuad);
Routine Tint(Ref<Graphic> graphic, Color to, float duration, Ease ease = Ease::OutQuad);

}  // namespace Tween
}  // namespace engine
