// A polyline of coloured quads: width and colour run from the start to the end along its length.
#pragma once

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
    BRAZIER_COMPONENT(LineRenderer)
public:
    std::vector<Vector3> positions;
    bool useWorldSpace = true;  // else the points are local to the object
    bool loop = false;
    float startWidth = 0.1f, endWidth = 0.1f;
    float widthMultiplier = 1;
    Color startColor = Color::white(), endColor = Color::white();

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int n) { positions.resize(static_cast<std::size_t>(std::max(0, n))); }
    void SetPosition(int i, Vector3 p) {
        if (i >= 0 && i < positionCount()) positions[i] = p;
    }
    Vector3 GetPosition(int i) const { return i >= 0 && i < positionCount() ? positions[i] : Vector3(); }
    void SetPositions(std::vector<Vector3> p) { positions = std::move(p); }
    void SetWidth(float w) { startWidth = endWidth = w; }

    void Draw(const RenderView& view) override;
    void Describe(Describer& d) override;
};

}  // namespace engine
