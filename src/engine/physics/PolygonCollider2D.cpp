/*
 * Turns an outline into convex polygons small enough for Box2D. BuildShapes maps the stored points
 * into body space and passes them to Decompose, which cleans them, makes them counter-clockwise
 * and takes one of two routes. A convex outline is cut into fans if it has too many points, while
 * a concave one is clipped into triangles that are then merged into larger convex pieces. The
 * corner tests read the sign of Cross, so they hold only once the winding is fixed.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"

namespace engine {

BRAZIER_REGISTER_COMPONENT(PolygonCollider2D)

namespace {
constexpr float kWeld = 0.01f;
constexpr std::size_t kMaxVertices = 8;  // Box2D's limit per convex piece

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a.
// For (0,0), (1,0), (0,1) it is 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Shoelace sum, positive for counter-clockwise order; the default unit square gives +1.
float SignedArea(const std::vector<Vector2>& p) {
    float a = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % p.size()];
        a += u.x * v.y - v.x * u.y;
    }
    return a * 0.5f;
}

// Drops repeated points and points on a straight line between their neighbours.
std::vector<Vector2> Clean(const std::vector<Vector2>& in) {
    std::vector<Vector2> p;
    for (Vector2 v : in) {
        // One bad coordinate rejects the whole outline, and the caller sees it as degenerate.
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) return {};
        // Only neighbours in the list are compared, so an outline may still come back near an
        // earlier point.
        if (!p.empty() && (v - p.back()).sqrMagnitude() < kWeld * kWeld) continue;
        p.push_back(v);
    }
    while (p.size() > 1 && (p.back() - p.front()).sqrMagnitude() < kWeld * kWeld) p.pop_back();
    bool changed = true;
    while (changed && p.size() >= 3) {
        changed = false;
        for (std::size_t i = 0; i < p.size() && p.size() >= 3; ++i) {
            Vector2 a = p[(i + p.size() - 1) % p.size()], b = p[i], c = p[(i + 1) % p.size()];
            float len = (c - a).magnitude();
            // Cross over len is the distance of b from the line a-c: with a (0,0), b (1,0.00005),
            // c (2,0) it is 0.00005, so b goes. The length test comes first to catch a spike that
            // returns to its start and to avoid dividing by almost zero.
            if (len < 1e-6f || std::fabs(Cross(a, b, c)) / len < 1e-4f) {
                p.erase(p.begin() + static_cast<std::ptrdiff_t>(i));
                changed = true;
                // Removing a point gives its neighbours a new corner, so the scan starts over.
                break;
            }
        }
    }
    return p;
}

bool ConvexCCW(const std::vector<Vector2>& p) {
    for (std::size_t i = 0; i < p.size(); ++i)
        if (Cross(p[i], p[(i + 1) % p.size()], p[(i + 2) % p.size()]) < -1e-6f) return false;
    return true;
}

// Cuts a convex polygon with too many points into fans of at most kMaxVertices.
void SplitConvex(const std::vector<Vector2>& p, std::vector<std::vector<Vector2>>& out) {
    if (p.size() <= kMaxVertices) {
        out.push_back(p);
        return;
    }
    std::size_t i = 1;
    while (i + 1 < p.size()) {
        std::vector<Vector2> piece{p[0]};
        // Consecutive pieces share p[0] and the point at end, which leaves no gap. Ten points give
        // p0..p7 (8 points), then p0, p7, p8, p9.
        std::size_t end = std::min(p.size() - 1, i + kMaxVertices - 2);
        for (std::size_t k = i; k <= end; ++k) piece.push_back(p[k]);
        out.push_back(std::move(piece));
        i = end;
    }
}

// Monotone chain: after sorting by x then y, the first pass builds the lower side and the second
// the upper. Popping on a cross product of zero also drops points on a straight edge.
std::vector<Vector2> Hull(std::vector<Vector2> p) {
    std::sort(p.begin(), p.end(), [](Vector2 a, Vector2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Vector2> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The bound t keeps this pass from popping points of the finished lower side.
    for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The second pass ends on the starting point again, so the last entry is dropped.
    h.resize(k > 0 ? k - 1 : 0);
    return h;
}

// Expects a counter-clockwise triangle and counts its edges as inside. In an L with its inner
// corner at (1,1), that point lies on the edge from (2,0) to (0,2), so the corner at (0,0) is not
// clipped.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
}  // namespace

std::vector<std::vector<Vector2>> PolygonCollider2D::Decompose(std::vector<Vector2> polygon) {
    std::vector<std::vector<Vector2>> out;
    std::vector<Vector2> p = Clean(polygon);
    if (p.size() < 3 || std::fabs(SignedArea(p)) < 1e-5f) return out;
    // The convexity test and the ear test both take a left turn as convex, so clockwise input is
    // reversed first.
    if (SignedArea(p) < 0) std::reverse(p.begin(), p.end());
    if (ConvexCCW(p)) {
        SplitConvex(p, out);
        return out;
    }

    // Ear clipping into triangles (indices into p)...
    std::vector<int> ring(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) ring[i] = static_cast<int>(i);
    std::vector<std::vector<int>> pieces;
    while (ring.size() > 3) {
        bool clipped = false;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            int a = ring[(i + ring.size() - 1) % ring.size()], b = ring[i], c = ring[(i + 1) % ring.size()];
            // A reflex or flat corner cannot be an ear.
            if (Cross(p[a], p[b], p[c]) <= 1e-7f) continue;
            bool empty = true;
            for (int k : ring)
                if (k != a && k != b && k != c && InTriangle(p[k], p[a], p[b], p[c])) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            pieces.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
            clipped = true;
            break;
        }
        // A simple polygon has an ear at every stage, so finding none is taken as a crossing. The
        // triangles collected so far are discarded and the hull is built from all of p.
        if (!clipped) {
            Log::Warning("[Physics] a polygon collider outline crosses itself; its convex hull is used");
            SplitConvex(Hull(p), out);
            return out;
        }
    }
    pieces.push_back(ring);

    // ...then neighbouring pieces are merged while the union stays convex and small enough.
    auto toPoints = [&](const std::vector<int>& idx) {
        std::vector<Vector2> v;
        for (int i : idx) v.push_back(p[i]);
        return v;
    };
    bool merged = true;
    while (merged) {
        merged = false;
        for (std::size_t i = 0; i < pieces.size() && !merged; ++i)
            for (std::size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                const auto& P = pieces[i];
                const auto& Q = pieces[j];
                for (std::size_t u = 0; u < P.size() && !merged; ++u) {
                    int a = P[u], b = P[(u + 1) % P.size()];
                    for (std::size_t w = 0; w < Q.size(); ++w) {
                        // Both pieces run counter-clockwise, so a shared edge a-b in P appears as
                        // b-a in Q.
                        if (Q[w] != b || Q[(w + 1) % Q.size()] != a) continue;
                        // P from b round to a, then Q's points strictly between a and b.
                        std::vector<int> m;
                        for (std::size_t k = 0; k < P.size(); ++k) m.push_back(P[(u + 1 + k) % P.size()]);
                        for (std::size_t k = 2; k < Q.size(); ++k) m.push_back(Q[(w + k) % Q.size()]);
                        // The union has two points fewer than both pieces together, so two
                        // triangles make a quad. A refused pair stays as it is and the search
                        // moves on.
                        if (m.size() <= kMaxVertices && ConvexCCW(toPoints(m))) {
                            pieces[i] = std::move(m);
                            pieces.erase(pieces.begin() + static_cast<std::ptrdiff_t>(j));
                            merged = true;
                        }
                        break;
                    }
                }
            }
    }
    for (auto& idx : pieces) out.push_back(toPoints(idx));
    return out;
}

void PolygonCollider2D::SetPoints(std::vector<Vector2> points) {
    if (points_ == points) return;
    points_ = std::move(points);
    ShapeChanged();
}

void PolygonCollider2D::Describe(Describer& d) {
    Collider2D::Describe(d);
    d.Field("points", points_);
}

// Each convex piece becomes its own shape; a degenerate outline adds none.
void PolygonCollider2D::BuildShapes(const Affine2D& toBody, std::vector<ColliderShape>& out) const {
    std::vector<Vector2> pts;
    pts.reserve(points_.size());
    // The offset is added before the transform, so it scales and turns with the object. A
    // mirroring transform flips the winding, which Decompose puts right, and its weld distance
    // applies to these transformed points.
    for (Vector2 p : points_) pts.push_back(toBody.Apply(p + offset()));
    for (auto& piece : Decompose(std::move(pts))) {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Polygon;
        s.points = std::move(piece);
        out.push_back(std::move(s));
    }
}

}  // namespace engine
