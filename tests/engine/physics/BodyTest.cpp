/*
 * Checks how rigid bodies and colliders behave under the engine's transforms, through whole
 * simulation steps of 0.02 s. A test builds boxes, lets Steps(n) run, then compares transforms,
 * bodies, contact logs and point queries. Expected positions follow from speed times step count,
 * or from half heights when something rests on something else. Transforms and bodies are two views
 * of one pose: moving a transform teleports its body, and a step writes the body's motion back to
 * the transform. Contacts and deferred destruction show up after a step, so the order of changes
 * and steps matters.
 */
#include <cmath>

#include "engine/Layers.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsKit.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/Template.h"

using namespace engine;
using testutil::ContactLog;

namespace {

class Bodies : public testutil::PhysicsTest {};

// Moves its object by its transform every physics step, as the game's moving platforms do.
class Mover : public Component {
    BRAZIER_COMPONENT(Mover)
public:
    Vector2 speed;
    // Moves by speed * 0.02 a step, so 50 steps cover as many units as the speed's value. The body
    // is not told; it has to pick the motion up from the transform.
    void FixedUpdate() override { transform()->Translate(Vector3(speed * Time::fixedDeltaTime)); }
};

TEST_F(Bodies, ADroppedBoxComesToRestOnTheFloorAndSaysSo) {
    // With no body type the floor is a bare collider, which acts as static ground. Its top is at
    // -0.5 + 0.5 = 0, so a unit crate rests with its centre at 0.5.
    GameObject* floor = Box("Floor", {0, -0.5f}, {20, 1}, std::nullopt);
    GameObject* crate = Box("Crate", {0, 3}, {1, 1}, RigidbodyType2D::Dynamic, false, 1);
    auto* rb = crate->GetComponent<Rigidbody2D>();
    Steps(150);
    EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb->velocity().magnitude(), 0, 1e-3f);
    EXPECT_TRUE(rb->IsSleeping());

    // Fatal on purpose: the next line takes the front of the list, which must not be empty.
    ASSERT_EQ(LogOf(crate)->Count("CollisionEnter:Floor"), 1);
    const Collision2D& hit = LogOf(crate)->collisionEnters.front();
    EXPECT_EQ(hit.collider, floor->GetComponent<Collider2D>()) << "the other object's collider";
    EXPECT_EQ(hit.otherCollider, crate->GetComponent<Collider2D>());
    EXPECT_EQ(hit.rigidbody, nullptr) << "the floor has no body of its own";
    EXPECT_EQ(hit.otherRigidbody, rb);
    ASSERT_GE(hit.contactCount(), 1);
    EXPECT_NEAR(hit.GetContact(0).normal.y, 1, 1e-4f) << "the normal points at the receiver";
    EXPECT_NEAR(hit.GetContact(0).point.y, 0, 0.05f);
    // Fallen 2.5 units: about 7 units per second at impact, seen from the crate the floor comes up.
    EXPECT_GT(hit.relativeVelocity.y, 6);
    int stays = LogOf(crate)->Count("CollisionStay");
    EXPECT_GT(stays, 10) << "stays while it settles";
    Steps(10);
    EXPECT_EQ(LogOf(crate)->Count("CollisionStay"), stays) << "a sleeping pile says nothing";

    // The same contact seen from the floor: normal and relative velocity have the opposite signs,
    // because both are given from the receiver's side.
    const Collision2D& seen = LogOf(floor)->collisionEnters.at(0);
    EXPECT_NEAR(seen.GetContact(0).normal.y, -1, 1e-4f);
    EXPECT_LT(seen.relativeVelocity.y, -6);

    crate->transform()->SetPosition({0, 5, 0});
    // Lifting the crate away does not report the exit by itself; the next step finds the contact
    // gone and sends it.
    Steps(1);
    EXPECT_EQ(LogOf(crate)->events.back(), "CollisionExit:Floor");
}

TEST_F(Bodies, AKinematicPlatformCarriesItsChildWhenMovedByItsTransform) {
    GameObject* platform = Box("Platform", {0, 0}, {4, 0.5f}, RigidbodyType2D::Kinematic);
    GameObject* crate = Box("Crate", {0, 0.75f}, {1, 1}, RigidbodyType2D::Dynamic, false, 1);
    // Parented after both bodies stand at their world positions. The crate's local height is then
    // 0.25 + 0.5 = 0.75, half the platform and half the crate, which the loop checks after each
    // ride.
    crate->transform()->SetParent(platform->transform());
    Steps(20);  // settle
    Vector3 start = crate->transform()->position();
    auto* mover = platform->AddComponent<Mover>();

    for (Vector2 speed : {Vector2(2, 0), Vector2(0, 1.5f), Vector2(0, -1.5f), Vector2(-1, 1)}) {
        SCOPED_TRACE(std::to_string(speed.x) + "," + std::to_string(speed.y));
        mover->speed = speed;
        Vector3 platformBefore = platform->transform()->position();
        Vector3 crateBefore = crate->transform()->position();
        // 50 steps are one second, so the distance moved equals the speed. The directions include
        // down and diagonal, where a crate could lag behind, float or be moved twice, once by its
        // parent and once by contact.
        Steps(50);
        Vector3 moved = platform->transform()->position() - platformBefore;
        EXPECT_NEAR(moved.x, speed.x, 1e-3f);
        EXPECT_NEAR(moved.y, speed.y, 1e-3f);
        Vector3 carried = crate->transform()->position() - crateBefore;
        EXPECT_NEAR(carried.x, moved.x, 0.02f);
        EXPECT_NEAR(carried.y, moved.y, 0.02f);
        EXPECT_NEAR(crate->transform()->localPosition().y, 0.75f, 0.03f) << "still standing on the platform";
    }
    (void)start;
}

TEST_F(Bodies, AKinematicPlatformMovedByItsBodyPushesAndCarriesWhatStandsOnIt) {
    Box("Floor", {0, -5}, {40, 1}, std::nullopt);
    GameObject* platform = Box("Lift", {0, 0}, {4, 0.5f}, RigidbodyType2D::Kinematic);
    GameObject* crate = Box("Crate", {0, 0.75f}, {1, 1}, RigidbodyType2D::Dynamic, false, 1);
    auto* lift = platform->GetComponent<Rigidbody2D>();
    Steps(20);
    for (int i = 0; i < 50; ++i) {
        Vector2 p = lift->position();
        // The target is set anew before each step, 0.02 beyond the current position. Fifty of them
        // raise the lift by 1, and the crate, which is no child here, is carried from 0.75 to 1.75
        // by contact.
        lift->MovePosition(p + Vector2(0, 0.02f));
        Steps(1);
    }
    EXPECT_NEAR(platform->transform()->position().y, 1.0f, 1e-3f);
    EXPECT_NEAR(lift->velocity().y, 0, 1e-6f) << "MovePosition leaves the body's own velocity alone";
    EXPECT_NEAR(crate->transform()->position().y, 1.75f, 0.03f);
}

TEST_F(Bodies, ParentsMovedByTheSimulationCarryKinematicChildrenButNotDynamicOnes) {
    GameObject* knight = Box("Knight", {0, 10}, {1, 1}, RigidbodyType2D::Dynamic, false, 1);
    GameObject* sword = Box("Sword", {1, 10}, {0.2f, 1}, RigidbodyType2D::Kinematic);
    // The last argument scales gravity. At 0 the cape has no fall of its own, so a change in its
    // height could only come from its parent.
    GameObject* cape = Box("Cape", {-1, 10}, {0.2f, 0.2f}, RigidbodyType2D::Dynamic, false, 0);
    sword->transform()->SetParent(knight->transform());
    cape->transform()->SetParent(knight->transform());
    for (int block = 0; block < 3; ++block) {  // long enough for the idle children to fall asleep
        Steps(20);
        float drop = 10 - knight->transform()->position().y;
        EXPECT_GT(drop, 0.1f);
        EXPECT_NEAR(sword->transform()->position().y, 10 - drop, 1e-3f) << "kinematic: carried";
        // Checked on the body as well as the transform, since a child carried in one and not the
        // other would collide somewhere other than where it is shown.
        EXPECT_NEAR(sword->GetComponent<Rigidbody2D>()->position().y, 10 - drop, 1e-3f) << "body and transform agree";
        EXPECT_NEAR(cape->transform()->position().y, 10, 1e-4f) << "dynamic: on its own";
        EXPECT_NEAR(cape->GetComponent<Rigidbody2D>()->position().y, 10, 1e-4f);
    }
}

TEST_F(Bodies, MovingATransformTeleportsItsBodyAndKeepsItsVelocity) {
    GameObject* ball = Box("Ball", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    auto* rb = ball->GetComponent<Rigidbody2D>();
    rb->SetVelocity({3, 0});
    Steps(5);
    EXPECT_NEAR(ball->transform()->position().x, 0.3f, 1e-4f);
    ball->transform()->SetPosition({10, 2, 0});
    Steps(1);
    // One step at 3 units per second adds 0.06 to the new x of 10, so the jump is kept and the
    // motion goes on from there.
    EXPECT_NEAR(ball->transform()->position().x, 10.06f, 1e-4f);
    EXPECT_NEAR(ball->transform()->position().y, 2, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 3, 1e-4f);
    // Queries see the new pose at once, before any step.
    ball->transform()->SetPosition({-20, 0, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({-20, 0}), ball->GetComponent<Collider2D>());
}

TEST_F(Bodies, BodyPropertiesSetBeforeTheBodyExistsApplyWhenItStarts) {
    GameObject* go = GameObject::Create("Arrow");
    // Inactive, so the calls below have no running body to act on and their values have to be held
    // until activation.
    go->SetActive(false);
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetVelocity({4, 0});
    rb->AddImpulse({2, 0});  // mass 1: +2 units per second
    go->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    go->SetActive(true);
    Steps(10);
    // The stored velocity and impulse add up to 4 + 2 = 6 units per second, and 10 steps are 0.2
    // s, which makes 1.2 units.
    EXPECT_NEAR(go->transform()->position().x, 1.2f, 1e-3f);
    EXPECT_NEAR(rb->velocity().x, 6, 1e-4f);
}

TEST_F(Bodies, MassFreezeRotationAndBodyTypeChanges) {
    Box("Floor", {0, -0.5f}, {20, 1}, std::nullopt);
    GameObject* heavy = Box("Heavy", {0, 3}, {2, 2}, RigidbodyType2D::Dynamic, false, 1);
    auto* rb = heavy->GetComponent<Rigidbody2D>();
    rb->SetMass(5);
    rb->SetFreezeRotation(true);
    EXPECT_EQ(rb->mass(), 5);
    rb->AddImpulse({5, 0});  // 1 unit per second for mass 5
    rb->AddTorque(100, ForceMode2D::Impulse);
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, 1, 0.01f);
    EXPECT_EQ(rb->angularVelocity(), 0) << "frozen rotation ignores torque";

    rb->SetBodyType(RigidbodyType2D::Kinematic);
    // A kinematic body goes on moving at its velocity, so the speed from the impulse and the fall
    // is cleared before checking that it stays put.
    rb->SetVelocity({0, 0});
    float y = heavy->transform()->position().y;
    Steps(20);
    EXPECT_NEAR(heavy->transform()->position().y, y, 1e-4f) << "kinematic bodies do not fall";
    // Makes the body dynamic again. It falls and rests at 1.0, half the height of the 2 x 2 box
    // above the floor's top at 0.
    rb->SetIsKinematic(false);
    Steps(100);
    EXPECT_NEAR(heavy->transform()->position().y, 1.0f, 0.03f);
}

TEST_F(Bodies, AnUnsimulatedBodyTakesPartInNothing) {
    Box("Floor", {0, -0.5f}, {20, 1}, std::nullopt);
    GameObject* ghost = Box("Ghost", {0, 2}, {1, 1}, RigidbodyType2D::Dynamic, false, 1);
    auto* rb = ghost->GetComponent<Rigidbody2D>();
    rb->SetSimulated(false);
    Steps(20);
    EXPECT_NEAR(ghost->transform()->position().y, 2, 1e-5f);
    // An unsimulated body is missing from queries too, not merely left out of the motion.
    EXPECT_EQ(Physics2D::OverlapPoint({0, 2}), nullptr);
    rb->SetSimulated(true);
    Steps(1);
    EXPECT_LT(ghost->transform()->position().y, 2);
}

TEST_F(Bodies, RemovingTheRigidbodyLeavesAStaticCollider) {
    GameObject* go = Box("Crate", {0, 2}, {1, 1}, RigidbodyType2D::Dynamic, false, 1);
    auto* rb = go->GetComponent<Rigidbody2D>();
    Steps(10);
    EXPECT_LT(go->transform()->position().y, 2);
    Destroy(rb);
    Steps(1);  // the body goes at the end of this frame
    // Read after the step in which the body goes, as the crate may still fall during it. From here
    // on the height must not change.
    float y = go->transform()->position().y;
    Steps(20);
    EXPECT_FLOAT_EQ(go->transform()->position().y, y);
    EXPECT_EQ(go->GetComponent<Collider2D>()->attachedRigidbody(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, y}), go->GetComponent<Collider2D>());
}

TEST_F(Bodies, ShapesFollowScaleRotationAndOffset) {
    GameObject* go = GameObject::Create("Beam");
    go->transform()->SetPosition({5, 0, 0});
    go->transform()->SetRotation(90);
    go->transform()->SetLocalScale({2, 1, 1});
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize({2, 0.5f});  // 4 x 0.5 after scaling, then stood upright
    // The offset is scaled and turned with the shape: 0.5 * 2 = 1 along local x, which points up
    // after 90 degrees. The centre is therefore (5, 1) and the box spans y from -1 to 3, so 2.9 is
    // inside.
    box->SetOffset({0.5f, 0});
    Bounds b = box->bounds();
    EXPECT_NEAR(b.center.x, 5, 0.02f);
    EXPECT_NEAR(b.center.y, 1, 0.02f);
    EXPECT_NEAR(b.size.x, 0.5f, 0.05f);
    EXPECT_NEAR(b.size.y, 4, 0.05f);
    EXPECT_TRUE(box->OverlapPoint({5, 2.9f}));
    EXPECT_FALSE(box->OverlapPoint({6, 0}));

    auto* circle = GameObject::Create("Ball")->AddComponent<CircleCollider2D>();
    circle->transform()->SetLocalScale({3, 1, 1});
    circle->SetRadius(0.5f);
    // A circle cannot be stretched, so the larger scale applies to the radius: 0.5 * 3 = 1.5,
    // which takes in 1.4.
    EXPECT_TRUE(circle->OverlapPoint({1.4f, 0}));
    EXPECT_NEAR(circle->bounds().size.x, 3, 0.01f);
}

TEST_F(Bodies, DegenerateShapesAreLeftOutInsteadOfStoppingTheGame) {
    // Box2D's asserts are live: none of these may reach it.
    auto add = [](const char* name) { return GameObject::Create(name); };
    // The shapes in turn have no width, no radius, two equal points, points closer together than a
    // usable edge, three points on one line, and sides that cross.
    add("Flat")->AddComponent<BoxCollider2D>()->SetSize({0, 1});
    add("Dot")->AddComponent<CircleCollider2D>()->SetRadius(0);
    add("Ray")->AddComponent<EdgeCollider2D>()->SetPoints({{1, 1}, {1, 1}});
    add("Kinked")->AddComponent<EdgeCollider2D>()->SetPoints({{0, 0}, {0.001f, 0}, {1, 0}, {1, 0.004f}});
    add("Line")->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 0}, {2, 0}});
    add("Twisted")->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 1}, {1, 0}, {0, 1}});
    GameObject* far = add("Far");
    far->AddComponent<BoxCollider2D>();
    // Capturing starts after the degenerate shapes were made, so the errors expected below include
    // the ones raised by the NaN position and velocity.
    testutil::LogCapture log;
    far->transform()->SetPosition({NAN, 0, 0});
    GameObject* body = Box("Body", {0, 5}, {1, 1}, RigidbodyType2D::Dynamic);
    body->GetComponent<Rigidbody2D>()->SetVelocity({NAN, 1});
    Steps(3);
    EXPECT_TRUE(std::isfinite(body->transform()->position().x));
    EXPECT_FALSE(log.errors.empty());
    // This point is a corner of Twisted and both ends of Ray, so a hit would show that one of them
    // had been given a shape after all.
    EXPECT_EQ(Physics2D::OverlapPoint({1, 1}), nullptr);
}

TEST_F(Bodies, PolygonsMayBeConcave) {
    // An L: the notch at the top right is empty.
    auto* poly = GameObject::Create("L")->AddComponent<PolygonCollider2D>();
    poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    EXPECT_TRUE(poly->OverlapPoint({0.5f, 1.5f}));
    EXPECT_TRUE(poly->OverlapPoint({1.5f, 0.5f}));
    EXPECT_FALSE(poly->OverlapPoint({1.5f, 1.5f}));
    auto pieces = PolygonCollider2D::Decompose(poly->points());
    // Two convex pieces are enough for an L. The limit of 8 below is the number of vertices Box2D
    // allows in one polygon.
    EXPECT_EQ(pieces.size(), 2u);
    for (auto& p : pieces) EXPECT_LE(p.size(), 8u);
}

TEST_F(Bodies, AnEdgeIsSolidFromBothSides) {
    auto* edge = GameObject::Create("Wire")->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-5, 0}, {0, 0}, {5, 0}});
    GameObject* above = Box("Above", {0, 2}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic, false, 1);
    // Negative gravity scale makes this box rise against the wire from underneath, while the other
    // falls on it from above. Each stops half its 0.5 height away, at 0.25 and -0.25.
    GameObject* below = Box("Below", {0, -2}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic, false, -1);
    Steps(100);
    EXPECT_NEAR(above->transform()->position().y, 0.25f, 0.03f);
    EXPECT_NEAR(below->transform()->position().y, -0.25f, 0.03f);
}

TEST_F(Bodies, TemplatesAndCopiesCarryTheAuthoredFields) {
    GameObject* go = GameObject::Create("Knife");
    go->layer = Layers::NameToLayer("Knife");
    auto* rb = go->AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    auto* box = go->AddComponent<BoxCollider2D>();
    box->SetSize({0.2f, 0.6f});
    box->SetIsTrigger(true);
    // The source stays at the origin and the copy goes to x = 3, so the query at the end can meet
    // just the copy's collider.
    GameObject* copy = Instantiate(go, Vector3(3, 0, 0));
    auto* crb = copy->GetComponent<Rigidbody2D>();
    auto* cbox = copy->GetComponent<BoxCollider2D>();
    ASSERT_TRUE(crb && cbox);
    EXPECT_EQ(crb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_EQ(crb->gravityScale(), 0);
    EXPECT_TRUE(cbox->isTrigger());
    EXPECT_EQ(cbox->size(), Vector2(0.2f, 0.6f));
    EXPECT_EQ(copy->layer, go->layer);
    // The copy reaches 0.3 above its centre, so 0.25 is inside. The hit also shows that its shape
    // was built at the new place and that a trigger is found by queries.
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0.25f}), cbox);
}

}  // namespace
