/*
 * Turns the size and edge radius into one four-point polygon in the body's frame, and asks for a
 * rebuild only when a setter really changes a value.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace engine {

BRAZIER_REGISTER_COMPONENT(BoxCollider2D)

void BoxCollider2D::SetSize(Vector2 size) {
    if (size_ == size) return;  // some objects resize theirs every frame
    size_ = size;
    ShapeChanged();
}

void BoxCollider2D::SetEdgeRadius(float r) {
    if (edgeRadius_ == r) return;
    edgeRadius_ = r;
    ShapeChanged();
}

void BoxCollider2D::Describe(Describer& d) {
    Collider2D::Describe(d);
    d.Field("size", size_);
    d.Field("edgeRadius", edgeRadius_);
}

void BoxCollider2D::BuildShapes(const Affine2D& toBody, std::vector<ColliderShape>& out) const {
    // The sign of a side is dropped, so (-2, 1) builds the same box as (2, 1); a zero side builds
    // nothing.
    Vector2 h{std::fabs(size_.x) * 0.5f, std::fabs(size_.y) * 0.5f};
    if (h.x <= 0 || h.y <= 0) return;
    Vector2 o = offset();
    ColliderShape s;
    s.kind = ColliderShape::Kind::Polygon;
    s.points = {toBody.Apply(o + Vector2(-h.x, -h.y)), toBody.Apply(o + Vector2(h.x, -h.y)),
                toBody.Apply(o + Vector2(h.x, h.y)), toBody.Apply(o + Vector2(-h.x, h.y))};
    // One radius must serve both axes, so it takes their mean scale: 0.1 at scales 1 and 3 becomes
    // 0.2.
    s.radius = std::max(0.0f, edgeRadius_) * 0.5f * (toBody.ScaleX() + toBody.ScaleY());
    out.push_back(std::move(s));
}

}  // namespace engine
