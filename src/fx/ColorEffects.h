// Small colour effects on sprites and UI images: fades in and out, blinking glows, a delayed tint, and the
// hit flash that works through the sprite's material colour.
#pragma once

#include "engine/Describe.h"
#include "engine/render/Material.h"

namespace engine {
class SpriteRenderer;
class Image;
class Text;
class Graphic;
}  // namespace engine

namespace game {

// Fades its target in from nothing; Switch fades it out again. One for sprites, one for UI images.
template <class Target>
class AlphaSwitcherOf : public engine::Component {
public:
    engine::Ref<Target> targetRenderer;
    float speed = 5;
    bool alphaOnEnable = false;
    bool isOn() const { return on_; }

    void Switch() { on_ = false; }
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Describe(engine::Describer& d) override;

private:
    bool on_ = true;
};

extern template class AlphaSwitcherOf<engine::SpriteRenderer>;
extern template class AlphaSwitcherOf<engine::Image>;

class AlphaSwitcher : public AlphaSwitcherOf<engine::SpriteRenderer> {
    BRAZIER_COMPONENT(AlphaSwitcher)
};

class UIAlphaSwitcher : public AlphaSwitcherOf<engine::Image> {
    BRAZIER_COMPONENT(UIAlphaSwitcher)
};

// Authoring data for a colour change; it only finds its sprite. Owners switch it on and off as a marker.
class AnimateColor : public engine::Component {
    BRAZIER_COMPONENT(AnimateColor)
public:
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Color targetColor = engine::Color::white();
    float destroyDelay = -100;
    float delay = 0.6f;
    float speed = 1;

    void Awake() override;
    void Describe(engine::Describer& d) override;
};

// The shared parameters of the blinking effects: opacity = start + a triangle wave of height `force`.
struct BlinkSettings {
    float start = 0;
    float force = 0.25f;
    float speed = 0.25f;
    bool randomizeTime = false;
    float solidTimeOffset = 0;
    float offset = 0;  // drawn once when randomizeTime is set
    void Describe(engine::Describer& d);
    void Randomize();
    float Opacity(float time) const;
};

class AnimateColorBlinks : public engine::Component {
    BRAZIER_COMPONENT(AnimateColorBlinks)
public:
    engine::Ref<engine::SpriteRenderer> sprite;
    BlinkSettings blink;
    bool useTurnOffTimer = false;
    float turnOffTimer = 0;

    void Awake() override;
    void Update() override;
    void Describe(engine::Describer& d) override;
};

// A glow that charges up when shown and hides itself inside undiscovered hidden areas.
class AnimateLightBlinks : public engine::Component {
    BRAZIER_COMPONENT(AnimateLightBlinks)
public:
    engine::Ref<engine::SpriteRenderer> sprite;
    BlinkSettings blink;
    bool allowHiddenAreaController = true;
    float charge() const { return charge_; }

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    float charge_ = 0;
};

class UIAnimateColorBlinks : public engine::Component {
    BRAZIER_COMPONENT(UIAnimateColorBlinks)
public:
    engine::Ref<engine::Image> image;
    BlinkSettings blink;

    void Awake() override { blink.Randomize(); }
    void Update() override;
    void Describe(engine::Describer& d) override;
};

class UIAnimateTextColorBlinks : public engine::Component {
    BRAZIER_COMPONENT(UIAnimateTextColorBlinks)
public:
    engine::Ref<engine::Text> text;
    BlinkSettings blink;

    void Awake() override { blink.Randomize(); }
    void Update() override;
    void Describe(engine::Describer& d) override;
};

// After a delay, eases a UI image's colour towards a target.
class UIAnimateColor : public engine::Component {
    BRAZIER_COMPONENT(UIAnimateColor)
public:
    engine::Ref<engine::Image> image;
    engine::Color targetColor = engine::Color::white();
    float delay = 0.6f;
    float speed = 1;

    void FixedUpdate() override;
    void Describe(engine::Describer& d) override;
};

class AwakeColor : public engine::Component {
    BRAZIER_COMPONENT(AwakeColor)
public:
    engine::Color color = engine::Color::white();
    void Awake() override;
    void Describe(engine::Describer& d) override { d.Field("color", color); }
};

// The additive flash of a sprite's material: white while a delay counts down, then the next material; or a
// colour that fades back to black (no flash) through LerpFromColor.
class ColorSwap : public engine::Component {
    BRAZIER_COMPONENT(ColorSwap)
public:
    engine::Ref<engine::SpriteRenderer> targetRenderer;
    float delayForNextMaterial = 0;
    engine::Material nextMaterial;

    void LerpFromColor(engine::Color startColor, float lerpSpeed);
    void Awake() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    bool lerping_ = false;
    float lerpSpeed_ = 0;
};

}  // namespace game
