// A circle of `radius` at the object's origin plus `offset`; the larger axis scale of the object scales it.
#pragma once

#include "engine/Describe.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class CircleCollider2D final : public Collider2D {
    BRAZIER_COMPONENT(CircleCollider2D)
public:
    float radius() const { return radius_; }
    void SetRadius(float r);

    void Describe(Describer& d) override;
    void BuildShapes(const Affine2D& toBody, std::vector<ColliderShape>& out) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace engine
