/*
 * Pushes, smashes and drops crates made from the real template and checks what becomes of them and
 * of the objects they leave behind. Most crates hang at height 100, where no floor can interfere,
 * and only the killer test lets one fall into something. Pushes go through a static call that
 * looks for crates at a point, while smashing goes through the crate itself. Destruction is
 * completed in a frame, so the tests look at a smashed crate before running one and at its Ref
 * afterwards.
 */
#include <set>

#include "EngineFixture.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/world/WoodenCrate.h"

using namespace engine;
using namespace game;

namespace {

class Crates : public testutil::EngineTest {
protected:
    WoodenCrate* MakeCrate(Vector3 at) {
        // A failed spawn gives null instead of a crash, so each caller asserts the crate before
        // using it.
        GameObject* go = Spawn("world/Crate", at);
        return go ? go->GetComponent<WoodenCrate>() : nullptr;
    }
    static int CountNamed(const std::string& name) {
        int n = 0;
        // Objects already asked to be destroyed stay in the world until the frame removes them, so
        // they are left out of the count.
        World::Get().ForEachObject([&](GameObject* g) { n += g->name == name && !g->IsDestroyRequested(); });
        return n;
    }
};

TEST_F(Crates, APushMovesOnlyCratesWithinAQuarterUnit) {
    // Far above any floor, and the push is a displacement, so gravity does not matter within one frame.
    WoodenCrate* near = MakeCrate({0, 100, 0});
    WoodenCrate* far = MakeCrate({10, 100, 0});
    ASSERT_TRUE(near && far);
    // No frame has run since the crates were placed, so physics has to be told their positions
    // before the push looks for them.
    Physics2D::SyncTransforms();
    EXPECT_TRUE(WoodenCrate::PushAllCratesAt({0.25f, 100, 0}, {0.1f, 0}));
    EXPECT_NEAR(near->transform()->position().x, 0.1f, 1e-4);
    EXPECT_FALSE(WoodenCrate::PushAllCratesAt({10.26f, 100, 0}, {0.1f, 0})) << "0.26 away stays";
    EXPECT_FLOAT_EQ(far->transform()->position().x, 10);
    near->isShutdown = true;
    // The first push moved the crate to 0.1, so this point lies right on it. Distance cannot be
    // the reason for the refusal, only the flag.
    EXPECT_FALSE(WoodenCrate::PushAllCratesAt({0.1f, 100, 0}, {0.1f, 0})) << "a shut-down crate does not move";
}

TEST_F(Crates, PushingEveryFrameMakesDustAtMostEveryThirtyFiveHundredths) {
    WoodenCrate* crate = MakeCrate({0, 100, 0});
    ASSERT_TRUE(crate);
    // Each puff lives briefly: tell them apart by their life tokens.
    std::set<const Life*> puffs;
    // With 0.35 seconds between puffs, one second has room for three, at about 0, 0.35 and 0.7.
    // The push follows the crate's current position, since it moves and falls during the loop.
    for (int i = 0; i < 60; ++i) {  // one second of pushing
        WoodenCrate::PushAllCratesAt(crate->transform()->position(), {0.01f, 0});
        World::Get().ForEachObject([&](GameObject* g) {
            if (g->name == "Dust") puffs.insert(g->life().get());
        });
        Frames(1);
    }
    int made = static_cast<int>(puffs.size());
    EXPECT_GE(made, 2);
    EXPECT_LE(made, 3);
}

TEST_F(Crates, SmashingSpawnsDebrisOnceAndUnbreakableCratesSurvive) {
    WoodenCrate* crate = MakeCrate({0, 100, 0});
    ASSERT_TRUE(crate);
    crate->innerObject = "fx/Twinkle";
    Ref<GameObject> ref(crate->gameObject());
    crate->OnToggle(false);
    EXPECT_FALSE(crate->isShutdown) << "off does nothing";
    crate->OnToggle(true);
    // The toggle has already smashed it, and this second call in the same frame must add no
    // debris. The pointer still works because the crate is not removed before the next frame.
    crate->DestroyCrate();
    EXPECT_EQ(CountNamed("Smoke"), 1) << "debris once";
    EXPECT_EQ(CountNamed("Twinkle"), 1) << "and what it held";
    EXPECT_FLOAT_EQ(crate->transform()->position().y, -999) << "parked out of play";
    Frames(1);
    EXPECT_FALSE(ref);

    WoodenCrate* sturdy = MakeCrate({5, 100, 0});
    sturdy->canBeDestroyed = false;
    sturdy->DestroyCrate();
    Frames(1);
    EXPECT_FALSE(sturdy->isShutdown);
}

TEST_F(Crates, ACrateKillerSmashesCratesThatEnterIt) {
    GameObject* killer = GameObject::Create("Killer");
    killer->transform()->SetPosition({0, 0, 0});
    auto* box = killer->AddComponent<BoxCollider2D>();
    box->SetIsTrigger(true);
    // The trigger reaches from -0.5 to 0.5 in height and the crate starts at 2, so it begins
    // outside and has to fall in. Two seconds of frames are the limit.
    box->SetSize({4, 1});
    killer->AddComponent<CrateKiller>();
    WoodenCrate* crate = MakeCrate({0, 2, 0});
    ASSERT_TRUE(crate);
    Ref<GameObject> ref(crate->gameObject());
    for (int i = 0; i < 120 && ref; ++i) Frames(1);  // it falls into the killer
    EXPECT_FALSE(ref);
}

}  // namespace
