/*
 * Checks how a tile map becomes collision outlines and how bodies behave against them. The first
 * test calls the tracing function directly on small cell patterns; the others build maps with
 * Tiles and probe them with falling or sliding crates, points and rays. The outlines have to
 * follow changes to the tiles, to the object's active state and to its transform, and their
 * winding decides which side is solid.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsKit.h"

using namespace engine;

namespace {

class TileColliders : public testutil::PhysicsTest {};

TEST_F(TileColliders, OutlinesMergeRunsKeepCornerNeighboursApartAndWindAroundHoles) {
    // The callback answers whether the cell at (x, y) is solid, so shapes can be traced without
    // building a Tilemap.
    auto loops = TilemapCollider2D::TraceCells(20, 1, [](int, int) { return true; });
    ASSERT_EQ(loops.size(), 1u);
    EXPECT_EQ(loops[0].size(), 4u) << "a row of 20 tiles is one box: no inner vertices";

    // Two tiles meeting only at a corner stay two outlines (a shared vertex would pinch one chain).
    const bool diagonal[2][2] = {{true, false}, {false, true}};
    // The table is indexed by row first, so the solid cells are (0, 0) and (1, 1), which share
    // just the point (1, 1).
    loops = TilemapCollider2D::TraceCells(2, 2, [&](int x, int y) { return diagonal[y][x]; });
    EXPECT_EQ(loops.size(), 2u);

    // A ring: the outside counter-clockwise, the room inside clockwise.
    loops = TilemapCollider2D::TraceCells(3, 3, [](int x, int y) { return !(x == 1 && y == 1); });
    ASSERT_EQ(loops.size(), 2u);
    // Signed area by the shoelace formula: positive for a counter-clockwise loop, negative for a
    // clockwise one. The ring should give 9 for its 3 by 3 outside and -1 for the single empty
    // cell.
    auto area = [](const std::vector<Vector2>& p) {
        float a = 0;
        for (std::size_t i = 0; i < p.size(); ++i)
            a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
        return a / 2;
    };
    std::vector<float> areas{area(loops[0]), area(loops[1])};
    // Sorted so that the check does not depend on the order in which the loops are returned.
    std::sort(areas.begin(), areas.end());
    EXPECT_FLOAT_EQ(areas[0], -1);
    EXPECT_FLOAT_EQ(areas[1], 9);
}

TEST_F(TileColliders, ABoxSlidesAcrossTwentyTilesWithoutCatchingOnSeams) {
    // The floor's underside is ragged, so each tile is a separate cell with its own neighbours; only the
    // merged outline keeps the top a single straight edge.
    GameObject* map = Tiles("Ground", {0, 0},
                            {"# # # # # # # # # # # # # ", "##########################", "##########################"});
    // The map is three rows high, so moving it down by 3 puts the floor's top at y = 0, where the
    // crate's lower edge starts.
    map->transform()->SetPosition({-3, -3, 0});
    GameObject* crate = Box("Crate", {0, 0.5f}, {1, 1}, RigidbodyType2D::Dynamic, false, 1);
    // Without friction and with rotation frozen, nothing but a catch on a seam should change the
    // speed of 6.
    crate->GetComponent<Collider2D>()->SetFriction(0);
    auto* rb = crate->GetComponent<Rigidbody2D>();
    rb->SetFreezeRotation(true);
    Steps(30);  // settle on the floor
    float restY = crate->transform()->position().y;
    EXPECT_NEAR(restY, 0.5f, 0.03f);

    rb->SetVelocity({6, 0});
    // The extremes start beyond any expected value, so the first sample replaces both speed
    // limits.
    float minVx = 1e9f, maxVx = -1e9f, maxVy = 0, maxRise = 0;
    while (crate->transform()->position().x < 20) {
        Steps(1);
        Vector2 v = rb->velocity();
        minVx = std::min(minVx, v.x);
        maxVx = std::max(maxVx, v.x);
        maxVy = std::max(maxVy, std::fabs(v.y));
        maxRise = std::max(maxRise, crate->transform()->position().y - restY);
        // Keeps the loop finite: a crate that catches on a seam would not reach x = 20, and the
        // failed assertion leaves the test.
        ASSERT_LT(Time::fixedStepCount, 400) << "stuck at x = " << crate->transform()->position().x;
    }
    EXPECT_NEAR(minVx, 6, 1e-3f);
    EXPECT_NEAR(maxVx, 6, 1e-3f);
    EXPECT_LT(maxVy, 0.05f);
    EXPECT_LT(maxRise, 0.005f);
}

TEST_F(TileColliders, ContainsAFallingBodyInARoomAndRebuildsWhenTilesChange) {
    GameObject* room = Tiles("Room", {0, 0}, {"######", "#....#", "#....#", "#....#", "######"});
    GameObject* crate = Box("Crate", {2.5f, 3}, {0.8f, 0.8f}, RigidbodyType2D::Dynamic, false, 1);
    Steps(60);
    // The floor row's top is at y = 1 and the crate's half height is 0.4, so it rests at 1.4.
    EXPECT_NEAR(crate->transform()->position().y, 1.4f, 0.03f);
    EXPECT_TRUE(crate->GetComponent<Rigidbody2D>()->IsSleeping());

    // Digging out the floor wakes the sleeping crate and lets it fall through the hole.
    auto* tiles = room->GetComponent<Tilemap>();
    // Clearing columns 1 to 4 opens the floor from x = 1 to 5, wider than the crate at 2.1 to 2.9.
    // The crate is asleep, so it falls only if the rebuild wakes it.
    for (int x = 1; x <= 4; ++x) tiles->SetTile(x, 0, 0);
    Steps(60);
    EXPECT_LT(crate->transform()->position().y, -2);
}

TEST_F(TileColliders, DeactivatingAndReactivatingTheObjectRebuildsTheCollider) {
    GameObject* room = Tiles("Room", {0, 0}, {"####"});
    auto* tiles = room->GetComponent<Tilemap>();
    EXPECT_TRUE(Physics2D::OverlapPoint({0.5f, 0.5f}));
    room->SetActive(false);
    EXPECT_FALSE(Physics2D::OverlapPoint({0.5f, 0.5f}));
    // The tile is removed while the object is inactive, so reactivation must build from the
    // current tiles and not bring back the old shape.
    tiles->SetTile(0, 0, 0);
    room->SetActive(true);
    EXPECT_FALSE(Physics2D::OverlapPoint({0.5f, 0.5f}));
    EXPECT_TRUE(Physics2D::OverlapPoint({1.5f, 0.5f}));
    RaycastHit2D hit = Physics2D::Raycast({0.5f, 5}, {0, -1});
    EXPECT_FALSE(hit) << "no stale chain is left over the removed tile";
}

TEST_F(TileColliders, TheMapMayBeMovedMirroredAndScaled) {
    GameObject* map = Tiles("Wall", {0, 0}, {"###", "#..", "#.."});
    map->transform()->SetPosition({10, 0, 0});
    // Mirroring reverses the winding of a loop, which would turn its solid side inward unless the
    // collider allows for it.
    map->transform()->SetLocalScale({-2, 2, 1});  // mirrored: the column runs from x = 10 to 8
    EXPECT_TRUE(Physics2D::OverlapPoint({9, 5}));
    EXPECT_FALSE(Physics2D::OverlapPoint({7, 5}));
    RaycastHit2D hit = Physics2D::Raycast({3, 5}, {1, 0});
    ASSERT_TRUE(hit) << "the outer face stays solid after mirroring";
    EXPECT_NEAR(hit.point.x, 8, 0.02f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    // The bottom row is scaled to y = 0 to 2 and runs from x = 10 down to 4, so the crate at x = 5
    // lands on it and rests at 2 + 0.25.
    GameObject* crate = Box("Crate", {5, 4}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic, false, 1);
    Steps(60);
    EXPECT_NEAR(crate->transform()->position().y, 2.25f, 0.03f);
}

}  // namespace
