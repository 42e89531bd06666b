/*
 * Checks that the layer collision matrix, and the narrower per-pair ignore list, decide which
 * colliders meet. Each world test builds boxes, assigns their layers, steps the world and then
 * reads the ContactLog on each object together with its position. The rules live in static state
 * of Physics2D and Layers, which the fixture resets around each test, so a test may change the
 * matrix or load another settings file. Changes made while objects already touch have to show up
 * as exit events after the next steps.
 */
#include <cstdio>
#include <fstream>

#include "engine/Layers.h"
#include "engine/physics/PhysicsKit.h"

using namespace engine;

namespace {

class LayerMatrix : public testutil::PhysicsTest {
protected:
    // Box has no layer parameter, so the layer is set on the finished object, after its collider
    // exists. Returning the same pointer lets the call wrap Box in one expression.
    static GameObject* On(GameObject* go, const char* layer) {
        go->layer = Layers::NameToLayer(layer);
        return go;
    }
};

TEST_F(LayerMatrix, NamesAndTheMatrixComeFromPhysicsJson) {
    EXPECT_EQ(Layers::NameToLayer("Default"), 0);
    EXPECT_EQ(Layers::NameToLayer("Ground"), 3);
    for (const char* name : {"Character", "Enemy", "Knife", "Trap", "Item", "Trigger", "Boss", "Platform",
                             "OrbElement", "Destructible"})
        EXPECT_GE(Layers::NameToLayer(name), 0) << name;
    auto L = [](const char* n) { return Layers::NameToLayer(n); };
    // The pair is asked in both orders, because a rule given for one order has to hold for the
    // other as well.
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(L("Debris"), L("Character")));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(L("Character"), L("Debris"))) << "symmetric";
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(L("Trap"), L("Ground")));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(L("Character"), L("Ground")));
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(L("Trap"), L("Character")));
    EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
}

TEST_F(LayerMatrix, IgnoredLayersNeitherCollideNorTrigger) {
    // The floor's top is at y = 0. It is put in Character because the matrix makes Debris ignore
    // that layer, so a body resting here would mean the matrix was not applied.
    On(Box("Floor", {0, -0.5f}, {10, 1}, std::nullopt), "Character");
    GameObject* debris = On(Box("Debris", {0, 1}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic, false, 1), "Debris");
    GameObject* spikes = On(Box("Spikes", {3, 3}, {1, 1}, std::nullopt, true), "Trap");
    // Wall, spikes and knight share the centre (3, 3). Trap ignores Ground but not Character, so
    // of the two overlapping partners the spikes may report the knight alone.
    On(Box("Wall", {3, 3}, {1, 4}, std::nullopt), "Ground");
    GameObject* knight = On(Box("Knight", {3, 3}, {0.5f, 0.5f}, RigidbodyType2D::Kinematic), "Character");
    Steps(40);
    EXPECT_LT(debris->transform()->position().y, -1) << "fell through the floor";
    EXPECT_EQ(LogOf(debris)->events.size(), 0u);
    EXPECT_EQ(LogOf(spikes)->events.front(), "TriggerEnter:Knight") << "the wall it sits in is not reported";
    EXPECT_EQ(LogOf(spikes)->Count("TriggerEnter"), 1);
    EXPECT_EQ(LogOf(knight)->Count("TriggerEnter:Spikes"), 1);
}

TEST_F(LayerMatrix, ChangingTheMatrixOrALayerAtRunTimeEndsAndStartsContacts) {
    GameObject* floor = On(Box("Floor", {0, -0.5f}, {10, 1}, std::nullopt), "Ground");
    GameObject* crate = On(Box("Crate", {0, 0.5f}, {1, 1}, RigidbodyType2D::Dynamic, false, 1), "Crate");
    GameObject* zone = On(Box("Zone", {0, 0.5f}, {3, 3}, std::nullopt, true), "Trigger");
    Steps(30);
    ASSERT_EQ(LogOf(crate)->Count("CollisionEnter:Floor"), 1);
    ASSERT_EQ(LogOf(zone)->Count("TriggerEnter:Crate"), 1);
    EXPECT_TRUE(crate->GetComponent<Collider2D>()->IsTouching(floor->GetComponent<Collider2D>()));

    // The crate lies inside the zone and stays there, so the exit seen one step later can come
    // from the matrix change alone.
    Physics2D::IgnoreLayerCollision(Layers::NameToLayer("Crate"), Layers::NameToLayer("Trigger"));
    Steps(1);
    EXPECT_EQ(LogOf(zone)->events.back(), "TriggerExit:Crate");

    crate->layer = Layers::NameToLayer("Debris");  // Debris meets Ground but not Trigger
    Steps(20);
    EXPECT_EQ(LogOf(crate)->Count("CollisionExit"), 0) << "still on the floor";
    // With Debris and Ground now ignoring each other, the contact that survived the layer change
    // must end and the crate must sink below y = 0.
    Physics2D::IgnoreLayerCollision(Layers::NameToLayer("Debris"), Layers::NameToLayer("Ground"));
    Steps(20);
    EXPECT_EQ(LogOf(crate)->Count("CollisionExit:Floor"), 1);
    EXPECT_LT(crate->transform()->position().y, 0);
    EXPECT_FALSE(crate->GetComponent<Collider2D>()->IsTouching(floor->GetComponent<Collider2D>()));
}

TEST_F(LayerMatrix, IgnoreCollisionSeparatesJustOnePair) {
    // All four objects keep the same layer, so whatever separates them later comes from the pair
    // list and not from the matrix. B is the control: its centre has to stay at 0.5, half its
    // height above the floor.
    GameObject* floor = Box("Floor", {0, -0.5f}, {10, 1}, std::nullopt);
    GameObject* a = Box("A", {-2, 0.5f}, {1, 1}, RigidbodyType2D::Dynamic, false, 1);
    GameObject* b = Box("B", {2, 0.5f}, {1, 1}, RigidbodyType2D::Dynamic, false, 1);
    GameObject* zone = Box("Zone", {-2, 0.5f}, {2, 2}, std::nullopt, true);
    Steps(10);
    Collider2D* fc = floor->GetComponent<Collider2D>();
    Collider2D* ac = a->GetComponent<Collider2D>();
    Physics2D::IgnoreCollision(ac, fc);
    Physics2D::IgnoreCollision(ac, zone->GetComponent<Collider2D>());
    // The pair was set as (ac, fc) and is read as (fc, ac), which shows that the order of the
    // arguments does not matter.
    EXPECT_TRUE(Physics2D::GetIgnoreCollision(fc, ac));
    Steps(30);
    EXPECT_LT(a->transform()->position().y, -1);
    EXPECT_NEAR(b->transform()->position().y, 0.5f, 0.03f);
    EXPECT_EQ(LogOf(zone)->Count("TriggerExit:A"), 1);

    Physics2D::IgnoreCollision(ac, fc, false);
    EXPECT_FALSE(Physics2D::GetIgnoreCollision(ac, fc));
}

TEST_F(LayerMatrix, ABrokenSettingsFileIsReportedAndEverythingMeets) {
    std::string path = ::testing::TempDir() + "/physics-broken.json";
    {
        // The inner block closes the stream, so the text is on disk before LoadSettings opens the
        // file.
        std::ofstream out(path);
        out << R"({"gravity": "down", "layers": ["Default", "Ground"], "ignore": {"Ground": ["Nowhere"]}})";
    }
    testutil::LogCapture log;
    EXPECT_FALSE(Physics2D::LoadSettings(path));
    EXPECT_TRUE(log.Contains("'gravity' must be [x, y]"));
    EXPECT_TRUE(log.Contains("unknown layer \"Nowhere\""));
    // The load fails as a whole, yet its usable parts take effect: gravity keeps its default,
    // while Ground becomes layer 1, its index in the file's list.
    EXPECT_EQ(Physics2D::gravity(), Vector2(0, -9.81f));
    EXPECT_EQ(Layers::NameToLayer("Ground"), 1);
    // All 32 bits are set: the ignore entry with the unknown name leaves no pair switched off.
    EXPECT_EQ(Physics2D::GetLayerCollisionMask(1), 0xffffffffu);

    EXPECT_FALSE(Physics2D::LoadSettings(path + ".missing"));
    EXPECT_TRUE(log.Contains("cannot read"));
    std::remove(path.c_str());
}

}  // namespace
