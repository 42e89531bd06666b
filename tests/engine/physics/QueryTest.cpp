/*
 * Checks the immediate queries of Physics2D: rays, lines, points, circles and boxes against box,
 * circle and tile map colliders. Scenes are made of colliders without rigidbodies, and no test
 * here steps the world, so each answer has to come from the transforms and sizes as they are at
 * the moment of the call. Two static flags, for triggers and for rays that start inside a
 * collider, change the answers; the fixture resets them between tests.
 */
#include "engine/Layers.h"
#include "engine/physics/PhysicsKit.h"

using namespace engine;

namespace {

class Queries : public testutil::PhysicsTest {
protected:
    // Makes a static box and returns its collider, since hits and overlaps are compared by
    // collider pointer.
    static Collider2D* Solid(const char* name, Vector2 pos, Vector2 size, const char* layer = "Default",
                             bool trigger = false) {
        GameObject* go = Box(name, pos, size, std::nullopt, trigger);
        go->layer = Layers::NameToLayer(layer);
        return go->GetComponent<Collider2D>();
    }
};

TEST_F(Queries, RaycastFindsTheClosestHitWithItsPointNormalAndDistance) {
    // The farther box is created first, so a result that followed creation order instead of
    // distance would fail.
    Collider2D* far = Solid("Far", {10, 0}, {2, 2});
    Collider2D* near = Solid("Near", {5, 0}, {2, 2});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 20);  // the direction need not be unit length
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near);
    EXPECT_EQ(hit.transform, near->transform());
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_NEAR(hit.point.x, 4, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_NEAR(hit.distance, 4, 1e-4f);
    // The fraction is measured against the maximum distance: the near face is at x = 4 and the ray
    // is 20 long, so 4 / 20 = 0.2. The length 2 of the direction plays no part.
    EXPECT_NEAR(hit.fraction, 0.2f, 1e-4f);

    auto all = Physics2D::RaycastAll({0, 0}, {1, 0}, 20);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].collider, near);
    EXPECT_EQ(all[1].collider, far);

    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}, 3.9f)) << "too short";
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {-1, 0}, 20));
    EXPECT_EQ(Physics2D::Linecast({0, 0}, {12, 0}).collider, near);
}

TEST_F(Queries, LayerMasksAndTheTriggerRule) {
    Collider2D* crate = Solid("Crate", {3, 0}, {1, 1}, "Crate");
    Collider2D* zone = Solid("Zone", {1.5f, 0}, {1, 1}, "Trigger", true);
    Collider2D* wall = Solid("Wall", {6, 0}, {1, 1}, "Ground");
    // This box spans x = 0.5 to 0.7 and is the nearest to the origin, so the default mask has to
    // leave it out for the zone, whose face is at x = 1, to be hit.
    Solid("Hidden", {0.6f, 0}, {0.2f, 0.2f}, "Ignore Raycast");

    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, zone) << "triggers count by default; Ignore Raycast not";
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100, Layers::GetMask({"Ground"})).collider, wall);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}, 100, Layers::GetMask({"Ground", "Crate"})).collider, crate);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), zone);

    // With triggers left out the ray passes through the zone to the crate. The circle of radius 3
    // reaches x = 4.5, short of the wall at 5.5, so the crate is its single result.
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, crate);
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 3).size(), 1u);
}

TEST_F(Queries, RaysStartingInsideAColliderHitItAtTheOriginUnlessToldNotTo) {
    Collider2D* crate = Solid("Crate", {0, 0}, {2, 2});
    Collider2D* wall = Solid("Wall", {5, 0}, {1, 1});
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {1, 0}, 10);
    EXPECT_EQ(hit.collider, crate);
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.point, Vector2(0, 0));
    // There is no surface at the origin to take a normal from, so the hit reports the reverse of
    // the ray's direction.
    EXPECT_NEAR(hit.normal.x, -1, 1e-6f);

    Physics2D::queriesStartInColliders = false;
    hit = Physics2D::Raycast({0, 0}, {1, 0}, 10);
    EXPECT_EQ(hit.collider, wall) << "the collider around the origin is skipped";
    EXPECT_EQ(Physics2D::RaycastAll({0, 0}, {1, 0}, 10).size(), 1u);
}

TEST_F(Queries, NothingIsFoundForAZeroDirectionOrNegativeSizes) {
    Solid("Crate", {0, 0}, {2, 2});
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {0, 0}, 10));
    EXPECT_TRUE(Physics2D::RaycastAll({-5, 0}, {0, 0}, 10).empty());
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {1, 0}, -1));
    // A direction that is not a number must give an empty hit, just as a zero direction does.
    EXPECT_FALSE(Physics2D::Raycast({-5, 0}, {NAN, 0}, 10));
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, -1), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({0, 0}, {-1, 1}), nullptr);
    EXPECT_TRUE(Physics2D::Raycast({-5, 0}, {1, 0}));  // the default distance is unlimited
}

TEST_F(Queries, OverlapPointCircleAndBox) {
    Collider2D* a = Solid("A", {0, 0}, {1, 1});
    Collider2D* b = Solid("B", {3, 0}, {1, 1}, "Ground");
    auto* ball = GameObject::Create("Ball")->AddComponent<CircleCollider2D>();
    ball->transform()->SetPosition({0, 3, 0});

    EXPECT_EQ(Physics2D::OverlapPoint({0.4f, 0.4f}), a);
    EXPECT_EQ(Physics2D::OverlapPoint({0.6f, 0}), nullptr);
    // The point lies 0.45 above the ball's centre, inside its default radius.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 3.45f}), ball);
    // The circle spans x = 0.4 to 2.6, which reaches A's face at 0.5 and B's at 2.5 equally. With
    // radius 0.5 it spans 1 to 2 and touches neither.
    EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 0}, 1.1f), a) << "first created of the two it touches";
    EXPECT_EQ(Physics2D::OverlapCircleAll({1.5f, 0}, 1.1f).size(), 2u);
    EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 0}, 1.1f, Layers::GetMask({"Ground"})), b);
    EXPECT_EQ(Physics2D::OverlapCircle({1.5f, 0}, 0.5f), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({1.5f, 0}, {2.2f, 0.2f}), a);
    // The angle is in degrees. Turned by 90 the box is 4 wide and 0.2 high, covering y = 1.4 to
    // 1.6, while A and B end at y = 0.5.
    EXPECT_EQ(Physics2D::OverlapBox({1.5f, 1.5f}, {0.2f, 4}, 90), nullptr) << "turned flat, it lies above both";
    EXPECT_EQ(Physics2D::OverlapBoxAll({1.5f, 0}, {4, 0.2f}).size(), 2u);
}

TEST_F(Queries, TileMapsAreSolidInsideNotOnlyAtTheirOutlines) {
    // Rows are given bottom first, so the gap in the third row is a closed pocket from x = 4 to 6
    // and y = 2 to 3, and the map's top is at y = 4.
    Tiles("Ground", {0, 0}, {"##########", "##########", "####..####", "##########"});
    Collider2D* ground = GameObject::Find("Ground")->GetComponent<Collider2D>();
    EXPECT_EQ(Physics2D::OverlapPoint({1.5f, 1.5f}), ground) << "deep inside a wall";
    EXPECT_EQ(Physics2D::OverlapPoint({4.5f, 2.5f}), nullptr) << "in the pocket";
    // From the middle of the pocket, floor and ceiling are 0.5 away: radius 0.3 stays clear and
    // 0.6 reaches them.
    EXPECT_EQ(Physics2D::OverlapCircle({5, 2.5f}, 0.3f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({5, 2.5f}, 0.6f), ground);
    EXPECT_EQ(Physics2D::OverlapBox({2, 2}, {1, 1}), ground);

    RaycastHit2D down = Physics2D::Raycast({3.2f, 10}, {0, -1});
    ASSERT_TRUE(down);
    EXPECT_EQ(down.collider, ground);
    EXPECT_NEAR(down.point.y, 4, 0.02f);
    EXPECT_NEAR(down.normal.y, 1, 1e-4f);
    EXPECT_NEAR(down.distance, 6, 0.02f);

    // A ray that starts in solid rock hits at distance 0, as it does inside a box, although no
    // outline edge is near.
    RaycastHit2D fromInside = Physics2D::Raycast({1.5f, 1.5f}, {1, 0});
    EXPECT_EQ(fromInside.collider, ground);
    EXPECT_EQ(fromInside.distance, 0);
    // From the pocket the ray meets the pocket's own wall.
    RaycastHit2D pocket = Physics2D::Raycast({4.5f, 2.5f}, {1, 0});
    EXPECT_NEAR(pocket.point.x, 6, 0.02f);
    EXPECT_NEAR(pocket.normal.x, -1, 1e-4f);
}

TEST_F(Queries, QueriesSeeSpawnsAndMovesAtOnce) {
    Collider2D* c = Solid("Late", {0, 0}, {1, 1});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), c);
    // No step runs between the move and the query, so the query itself has to take up the new
    // transform.
    c->transform()->SetPosition({20, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_EQ(Physics2D::Raycast({0, 0}, {1, 0}).collider, c);
    // The cast holds because Solid makes box colliders. A height of 10 reaches y = 5, so the point
    // at y = 4 is inside after the resize and was outside before.
    static_cast<BoxCollider2D*>(c)->SetSize({1, 10});
    EXPECT_EQ(Physics2D::OverlapPoint({20, 4}), c);
    c->gameObject()->SetActive(false);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {1, 0}));
}

}  // namespace
