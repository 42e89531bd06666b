#include "engine/physics/TilemapCollider2D.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine/Log.h"
#include "engine/Tilemap.h"

namespace engine {

BRAZIER_REGISTER_COMPONENT(TilemapCollider2D)

Tilemap* TilemapCollider2D::tilemap() const { return GetComponent<Tilemap>(); }

std::vector<std::vector<Vector2>> TilemapCollider2D::TraceCells(int width, int height,
                                                                const std::function<bool(int, int)>& solid) {
    std::vector<std::vector<Vector2>> loops;
    if (width <= 0 || height <= 0) return loops;
    auto S = [&](int x, int y) { return x >= 0 && y >= 0 && x < width && y < height && solid(x, y); };
    const int W = width + 1, H = height + 1;
    auto id = [W](int x, int y) { return y * W + x; };
    static constexpr int dx[4] = {1, 0, -1, 0}, dy[4] = {0, 1, 0, -1};
    // Bit d of out[v]: a boundary edge leaves lattice point v in direction d (+x, +y, -x, -y), solid on its left.
    std::vector<uint8_t> out(static_cast<std::size_t>(W) * H, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!S(x, y)) continue;
            if (!S(x, y - 1)) out[id(x, y)] |= 1;              // bottom, going +x
            if (!S(x + 1, y)) out[id(x + 1, y)] |= 2;          // right, going +y
            if (!S(x, y + 1)) out[id(x + 1, y + 1)] |= 4;      // top, going -x
            if (!S(x - 1, y)) out[id(x, y + 1)] |= 8;          // left, going -y
        }
    // Where two solid cells touch only at a corner, the walk turns left: each stays its own outline.
    auto next = [&](int x, int y, int d) {
        for (int turn : {1, 0, 3}) {
            int nd = (d + turn) % 4;
            if (out[id(x, y)] & (1 << nd)) return nd;
        }
        return -1;
    };
    std::vector<uint8_t> used(out.size(), 0);
    for (int vy = 0; vy < H; ++vy)
        for (int vx = 0; vx < W; ++vx)
            for (int d0 = 0; d0 < 4; ++d0) {
                if (!(out[id(vx, vy)] & (1 << d0)) || (used[id(vx, vy)] & (1 << d0))) continue;
                // Walk the loop, keeping the start of every edge and its direction.
                struct Step {
                    int x, y, d;
                };
                std::vector<Step> steps;
                int x = vx, y = vy, d = d0;
                for (std::size_t guard = 0; guard <= out.size() * 4; ++guard) {
                    used[id(x, y)] |= static_cast<uint8_t>(1 << d);
                    steps.push_back({x, y, d});
                    x += dx[d];
                    y += dy[d];
                    d = next(x, y, d);
                    if (d < 0 || (x == vx && y == vy && d == d0)) break;
                }
                // Corners only: straight runs become one edge.
                std::vector<Vector2> loop;
                for (std::size_t i = 0; i < steps.size(); ++i) {
                    const Step& prev = steps[(i + steps.size() - 1) % steps.size()];
                    if (prev.d != steps[i].d) loop.emplace_back(static_cast<float>(steps[i].x), static_cast<float>(steps[i].y));
                }
                if (loop.size() >= 3) loops.push_back(std::move(loop));
            }
    return loops;
}

namespace {
// The outlines of every grid traced so far, by its solid cells: a room's layers are the same grids each time the
// room is used, so each is traced once per process. Physics runs on the main thread only.
const std::vector<std::vector<Vector2>>& TracedOnce(const Tilemap& map) {
    std::string solid(static_cast<std::size_t>(std::max(map.width, 0)) * std::max(map.height, 0) + 8, '\0');
    std::memcpy(solid.data(), &map.width, 4);
    std::memcpy(solid.data() + 4, &map.height, 4);
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x)
            if (map.HasTile(x, y)) solid[8 + static_cast<std::size_t>(y) * map.width + x] = 1;
    static std::unordered_map<std::string, std::vector<std::vector<Vector2>>> traced;
    if (auto it = traced.find(solid); it != traced.end()) return it->second;
    if (traced.size() >= 256) traced.clear();  // a level editor's stream of new grids does not pile up
    auto loops = TilemapCollider2D::TraceCells(map.width, map.height, [&map](int x, int y) { return map.HasTile(x, y); });
    return traced.emplace(std::move(solid), std::move(loops)).first->second;
}
}  // namespace

std::vector<std::vector<Vector2>> TilemapCollider2D::Outlines() const {
    std::vector<std::vector<Vector2>> loops;
    const Tilemap* map = tilemap();
    if (!map) return loops;
    loops = TracedOnce(*map);
    for (auto& loop : loops)
        for (auto& p : loop) p = map->origin + p * map->cellSize;
    return loops;
}

void TilemapCollider2D::BuildShapes(const Affine2D& toBody, std::vector<ColliderShape>& out) const {
    const Tilemap* map = tilemap();
    if (!map) {
        Log::Error("[Physics] TilemapCollider2D on '" + name() + "' has no Tilemap beside it");
        return;
    }
    if (map->cellSize * std::min(toBody.ScaleX(), toBody.ScaleY()) < 0.02f) {
        Log::Error("[Physics] the tiles of '" + name() + "' are too small to collide with");
        return;
    }
    bool mirrored = toBody.Determinant() < 0;
    for (auto& loop : Outlines()) {
        ColliderShape s;
        s.kind = ColliderShape::Kind::Loop;
        for (Vector2 p : loop) s.points.push_back(toBody.Apply(p + offset()));
        // Mirroring turns the winding around; the solid side must stay the tiles' side.
        if (mirrored) std::reverse(s.points.begin(), s.points.end());
        out.push_back(std::move(s));
    }
}

}  // namespace engine
