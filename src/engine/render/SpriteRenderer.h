// Draws a sprite at its object's pivot: flips, colour, sorting, material effects, and a tiled mode that
// repeats the frame over `size` world units.
#pragma once

#include "engine/Sprite.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

enum class SpriteDrawMode { Simple, Tiled };
template <>
struct EnumTraits<SpriteDrawMode> {
    static constexpr EnumEntry<SpriteDrawMode> entries[] = {{SpriteDrawMode::Simple, "Simple"},
                                                            {SpriteDrawMode::Tiled, "Tiled"}};
};

class SpriteRenderer : public Renderer {
    BRAZIER_COMPONENT(SpriteRenderer)
public:
    SpriteRef sprite;
    bool flipX = false, flipY = false;
    Color color = Color::white();
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};  // world units, in tiled mode
    Material material;
    bool additive = false;  // glows: added to what is below instead of covering it

    // The frame (the placeholder for a missing one), or nullptr when no sprite is set.
    const Sprite* GetSprite() const { return showPlaceholder_ ? Sprites::Placeholder() : sprite.Get(); }
    void SetSprite(const std::string& name) {
        showPlaceholder_ = false;
        if (name != sprite.name()) sprite.SetName(name);
    }
    // Draws the placeholder until the next SetSprite (an animation that cannot be found).
    void ShowPlaceholder() { showPlaceholder_ = true; }
    // World-space bounds of what is drawn (unrotated), zero-sized at the object without a sprite.
    Rect bounds() const;

    void Draw(const RenderView& view) override;
    void Describe(Describer& d) override;

private:
    bool showPlaceholder_ = false;
};

}  // namespace engine
