/*
 * Hands the component's fields and its object's transform to the shared sprite drawing code, and
 * works out the matching world rectangle.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/physics/Physics2D.h"
#include "engine/render/detail/DrawSprite.h"

namespace engine {
BRAZIER_REGISTER_COMPONENT(SpriteRenderer)

Rect SpriteRenderer::bounds() const {
    Vector3 p = transform()->position();
    const Sprite* sp = GetSprite();
    if (!sp) return {p.x, p.y, 0, 0};
    Vector3 s = transform()->lossyScale();
    Vector2 area = drawMode == SpriteDrawMode::Tiled ? size : sp->size();
    float w = area.x * std::fabs(s.x), h = area.y * std::fabs(s.y);
    // A flip and a negative scale cancel out, so the pivot is mirrored when just one applies. With
    // pivot.x 0.25 and a width of 2, the left edge lies 0.5 left of the object, or 1.5 when
    // mirrored.
    float px = flipX != (s.x < 0) ? 1 - sp->pivot.x : sp->pivot.x;
    float py = flipY != (s.y < 0) ? 1 - sp->pivot.y : sp->pivot.y;
    return {p.x - px * w, p.y - py * h, w, h};
}

void SpriteRenderer::Draw(const RenderView& view) {
    detail::SpriteDraw d;
    d.sprite = GetSprite();
    if (!d.sprite) return;
    Transform* t = transform();
    // Drawing takes the interpolated position, while bounds() reads the transform's own, so the
    // two can differ.
    Vector3 p = Physics2D::InterpolatedPosition(t), s = t->lossyScale();
    d.position = {p.x, p.y};
    d.rotation = t->rotation();
    d.scale = {s.x, s.y};
    d.flipX = flipX;
    d.flipY = flipY;
    d.color = color;
    d.material = &material;
    d.tiled = drawMode == SpriteDrawMode::Tiled;
    d.tiledSize = size;
    d.additive = additive;
    detail::DrawSprite(view, d);
}

void SpriteRenderer::Describe(Describer& d) {
    Renderer::Describe(d);
    d.Field("sprite", sprite);
    d.Field("flipX", flipX);
    d.Field("flipY", flipY);
    d.Field("color", color);
    d.Field("drawMode", drawMode);
    d.Field("size", size);
    d.Field("material", material);
    d.Field("additive", additive);
}

}  // namespace engine
