/*
 * Changes the colour of sprites, images and text a little on each frame or fixed step. Fades and
 * tints ease from the target's current colour, so the target itself holds their progress. Blinks
 * instead compute opacity from the clock through BlinkSettings. ColorSwap works on the material's
 * colour, and its delay takes precedence over its fade. Targets are looked up through references
 * that may be empty, so the effects check them before writing.
 */
#include "fx/ColorEffects.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/HiddenArea.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(AlphaSwitcher)
BRAZIER_REGISTER_COMPONENT(UIAlphaSwitcher)
BRAZIER_REGISTER_COMPONENT(AnimateColor)
BRAZIER_REGISTER_COMPONENT(AnimateColorBlinks)
BRAZIER_REGISTER_COMPONENT(AnimateLightBlinks)
BRAZIER_REGISTER_COMPONENT(UIAnimateColorBlinks)
BRAZIER_REGISTER_COMPONENT(UIAnimateTextColorBlinks)
BRAZIER_REGISTER_COMPONENT(UIAnimateColor)
BRAZIER_REGISTER_COMPONENT(AwakeColor)
BRAZIER_REGISTER_COMPONENT(ColorSwap)

namespace {
// Fills only an empty reference, so one assigned beforehand is kept. It stays empty if the object
// has no such component.
template <class T>
void FindOnObject(engine::Component* self, engine::Ref<T>& ref) {
    if (!ref) ref = self->GetComponent<T>();
}
}  // namespace

// ---- fades

template <class Target>
void AlphaSwitcherOf<Target>::Describe(engine::Describer& d) {
    d.Field("targetRenderer", targetRenderer);
    d.Field("speed", speed);
    d.Field("alphaOnEnable", alphaOnEnable);
    d.Op("Switch", &AlphaSwitcherOf<Target>::Switch);
}
template <class Target>
void AlphaSwitcherOf<Target>::Awake() {
    FindOnObject(this, targetRenderer);
    // on_ starts out true, so FixedUpdate begins to fade the target in from here without a call.
    if (auto* r = targetRenderer.get()) r->color.a = 0;
}
template <class Target>
void AlphaSwitcherOf<Target>::OnEnable() {
    // With the flag set, each enabling restarts the fade in, even after Switch. Without it, a
    // target that was switched off stays off.
    if (!alphaOnEnable) return;
    if (auto* r = targetRenderer.get()) r->color.a = 0;
    on_ = true;
}
template <class Target>
void AlphaSwitcherOf<Target>::FixedUpdate() {
    // Covers a share of the remaining difference per step. With speed 5 and a step of 0.02 s that
    // is a tenth: alpha goes 0, 0.1, 0.19, slowing as it nears its goal.
    if (auto* r = targetRenderer.get())
        r->color.a = engine::Mathf::Lerp(r->color.a, on_ ? 1.0f : 0.0f, speed * engine::Time::fixedDeltaTime);
}
// The member templates are defined in this source and the header declares these instances extern,
// so a further target type needs a line in both places.
template class AlphaSwitcherOf<engine::SpriteRenderer>;
template class AlphaSwitcherOf<engine::Image>;

void AnimateColor::Describe(engine::Describer& d) {
    d.Field("sprite", sprite);
    d.Field("targetColor", targetColor);
    d.Field("destroyDelay", destroyDelay);
    d.Field("delay", delay);
    d.Field("speed", speed);
}
void AnimateColor::Awake() { FindOnObject(this, sprite); }

// ---- blinks

void BlinkSettings::Describe(engine::Describer& d) {
    d.Field("start", start);
    d.Field("force", force);
    d.Field("speed", speed);
    d.Field("randomizeTime", randomizeTime);
    d.Field("solidTimeOffset", solidTimeOffset);
}
// The random shift of up to 60 seconds keeps objects with equal settings from blinking in step.
void BlinkSettings::Randomize() { offset = randomizeTime ? engine::Random::Range(0.0f, 60.0f) : 0.0f; }
float BlinkSettings::Opacity(float time) const {
    if (force <= 0) return start;  // a wave of no height (and no division by it)
    // The offsets are in seconds, as the whole sum is multiplied by speed. With start 0.2, force
    // 0.25 and speed 0.25, opacity climbs from 0.2 to 0.45 in one second and falls back in the
    // next.
    return start + engine::Mathf::PingPong((solidTimeOffset + offset + time) * speed, force);
}

void AnimateColorBlinks::Describe(engine::Describer& d) {
    d.Field("sprite", sprite);
    blink.Describe(d);
    d.Field("useTurnOffTimer", useTurnOffTimer);
    d.Field("turnOffTimer", turnOffTimer);
}
void AnimateColorBlinks::Awake() {
    FindOnObject(this, sprite);
    blink.Randomize();
}
void AnimateColorBlinks::Update() {
    if (auto* r = sprite.get()) r->color.a = blink.Opacity(engine::Time::time);
    if (!useTurnOffTimer) return;
    turnOffTimer -= engine::Time::deltaTime;
    // Removes only this component; the sprite stays, with the last opacity written.
    if (turnOffTimer <= 0) engine::Destroy(this);
}

void AnimateLightBlinks::Describe(engine::Describer& d) {
    d.Field("sprite", sprite);
    blink.Describe(d);
    d.Field("allowHiddenAreaController", allowHiddenAreaController);
}
void AnimateLightBlinks::Awake() {
    FindOnObject(this, sprite);
    blink.Randomize();
}
void AnimateLightBlinks::OnEnable() {
    charge_ = 0;
    if (auto* r = sprite.get()) r->color.a = 0;
}
void AnimateLightBlinks::FixedUpdate() {
    if (!allowHiddenAreaController) return;
    // Switches the renderer and not this component, so the check keeps running and can show the
    // glow again.
    if (auto* r = sprite.get()) r->SetEnabled(!HiddenArea::IsAreaHidden(r->transform()->position()));
}
void AnimateLightBlinks::Update() {
    engine::SpriteRenderer* r = sprite.get();
    // A hidden glow doesn't charge; it goes on from the charge it had. Only OnEnable sets that
    // back to 0.
    if (!r || !r->enabled()) return;
    // At 0.8 per second the glow reaches full strength after 1.25 seconds.
    charge_ = std::min(1.0f, charge_ + 0.8f * engine::Time::deltaTime);
    r->color.a = blink.Opacity(engine::Time::time) * charge_;
}

void UIAnimateColorBlinks::Describe(engine::Describer& d) {
    d.Field("image", image);
    blink.Describe(d);
}
void UIAnimateColorBlinks::Update() {
    // Unscaled time keeps the image blinking while game time is slowed or stopped; the text
    // version below follows game time.
    if (auto* i = image.get()) i->color.a = blink.Opacity(engine::Time::unscaledTime);
}

void UIAnimateTextColorBlinks::Describe(engine::Describer& d) {
    d.Field("text", text);
    blink.Describe(d);
}
void UIAnimateTextColorBlinks::Update() {
    if (auto* t = text.get()) t->color.a = blink.Opacity(engine::Time::time);
}

// ---- tints

void UIAnimateColor::Describe(engine::Describer& d) {
    d.Field("image", image);
    d.Field("targetColor", targetColor);
    d.Field("delay", delay);
    d.Field("speed", speed);
}
void UIAnimateColor::FixedUpdate() {
    // The step that uses up the delay also returns, so the tint starts on the following one.
    if (delay > 0) {
        delay -= engine::Time::fixedDeltaTime;
        return;
    }
    if (auto* i = image.get())
        i->color = engine::Color::Lerp(i->color, targetColor, speed * engine::Time::fixedDeltaTime);
}

void AwakeColor::Awake() {
    if (auto* r = GetComponent<engine::SpriteRenderer>()) r->color = color;
}

// ---- the material flash

void ColorSwap::Describe(engine::Describer& d) {
    d.Field("targetRenderer", targetRenderer);
    d.Field("delayForNextMaterial", delayForNextMaterial);
    d.Field("nextMaterial", nextMaterial);
}
void ColorSwap::Awake() {
    FindOnObject(this, targetRenderer);
    if (auto* r = targetRenderer.get()) r->material.color = engine::Color::black();
}
void ColorSwap::LerpFromColor(engine::Color startColor, float lerpSpeed) {
    // Update wouldn't run on an inactive object, so a flash set now would stay on the material
    // without fading.
    if (!isActiveAndEnabled()) return;
    lerping_ = true;
    lerpSpeed_ = lerpSpeed;
    if (auto* r = targetRenderer.get()) r->material.color = startColor;
}
void ColorSwap::Update() {
    engine::SpriteRenderer* r = targetRenderer.get();
    if (!r) return;
    // Zero means no delay. While one is counting, white overwrites any colour set by
    // LerpFromColor, and that fade waits until the material has been swapped.
    if (delayForNextMaterial != 0) {
        // Counted by the fixed step once a frame, as the effect was tuned.
        delayForNextMaterial -= engine::Time::fixedDeltaTime;
        if (delayForNextMaterial <= 0) {
            r->material = nextMaterial;
            // Must be exactly 0: a negative remainder would pass the test above and swap the
            // material again on every frame.
            delayForNextMaterial = 0;
        } else {
            r->material.color = engine::Color::white();
        }
        return;
    }
    if (!lerping_) return;
    engine::Color c = engine::Color::Lerp(r->material.color, engine::Color::black(), lerpSpeed_ * engine::Time::deltaTime);
    // Easing only creeps towards black, so a small enough sum snaps to it and ends the fade: 0.03
    // in each channel makes 0.09, which is within the limit.
    if (std::fabs(c.r) + std::fabs(c.g) + std::fabs(c.b) <= 0.1f) {
        c = engine::Color::black();
        lerping_ = false;
    }
    r->material.color = c;
}

}  // namespace game
