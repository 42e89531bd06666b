// Texture effects through a sprite's material: scrolling, and cycling through a list of frames.
#pragma once

#include <vector>

#include "engine/Describe.h"
#include "engine/Sprite.h"

namespace engine {
class SpriteRenderer;
}

namespace game {

// Keeps the material's scroll speed set, so the renderer scrolls the texture with game time.
class MaterialOffsetScroller : public engine::Component {
    BRAZIER_COMPONENT(MaterialOffsetScroller)
public:
    engine::Ref<engine::SpriteRenderer> sprite;
    engine::Vector2 scrollerSpeed;

    void Awake() override;
    void Update() override;
    void Describe(engine::Describer& d) override;
};

// Shows the next texture of the list every `timeForTexture` seconds, wrapping.
class MaterialTextureAnimator : public engine::Component {
    BRAZIER_COMPONENT(MaterialTextureAnimator)
public:
    engine::Ref<engine::SpriteRenderer> targetMaterial;
    std::vector<engine::SpriteRef> textures;
    float timeForTexture = 1;
    int current() const { return index_; }

    void Awake() override;
    void Update() override;
    void Describe(engine::Describer& d) override;

private:
    int index_ = 0;
    float timer_ = 0;
};

// Endless bands (water, lava, fog): each material scrolls its texture offset and may cycle frames.
class EndlessScroller : public engine::Component {
    BRAZIER_COMPONENT(EndlessScroller)
public:
    struct MaterialSettings {
        engine::Ref<engine::SpriteRenderer> material;
        bool useScrollAnimator = false;
        float scrollSpeed = 0;
        bool useTextureAnimator = false;
        float frameTime = 0.2f;
        std::vector<engine::SpriteRef> textureFrames;
        // Hidden state.
        float timer = 0;
        int frame = 0;
        void Describe(engine::Describer& d);
    };
    std::vector<MaterialSettings> materialSettings;

    void FixedUpdate() override;
    void Describe(engine::Describer& d) override;
};

}  // namespace game
