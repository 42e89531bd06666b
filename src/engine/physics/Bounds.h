// An axis-aligned box in world units: what a collider covers.
#pragma once

#include <algorithm>

#include "engine/Math.h"

namespace engine {

// Stores a centre and a full size and works out the corners on each call. The tests and
// Encapsulate compare those corners, and MinMax turns corners back into centre and size. Edges
// count as inside, so boxes that only share a side intersect.
struct Bounds {
    Vector2 center;
    Vector2 size;

    Bounds() = default;
    Bounds(Vector2 c, Vector2 s) : center(c), size(s) {}
    // Corners (0, 0) and (4, 2) give centre (2, 1) and size (4, 2).
    static Bounds MinMax(Vector2 lo, Vector2 hi) { return {(lo + hi) * 0.5f, hi - lo}; }

    Vector2 extents() const { return size * 0.5f; }
    Vector2 min() const { return center - extents(); }
    Vector2 max() const { return center + extents(); }
    bool Contains(Vector2 p) const {
        Vector2 lo = min(), hi = max();
        return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y;
    }
    bool Intersects(const Bounds& o) const {
        Vector2 lo = min(), hi = max(), olo = o.min(), ohi = o.max();
        return lo.x <= ohi.x && olo.x <= hi.x && lo.y <= ohi.y && olo.y <= hi.y;
    }
    void Encapsulate(Vector2 p) {
        Vector2 lo = min(), hi = max();
        *this = MinMax({std::min(lo.x, p.x), std::min(lo.y, p.y)}, {std::max(hi.x, p.x), std::max(hi.y, p.y)});
    }
    bool operator==(const Bounds&) const = default;
};

}  // namespace engine
