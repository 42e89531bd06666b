// A line through `points` (object space, plus `offset`), solid from both sides, with no seams at its joints.
// Points closer together than 0.01 are merged; fewer than two distinct points give no shape.
#pragma once

#include <vector>

#include "engine/Describe.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class EdgeCollider2D final : public Collider2D {
    BRAZIER_COMPONENT(EdgeCollider2D)
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);
    int pointCount() const { return static_cast<int>(points_.size()); }
    // Thickens the line by this much on each side.
    float edgeRadius() const { return edgeRadius_; }
    void SetEdgeRadius(float r);

    void Describe(Describer& d) override;
    void BuildShapes(const Affine2D& toBody, std::vector<ColliderShape>& out) const override;

private:
    std::vector<Vector2> points_{{-0.5f, 0}, {0.5f, 0}};
    float edgeRadius_ = 0;
};

}  // namespace engine
