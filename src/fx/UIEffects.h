// User-interface effects: a fixed-step image animation, an image switch, click colouring, a canvas that
// drops its stuck input when focus changes, size followers, a bobbing element, and text that flows over
// several fields.
#pragma once

#include <string>
#include <vector>

#include "engine/Describe.h"
#include "engine/Sprite.h"

namespace engine {
class Canvas;
class Graphic;
class Image;
class Text;
class UIRect;
}  // namespace engine

namespace game {

// Plays sprite lists on a UI image, stepped by the physics clock.
class UISmartAnimator : public engine::Component {
    BRAZIER_COMPONENT(UISmartAnimator)
public:
    struct SmartAnimation {
        std::vector<engine::SpriteRef> sprites;
        float frameTime = 0.2f;
        bool circled = true;
        // Hidden state.
        float countdown = 0;
        int index = 0;
        bool ended = false;
        void Describe(engine::Describer& d);
    };
    engine::Ref<engine::Image> image;
    int currentAnimation = 0;
    std::vector<SmartAnimation> animations;
    bool exitAnimation = false;
    bool restartOnAwake = false;

    void SetAnimation(int id, bool restartIfEnded);
    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Describe(engine::Describer& d) override;

private:
    void Restart(SmartAnimation& a);
    void Advance();
    void Show();
};

// An on/off image. On shows `toggleOff` and off shows `toggleOn`: the sprite names the action the next
// press takes.
class UISmartToggle : public engine::Component {
    BRAZIER_COMPONENT(UISmartToggle)
public:
    engine::Ref<engine::Image> targetImage;
    engine::SpriteRef toggleOn, toggleOff;
    std::string toggleOnSound, toggleOffSound;  // kept as data; the sounds played are the named singletons
    bool isToggle = false;
    engine::EventList onChanged;

    // The button: flips, with the sounds and the event list.
    void Toggle();
    // Sets the value and the sprite only.
    void Toggle(bool value);
    void UpdateVisuals();
    void Awake() override { UpdateVisuals(); }
    void Start() override { UpdateVisuals(); }
    void Describe(engine::Describer& d) override;
};

// Paints texts and images in their clicked colours for half a second after a click, or while forced.
// The hold runs on real time, so a click on a pause panel comes back.
class UIClickColorer : public engine::Component {
    BRAZIER_COMPONENT(UIClickColorer)
public:
    static constexpr float kHold = 0.5f;
    engine::Color normalTextColor = engine::Color::white(), clickedTextColor = engine::Color::white();
    engine::Color normalImageColor = engine::Color::white(), clickedImageColor = engine::Color::white();
    std::vector<engine::Ref<engine::Text>> texts;
    std::vector<engine::Ref<engine::Image>> images;
    bool isLocked = false;
    bool forceColorer = false;

    bool subForceColorer() const { return subForceColorer_; }
    void SetSubForceColorer(bool value);
    void ColorAll();
    void OnEnable() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    void Paint(bool clicked);
    bool subForceColorer_ = false;
    bool clicked_ = false;
    float delay_ = 0;
};

class CanvasForceDrop : public engine::Component {
    BRAZIER_COMPONENT(CanvasForceDrop)
public:
    engine::Ref<engine::Canvas> canvas;

    void OnApplicationFocus(bool focus) override;
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    float recovery_ = 0;
};

class ContentPreferedSize : public engine::Component {
    BRAZIER_COMPONENT(ContentPreferedSize)
public:
    engine::Ref<engine::UIRect> target, rect;
    engine::Vector2 offset;
    bool lockPosition = false;

    void OnEnable() override { Follow(); }
    void Update() override { Follow(); }
    void Describe(engine::Describer& d) override;

private:
    void Follow();
};

class UIHeightXParent : public engine::Component {
    BRAZIER_COMPONENT(UIHeightXParent)
public:
    float offsetY = 0;
    engine::Ref<engine::UIRect> targetTransform, thisTransform;

    void Update() override;
    void Describe(engine::Describer& d) override;
};

class UIAnchoredPositionAnimator : public engine::Component {
    BRAZIER_COMPONENT(UIAnchoredPositionAnimator)
public:
    engine::Vector2 animatorOffset;

    void Update() override;
    void Describe(engine::Describer& d) override { d.Field("animatorOffset", animatorOffset); }
};

// Shows as many whole words as fit in `charsLimit` and hands the rest to the next field.
class UILiquidText : public engine::Component {
    BRAZIER_COMPONENT(UILiquidText)
public:
    engine::Ref<engine::Text> currentText;
    engine::Ref<UILiquidText> nextText;
    int charsLimit = 0;
    bool isFirst = false;
    const std::string& shown() const { return shown_; }

    void FitText(std::string text);
    void Describe(engine::Describer& d) override;

private:
    std::string shown_;
    bool fitting_ = false;  // a chain of fields that loops back stops here
};

// Authoring data of the room editor; nothing at run time.
class BakedTransform : public engine::Component {
    BRAZIER_COMPONENT(BakedTransform)
public:
    bool locked = false;
    bool autoFit = false;
    engine::Vector2 offset;
    void Describe(engine::Describer& d) override;
};

}  // namespace game
