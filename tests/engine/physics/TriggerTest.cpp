/*
 * Checks when trigger events are delivered, to whom and in which order. Boxes are mostly brought
 * together or apart by setting transforms, then the world is stepped and the ContactLog of each
 * side is compared with the expected sequence. A contact gives one enter, a stay for each later
 * step in which it lasts, and one exit, also when it ends because a collider is disabled or an
 * object is deactivated or destroyed. The later tests change the world from inside the callbacks,
 * where enters and exits must still balance.
 */
#include "engine/physics/PhysicsKit.h"

#include <map>

#include "engine/World.h"

using namespace engine;
using testutil::ContactLog;

namespace {

class Triggers : public testutil::PhysicsTest {};

// One row of the table of body kinds. The label goes into the failure trace, which tells the
// rounds of the loop apart.
struct KindPair {
    const char* label;
    std::optional<RigidbodyType2D> trigger;  // empty: a collider with no rigidbody (static)
    std::optional<RigidbodyType2D> other;
    bool otherIsTrigger;
};

constexpr auto S = std::nullopt;
constexpr auto K = RigidbodyType2D::Kinematic;
constexpr auto D = RigidbodyType2D::Dynamic;
// Kept apart from S: here the object does have a Rigidbody2D, whose type is static, so the engine
// has a body of its own to deal with.
constexpr auto SB = RigidbodyType2D::Static;  // a static Rigidbody2D

TEST_F(Triggers, EnterStayExitForEveryPairOfBodyKinds) {
    // Box2D itself reports none of the pairs without a dynamic body; the engine must report them all.
    const KindPair cases[] = {
        {"static/static", S, S, false},          {"static/static both triggers", S, S, true},
        {"static/kinematic", S, K, false},       {"kinematic/static", K, S, false},
        {"kinematic/kinematic", K, K, false},    {"kinematic/kinematic both triggers", K, K, true},
        {"static body/static", SB, S, false},    {"static/dynamic", S, D, false},
        {"dynamic/static", D, S, false},         {"kinematic/dynamic", K, D, false},
        {"dynamic/dynamic both triggers", D, D, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The rounds share one test and so one world, which has to be emptied each time. Objects
        // of the last round are gone afterwards, so no pointer may be carried over.
        Engine::Get().Reset();
        ASSERT_EQ(PhysicsWorld::Get().BodyCount(), 0u) << "a reset leaves no body behind";
        // The zone reaches x = 1 and the visitor starts at 9.5, so the first two steps must leave
        // the logs empty.
        GameObject* t = Box("Zone", {0, 0}, {2, 2}, c.trigger, true);
        GameObject* o = Box("Visitor", {10, 0}, {1, 1}, c.other, c.otherIsTrigger);
        Steps(2);
        EXPECT_TRUE(LogOf(t)->events.empty());

        // Moving either object by its transform brings them together.
        o->transform()->SetPosition({0.5f, 0, 0});
        Steps(1);
        // Comparing the whole list also shows that the step which delivers the enter does not add
        // a stay.
        EXPECT_EQ(LogOf(t)->events, std::vector<std::string>{"TriggerEnter:Visitor"});
        EXPECT_EQ(LogOf(o)->events, std::vector<std::string>{"TriggerEnter:Zone"});

        // Three further steps give three stays and no second enter.
        Steps(3);
        EXPECT_EQ(LogOf(t)->Count("TriggerStay"), 3);
        EXPECT_EQ(LogOf(o)->Count("TriggerStay"), 3);
        EXPECT_EQ(LogOf(t)->Count("TriggerEnter"), 1);

        // This time the zone moves and the visitor stays put, so the pair is ended from the other
        // side than it was begun.
        t->transform()->SetPosition({-10, 0, 0});
        Steps(1);
        EXPECT_EQ(LogOf(t)->events.back(), "TriggerExit:Visitor");
        EXPECT_EQ(LogOf(o)->events.back(), "TriggerExit:Zone");
        Steps(2);
        EXPECT_EQ(LogOf(t)->Count("TriggerExit"), 1);
        // Still three: the step that delivers the exit adds no stay, nor do the steps after it.
        EXPECT_EQ(LogOf(t)->Count("TriggerStay"), 3);
    }
}

TEST_F(Triggers, SolidPairsWithoutTriggersReportNoTriggerEvents) {
    GameObject* a = Box("A", {0, 0}, {2, 2}, std::nullopt);
    GameObject* b = Box("B", {0.5f, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    Steps(3);
    EXPECT_EQ(LogOf(a)->Count("TriggerEnter"), 0);
    EXPECT_EQ(LogOf(b)->Count("TriggerEnter"), 0);
}

TEST_F(Triggers, DisablingTheColliderEndsItsContactsAtOnceAndEnablingStartsThemAgain) {
    GameObject* zone = Box("Zone", {0, 0}, {2, 2}, std::nullopt, true);
    // Box gives no gravity unless asked, so the dynamic knight stays in the zone for the whole
    // test.
    GameObject* knight = Box("Knight", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    Steps(2);
    ASSERT_EQ(LogOf(knight)->Count("TriggerEnter"), 1);

    zone->GetComponent<BoxCollider2D>()->SetEnabled(false);
    // Before any further step: the exit is delivered to both sides now.
    EXPECT_EQ(LogOf(knight)->events.back(), "TriggerExit:Zone");
    EXPECT_EQ(LogOf(zone)->events.back(), "TriggerExit:Knight");
    // The exit was already delivered by SetEnabled, so the next steps must not find the ended
    // contact and report it again.
    Steps(2);
    EXPECT_EQ(LogOf(knight)->Count("TriggerExit"), 1);

    zone->GetComponent<BoxCollider2D>()->SetEnabled(true);
    Steps(1);
    EXPECT_EQ(LogOf(knight)->Count("TriggerEnter"), 2);
}

TEST_F(Triggers, DeactivatingAnObjectEndsItsContactsAndItHearsNothing) {
    GameObject* zone = Box("Zone", {0, 0}, {2, 2}, std::nullopt, true);
    GameObject* knight = Box("Knight", {0, 0}, {1, 1}, RigidbodyType2D::Dynamic);
    Steps(2);
    // Drops the enter and stay, so that the exit can be compared as the complete list.
    LogOf(zone)->Clear();
    knight->SetActive(false);
    EXPECT_EQ(LogOf(zone)->events, std::vector<std::string>{"TriggerExit:Knight"});
    EXPECT_EQ(LogOf(knight)->Count("TriggerExit"), 0) << "an inactive object gets no callbacks";
    Steps(2);
    EXPECT_EQ(LogOf(zone)->events.size(), 1u);
}

TEST_F(Triggers, DestroyingAnObjectEndsItsContactsAtTheEndOfTheFrame) {
    GameObject* zone = Box("Zone", {0, 0}, {2, 2}, std::nullopt, true);
    GameObject* knife = Box("Knife", {0, 0}, {0.2f, 0.2f}, RigidbodyType2D::Dynamic, true);
    Steps(2);
    // The raw pointer must not be used once the object is gone. The Ref turns false at that point
    // and can still be asked.
    Ref<GameObject> knifeRef(knife);
    LogOf(zone)->Clear();
    Destroy(knife);
    EXPECT_TRUE(LogOf(zone)->events.empty()) << "destruction is deferred";
    Steps(1);
    EXPECT_FALSE(knifeRef);
    // Stops here on an empty log, since back() on an empty vector is undefined.
    ASSERT_FALSE(LogOf(zone)->events.empty());
    // Only the last event is checked, because the contact may still report a stay in the frame
    // that removes the knife.
    EXPECT_EQ(LogOf(zone)->events.back(), "TriggerExit:Knife");
    EXPECT_EQ(LogOf(zone)->Count("TriggerExit"), 1);
    Steps(2);
    EXPECT_EQ(LogOf(zone)->Count("TriggerExit"), 1);
}

TEST_F(Triggers, AHandlerThatDisablesTheOtherColliderGetsABalancedExit) {
    GameObject* zone = Box("Zone", {0, 0}, {2, 2}, std::nullopt, true);
    GameObject* orb = Box("Orb", {0, 0}, {0.5f, 0.5f}, RigidbodyType2D::Kinematic, true);
    Collider2D* orbCollider = orb->GetComponent<Collider2D>();
    // The first side to hear of the contact switches the other collider off inside the callback.
    LogOf(zone)->onTriggerEnter = [orbCollider](Collider2D*) { orbCollider->SetEnabled(false); };
    Steps(2);
    // The log entry is made before the hook runs, and SetEnabled delivers the exit at once, so the
    // exit follows its enter although both belong to the same step.
    EXPECT_EQ(LogOf(zone)->events, (std::vector<std::string>{"TriggerEnter:Orb", "TriggerExit:Orb"}));
    EXPECT_TRUE(LogOf(orb)->events.empty()) << "the orb never heard the enter, so it hears no exit";
}

TEST_F(Triggers, TheRigidbodysObjectHearsOfItsChildColliders) {
    GameObject* knight = GameObject::Create("Knight");
    auto* rb = knight->AddComponent<Rigidbody2D>();
    // Without gravity the knight stays where it is, and its feet remain over the coin.
    rb->SetGravityScale(0);
    knight->AddComponent<ContactLog>();
    GameObject* feet = GameObject::Create("Feet", knight->transform());
    feet->transform()->SetLocalPosition({0, -0.5f, 0});
    auto* box = feet->AddComponent<BoxCollider2D>();
    box->SetSize({0.5f, 0.2f});
    box->SetIsTrigger(true);
    feet->AddComponent<ContactLog>();
    // The feet's box is centred at (0, -0.5) through its parent, so it overlaps the coin at the
    // same place.
    GameObject* coin = Box("Coin", {0, -0.5f}, {0.3f, 0.3f}, std::nullopt, true);

    Steps(1);
    EXPECT_EQ(box->attachedRigidbody(), rb);
    EXPECT_EQ(LogOf(feet)->Count("TriggerEnter:Coin"), 1);
    EXPECT_EQ(LogOf(knight)->Count("TriggerEnter:Coin"), 1);
    // The coin is told of the collider's own object, Feet, and not of the object that carries the
    // rigidbody, while both of those hear of the coin.
    EXPECT_EQ(LogOf(coin)->Count("TriggerEnter:Feet"), 1);
}

TEST_F(Triggers, TriggersMeetTileMapsInsideWallsAndAtTheirFaces) {
    // The map fills y = 0 to 3. The box in the middle touches no outline edge, so it is found only
    // if the inside counts as solid; the one on top spans 2.95 to 3.15 and the last starts at 3.9.
    GameObject* ground = Tiles("Ground", {0, 0}, {"##########", "##########", "##########"});
    GameObject* deep = Box("Deep", {5, 1.5f}, {0.2f, 0.2f}, std::nullopt, true);      // inside, far from any edge
    GameObject* face = Box("Face", {5, 3.05f}, {0.2f, 0.2f}, std::nullopt, true);     // straddling the top
    GameObject* air = Box("Air", {5, 4}, {0.2f, 0.2f}, std::nullopt, true);
    Steps(1);
    EXPECT_EQ(LogOf(deep)->Count("TriggerEnter:Ground"), 1);
    EXPECT_EQ(LogOf(face)->Count("TriggerEnter:Ground"), 1);
    EXPECT_EQ(LogOf(air)->Count("TriggerEnter"), 0);
    // One enter for each of the two boxes that touch the map; the wall hears of its visitors too.
    EXPECT_EQ(LogOf(ground)->Count("TriggerEnter"), 2);
}

TEST_F(Triggers, EventsOfOneStepComeExitsFirst) {
    // A plate freed by one body in the same step as another arrives sees the exit first.
    GameObject* plate = Box("Plate", {0, 0}, {1, 1}, std::nullopt, true);
    GameObject* a = Box("A", {0, 0}, {0.5f, 0.5f}, RigidbodyType2D::Kinematic);
    GameObject* b = Box("B", {10, 0}, {0.5f, 0.5f}, RigidbodyType2D::Kinematic);
    Steps(2);
    LogOf(plate)->Clear();
    // A goes to y = 5 and not to B's old place at y = 0, so the two movers stay clear of each
    // other.
    a->transform()->SetPosition({10, 5, 0});
    b->transform()->SetPosition({0, 0, 0});
    Steps(1);
    // The order lets a handler that tracks a single occupant free the plate before it is taken
    // again.
    EXPECT_EQ(LogOf(plate)->events, (std::vector<std::string>{"TriggerExit:A", "TriggerEnter:B"}));
}

TEST_F(Triggers, HandlersMayDestroySpawnDisableAndQueryInsideCallbacks) {
    std::vector<GameObject*> targets;
    // The targets stand at y = 0, 3, 6 and 9 and are 2 high, so a gap of 1 keeps the lanes apart.
    for (int i = 0; i < 4; ++i) targets.push_back(Box("Target" + std::to_string(i), {4, i * 3.0f}, {2, 2}, std::nullopt, true));
    int spawned = 0;
    // Destroy is deferred to the end of the frame, so the knife still exists while this callback
    // and the rest of the step run.
    LogOf(targets[0])->onTriggerEnter = [](Collider2D* o) { Destroy(o->gameObject()); };
    LogOf(targets[1])->onTriggerEnter = [](Collider2D* o) { o->SetEnabled(false); };
    LogOf(targets[2])->onTriggerEnter = [&spawned](Collider2D* o) {
        // A spawned box lies inside the target and enters it in turn, which calls this handler
        // again. Without the limit the chain would not end.
        if (spawned >= 5) return;
        Vector3 p = o->transform()->position();
        Box("Spawn" + std::to_string(spawned++), {p.x, p.y}, {0.5f, 0.5f}, std::nullopt, true);
    };
    // The result is dropped; the point is to run a query while contacts are being delivered.
    LogOf(targets[3])->onTriggerEnter = [](Collider2D*) { (void)Physics2D::OverlapCircleAll({4, 9}, 3); };
    std::vector<Ref<GameObject>> knives;
    for (int i = 0; i < 12; ++i) {
        // Three knives down each target's lane, one after the other.
        GameObject* k = Box("Knife" + std::to_string(i), {-3.0f - i * 0.7f, (i % 4) * 3.0f}, {0.3f, 0.3f},
                            RigidbodyType2D::Dynamic, true);
        // Gravity is off, so each knife flies level along its lane. Knives 0, 4 and 8 share the
        // first lane and start at x = -3, -5.8 and -8.6, so they arrive one after another.
        k->GetComponent<Rigidbody2D>()->SetVelocity({8, 0});
        knives.emplace_back(k);
    }
    Steps(150);
    int destroyed = 0;
    // A Ref whose object is gone converts to false, so each destroyed knife adds 1.
    for (auto& k : knives) destroyed += !k;
    EXPECT_GT(destroyed, 0);
    EXPECT_EQ(spawned, 5) << "spawns inside the target enter it too";

    // Every survivor heard as many exits as enters from each partner.
    std::vector<GameObject*> all;
    // Gathered into a list first, so that the moves below do not happen during the world's own
    // iteration.
    World::Get().ForEachObject([&](GameObject* g) { all.push_back(g); });
    std::vector<ContactLog*> logs;
    for (GameObject* g : all)
        if (auto* log = LogOf(g)) logs.push_back(log);
    // Spreads the objects 10 apart, far more than their widths of at most 2. The next step then
    // has to end each contact still open, without starting new ones.
    float x = 1000;
    for (GameObject* g : all) {
        g->transform()->SetPosition({x, 0, 0});
        x += 10;
    }
    Steps(1);
    for (ContactLog* log : logs) {
        std::map<std::string, int> balance;
        for (auto& e : log->events) {
            // The offsets 13 and 12 are the lengths of the two prefixes, which leaves the
            // partner's name as key. Stay events are passed over. A count above 0 would mean a
            // lost exit, one below 0 an exit without its enter.
            if (e.rfind("TriggerEnter:", 0) == 0) ++balance[e.substr(13)];
            if (e.rfind("TriggerExit:", 0) == 0) --balance[e.substr(12)];
        }
        for (auto& [who, n] : balance) EXPECT_EQ(n, 0) << log->name() << " and " << who;
    }
}

}  // namespace
