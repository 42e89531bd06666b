// A closed polygon (in the object's space, plus `offset`), convex or not; concave outlines are split into
// convex pieces. Self-crossing outlines fall back to their convex hull, with a log line.
#pragma once

#include <vector>

#include "engine/Describe.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class PolygonCollider2D final : public Collider2D {
    BRAZIER_COMPONENT(PolygonCollider2D)
public:
    const std::vector<Vector2>& points() const { return points_; }
    void SetPoints(std::vector<Vector2> points);

    void Describe(Describer& d) override;
    void BuildShapes(const Affine2D& toBody, std::vector<ColliderShape>& out) const override;

    // Splits a simple polygon into convex pieces of at most 8 points each (counter-clockwise). Points closer
    // than 0.01 are merged; degenerate input gives nothing.
    static std::vector<std::vector<Vector2>> Decompose(std::vector<Vector2> polygon);

private:
    std::vector<Vector2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
