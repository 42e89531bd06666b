/*
 * Animates sprites by writing to their renderer: a scroll speed, a texture offset, or the next
 * sprite of a list. The first two components run per frame and fall back to the renderer on their
 * own object, while EndlessScroller runs per physics step over a list of explicitly assigned
 * renderers. Frame timers restart from zero after a change, so at most one texture is advanced per
 * update, however long the frame was.
 */
#include "fx/MaterialEffects.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(MaterialOffsetScroller)
BRAZIER_REGISTER_COMPONENT(MaterialTextureAnimator)
BRAZIER_REGISTER_COMPONENT(EndlessScroller)

void MaterialOffsetScroller::Describe(engine::Describer& d) {
    d.Field("sprite", sprite);
    d.Field("scrollerSpeed", scrollerSpeed);
}
void MaterialOffsetScroller::Awake() {
    if (!sprite) sprite = GetComponent<engine::SpriteRenderer>();
}
void MaterialOffsetScroller::Update() {
    if (auto* r = sprite.get()) r->material.scrollSpeed = scrollerSpeed;
}

void MaterialTextureAnimator::Describe(engine::Describer& d) {
    d.Field("targetMaterial", targetMaterial);
    d.Field("textures", textures);
    d.Field("timeForTexture", timeForTexture);
}
void MaterialTextureAnimator::Awake() {
    if (!targetMaterial) targetMaterial = GetComponent<engine::SpriteRenderer>();
}
void MaterialTextureAnimator::Update() {
    if (textures.empty()) return;
    timer_ += engine::Time::deltaTime;
    if (timer_ < timeForTexture) return;
    timer_ = 0;
    // The index moves before it is shown: with three textures the order is 1, 2, 0. It advances
    // even when there is no renderer to show it.
    index_ = (index_ + 1) % static_cast<int>(textures.size());
    if (auto* r = targetMaterial.get()) r->SetSprite(textures[index_].name());
}

void EndlessScroller::MaterialSettings::Describe(engine::Describer& d) {
    d.Field("material", material);
    d.Field("useScrollAnimator", useScrollAnimator);
    d.Field("scrollSpeed", scrollSpeed);
    d.Field("useTextureAnimator", useTextureAnimator);
    d.Field("frameTime", frameTime);
    d.Field("textureFrames", textureFrames);
}
void EndlessScroller::Describe(engine::Describer& d) { d.Field("materialSettings", materialSettings); }
void EndlessScroller::FixedUpdate() {
    const float step = engine::Time::fixedDeltaTime;
    for (MaterialSettings& m : materialSettings) {
        engine::SpriteRenderer* r = m.material.get();
        // An entry without a renderer is skipped whole, so its timer and frame stand still.
        if (!r) continue;
        if (m.useScrollAnimator) {
            // Wrapped, so a long session keeps its precision; the texture repeats anyway.
            float x = r->material.offset.x + step * m.scrollSpeed;
            // Subtracting the floor also covers a negative speed: -0.1 becomes 0.9.
            r->material.offset.x = x - std::floor(x);
        }
        if (m.useTextureAnimator && !m.textureFrames.empty()) {
            // Each entry keeps its own timer, so bands with different frame times don't disturb
            // each other.
            m.timer += step;
            if (m.timer >= m.frameTime) {
                m.timer = 0;
                m.frame = (m.frame + 1) % static_cast<int>(m.textureFrames.size());
                r->SetSprite(m.textureFrames[m.frame].name());
            }
        }
    }
}

}  // namespace game
