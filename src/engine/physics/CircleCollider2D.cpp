/*
 * Gives the physics world one circle in the body's frame, rebuilt when the radius changes.
 */
#include "engine/physics/CircleCollider2D.h"

#include <algorithm>
#include <cmath>

namespace engine {

BRAZIER_REGISTER_COMPONENT(CircleCollider2D)

void CircleCollider2D::SetRadius(float r) {
    if (radius_ == r) return;
    radius_ = r;
    ShapeChanged();
}

void CircleCollider2D::Describe(Describer& d) {
    Collider2D::Describe(d);
    d.Field("radius", radius_);
}

void CircleCollider2D::BuildShapes(const Affine2D& toBody, std::vector<ColliderShape>& out) const {
    // Negated so that a NaN radius builds nothing either, like zero and negative ones.
    if (!(radius_ > 0)) return;
    ColliderShape s;
    s.kind = ColliderShape::Kind::Circle;
    s.center = toBody.Apply(offset());
    // Radius 0.5 at scales 1 and 3 becomes 1.5.
    s.radius = radius_ * std::max(toBody.ScaleX(), toBody.ScaleY());
    out.push_back(std::move(s));
}

}  // namespace engine
