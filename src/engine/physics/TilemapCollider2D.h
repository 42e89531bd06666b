// The solid cells (every non-empty tile) of the Tilemap on the same object, as closed outline chains: a whole
// run of floor is one straight edge, so nothing catches on the seams between tiles. Point, area and trigger
// tests use the cells themselves, so a point inside a wall counts as inside. The outlines are rebuilt when the
// tile map's version changes, and when the object is activated again.
#pragma once

#include <functional>
#include <vector>

#include "engine/Describe.h"
#include "engine/physics/Collider2D.h"

namespace engine {

class Tilemap;

class TilemapCollider2D final : public Collider2D {
    BRAZIER_COMPONENT(TilemapCollider2D)
public:
    Tilemap* tilemap() const;
    // Outlines of the solid cells in the tile map's local space: counter-clockwise around solid ground,
    // clockwise around enclosed empty space, straight runs merged. Built on demand from the current tiles.
    std::vector<std::vector<Vector2>> Outlines() const;

    void BuildShapes(const Affine2D& toBody, std::vector<ColliderShape>& out) const override;

    // Loops of lattice corners (cell units) around the solid cells of a width x height grid.
    static std::vector<std::vector<Vector2>> TraceCells(int width, int height,
                                                        const std::function<bool(int, int)>& solid);
};

}  // namespace engine
