// A rectangle of `size` around the object's origin plus `offset`, turned and scaled with the object.
#pragma once

#include "engine/Describe.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class BoxCollider2D final : public Collider2D {
    BRAZIER_COMPONENT(BoxCollider2D)
public:
    Vector2 size() const { return size_; }
    void SetSize(Vector2 size);
    // Rounds the corners and grows the box by this much on every side.
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float r);

    void Describe(Describer& d) override;
    void BuildShapes(const Affine2D& toBody, std::vector<ColliderShape>& out) const override;

private:
    Vector2 size_{1, 1};
    float edgeRadius_ = 0;
};

}  // namespace engine
