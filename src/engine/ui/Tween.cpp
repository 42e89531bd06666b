/*
 * Animates values over unscaled time with coroutines that apply a step, wait a frame and add the
 * elapsed time. Fade, Move, Scale and Tint only supply a getter, a setter and an interpolation to
 * the shared Animate, while Value hands the eased progress to a callback.
 */
#include "engine/ui/Tween.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIRect.h"

namespace engine::Tween {

float Evaluate(Ease ease, float t) {
    t = Mathf::Clamp01(t);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::OutCubic: return 1 - (1 - t) * (1 - t) * (1 - t);
        // Passes the goal before settling on it: t = 0.5 gives about 1.09.
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
    }
    return t;
}

Routine Value(float duration, std::function<void(float)> apply, Ease ease) {
    float elapsed = 0;
    while (elapsed < duration) {
        apply(Evaluate(ease, elapsed / duration));
        co_await NextFrame();
        elapsed += Time::unscaledDeltaTime;
    }
    // The loop stops short of the end, so this lands exactly on 1; with a zero duration it is the
    // only call.
    apply(1);
}

namespace {
template <class T, class Get, class Set, class Lerp>
Routine Animate(Ref<T> target, float duration, Ease ease, Get get, Set set, Lerp lerp) {
    // The starting value is read once, so writes made by others during the tween are overwritten
    // at the next step. The target is tested again after each wait because it may be destroyed
    // between frames.
    if (!target) co_return;
    auto from = get(*target);
    float elapsed = 0;
    while (elapsed < duration) {
        if (!target) co_return;
        set(*target, lerp(from, Evaluate(ease, elapsed / duration)));
        co_await NextFrame();
        elapsed += Time::unscaledDeltaTime;
    }
    if (target) set(*target, lerp(from, 1.0f));
}
}  // namespace

Routine Fade(Ref<CanvasGroup> group, float to, float duration, Ease ease) {
    // The lambdas capture the goal by value because the coroutine outlives this call.
    // Interpolation is unclamped here and in the tweens below, or OutBack could not overshoot.
    return Animate(
        group, duration, ease, [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float a) { g.alpha = a; },
        [to](float from, float t) { return Mathf::LerpUnclamped(from, to, t); });
}

Routine Move(Ref<UIRect> rect, Vector2 to, float duration, Ease ease) {
    return Animate(
        rect, duration, ease, [](UIRect& r) { return r.anchoredPosition; }, [](UIRect& r, Vector2 p) { r.anchoredPosition = p; },
        [to](Vector2 from, float t) { return Vector2::LerpUnclamped(from, to, t); });
}

Routine Scale(Ref<Transform> transform, Vector3 to, float duration, Ease ease) {
    return Animate(
        transform, duration, ease, [](Transform& t) { return t.localScale(); }, [](Transform& t, Vector3 s) { t.SetLocalScale(s); },
        [to](Vector3 from, float t) { return Vector3::LerpUnclamped(from, to, t); });
}

Routine Tint(Ref<Graphic> graphic, Color to, float duration, Ease ease) {
    return Animate(
        graphic, duration, ease, [](Graphic& g) { return g.color; }, [](Graphic& g, Color c) { g.color = c; },
        [to](Color from, float t) { return from + (to - from) * t; });
}

}  // namespace engine::Tween
