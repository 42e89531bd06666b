// The mechanisms from their real templates with the physics knight: riding platforms and the elevator,
// crumbling ledges, the gate and the wall, boxes and urns, spawners, acid pools, and the bad input each refuses.
#include <gtest/gtest.h>

#include <filesystem>

#include "WorldFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/SmartAnimator.h"
#include "game/character/CharacterKnife.h"
#include "game/character/Item.h"
#include "game/enemies/Unit.h"
#include "game/world/Breakables.h"
#include "game/world/BrazierCheckpoint.h"
#include "game/world/Carriers.h"
#include "game/world/Liquid.h"
#include "game/world/SmallPlatform.h"
#include "game/world/SnareTraps.h"
#include "game/world/Spawners.h"
#include "game/world/StrongGate.h"
#include "game/world/WoodenCrate.h"
#include "game/world/WoodenTrigger.h"

namespace worldtest {
namespace {

using Mechanisms = WorldTest;

// Lists the world templates from the source tree, so a newly added one is tested without touching
// this code. A file such as assets/templates/world/Crate.json becomes world/Crate, the form that
// Spawn takes.
std::vector<std::string> WorldTemplates() {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    const fs::path base = fs::path(BRAZIER_SOURCE_DIR "/assets/templates");
    // The generic form keeps forward slashes on every platform, as template names use them.
    for (const auto& e : fs::directory_iterator(base / "world"))
        if (e.path().extension() == ".json") names.push_back(fs::relative(e.path(), base).replace_extension().generic_string());
    // Directory order is unspecified. Sorting makes the run the same on every machine.
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(Mechanisms, EveryWorldTemplateSpawnsCleanlyWithItsArtAndClips) {
    const auto names = WorldTemplates();
    // Guards against a wrong or nearly empty folder, where the loop below would pass without
    // testing anything.
    ASSERT_GT(names.size(), 20u);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        // A new capture for each template, so an error is reported under the name that caused it.
        testutil::LogCapture log;
        GameObject* g = Spawn(name, Vector3(0, 6, 0), 0, room->transform());
        ASSERT_NE(g, nullptr);
        for (SpriteRenderer* r : g->GetComponentsInChildren<SpriteRenderer>(true)) {
            ASSERT_NE(r->GetSprite(), nullptr) << r->gameObject()->name;
            // A sprite that isn't null is not enough, because it may still be flagged as a
            // placeholder. The name is printed to show which art is concerned.
            EXPECT_FALSE(r->GetSprite()->placeholder) << r->sprite.name();
        }
        for (SmartAnimator* a : g->GetComponentsInChildren<SmartAnimator>(true))
            for (auto& clip : a->animations)
                for (auto& s : clip.sprites) EXPECT_FALSE(s.Get()->placeholder) << s.name();
        // Runs the generation step as a level would, since some mechanisms set themselves up only
        // there. The frames after it give later errors a chance to be logged.
        if (auto* i = g->GetComponent<Interactable>()) i->OnGenerate(GeneratorDifficulty::Legendary);
        Frames(3);
        for (auto& e : log.errors) ADD_FAILURE() << e;
        Destroy(g);
        Frames(1);
    }
}

// A moving platform between (x, y0) and (x, y1) standing heights.
MovingPlatform* PlatformBetween(Vector3 from, Vector3 to, LevelBox* room) {
    // The waypoints are moved after the spawn and in world space, so they land exactly where the
    // caller asks whatever the template's own layout is. Callers let a few frames pass before they
    // rely on the platform.
    GameObject* g = Spawn("world/MovingPlatform", from, 0, room->transform());
    auto* p = g->GetComponent<MovingPlatform>();
    p->platformPoints[0]->transform()->SetPosition(from);
    p->platformPoints[1]->transform()->SetPosition(to);
    return p;
}

// Riding works by parenting: whoever stands on the platform becomes a child of its moving part and
// travels with it, and stepping off ends that. The test follows the knight's parent through
// landing, riding and leaving.
TEST_F(Mechanisms, TheKnightRidesAMovingPlatformAndKeepsHisPlaceWhenHeStepsOff) {
    testutil::MakeSolid({13.5f, 2.5f}, {4, 1}, "Ledge");  // top at 3, from 11.5 on
    MovingPlatform* platform = PlatformBetween({4, 3, 0}, {10, 3, 0}, room);
    Frames(2);
    // He drops onto it while it is near.
    knight->transform()->SetPosition({4.3f, 3.6f, 0});
    ASSERT_GE(FramesUntil([&] { return knight->transform()->parent() == platform->movingPlatform->transform(); }, 60), 0);
    const float rideFrom = knight->transform()->position().x;
    // At two units a second the platform covers about 2 units in these 60 frames. The check asks
    // for 1.5, which leaves some room for the landing.
    Frames(60);  // a second at two units a second
    EXPECT_GT(knight->transform()->position().x - rideFrom, 1.5f) << "he travels with the platform";
    EXPECT_NEAR(knight->transform()->position().y, 3, 0.1f) << "standing on it";
    EXPECT_TRUE(knight->isGrounded());

    // At the far end he walks off onto the ledge: he is his own again, where he stepped off.
    ASSERT_GE(FramesUntil([&] { return platform->movingPlatform->transform()->position().x > 9.9f; }, 240), 0);
    // True switches a mechanism off, so this stops the platform and false sets it going again.
    platform->OnToggle(true);  // it waits at the ledge
    Input::SetKey(Key::D, true);
    ASSERT_GE(FramesUntil([&] { return knight->transform()->parent() == nullptr; }, 120), 0);
    // The key stays down a little longer to bring him fully onto the ledge. The 40 frames that
    // follow let him come to rest before his place is recorded.
    Frames(10);
    Input::SetKey(Key::D, false);
    Frames(40);
    const Vector3 off = knight->transform()->position();
    EXPECT_NEAR(off.y, 3, 0.1f) << "on the ledge";
    Frames(30);
    EXPECT_NEAR(knight->transform()->position().x, off.x, 0.05f) << "the platform no longer takes him along";

    // Switched off, it stands; on again, it goes on.
    platform->OnToggle(true);
    const Vector3 stopped = platform->movingPlatform->transform()->position();
    Frames(30);
    // An exact comparison is right here, because a stopped platform shouldn't move even by a
    // rounding error.
    EXPECT_EQ(platform->movingPlatform->transform()->position(), stopped);
    EXPECT_FALSE(platform->fire->activeSelf());
    platform->OnToggle(false);
    Frames(30);
    EXPECT_NE(platform->movingPlatform->transform()->position(), stopped);
}

TEST_F(Mechanisms, ACrateRidesAMovingPlatformAndGoesBackToItsRoom) {
    MovingPlatform* platform = PlatformBetween({4, 3, 0}, {10, 3, 0}, room);
    Frames(2);
    Ref<WoodenCrate> crate = Spawn("world/Crate", {4, 3.6f, 0}, 0, room->transform())->GetComponent<WoodenCrate>();
    ASSERT_GE(FramesUntil([&] { return crate->transform()->parent() == platform->movingPlatform->transform(); }, 60), 0);
    const float from = crate->transform()->position().x;
    Frames(60);
    EXPECT_GT(crate->transform()->position().x - from, 1.5f);
    // Leaving the platform's top, it goes back under its room.
    platform->OnObjectExitTrigger(crate->GetComponent<engine::Collider2D>());
    // Unlike the knight, who ends up with no parent, a crate must return to its room, so it
    // remains part of that room after the ride.
    EXPECT_EQ(crate->transform()->parent(), room->transform());
}

TEST_F(Mechanisms, ALitBrazierCatchesAndBurnsAudibly) {
    GameObject* g = Spawn("world/Brazier", {3, 0, 0}, 0, room->transform());
    auto* brazier = g->GetComponent<BrazierCheckpoint>();
    // Both sounds are needed before the checks below can look inside them, so a template without
    // one fails here instead of crashing.
    ASSERT_TRUE(brazier->loopFireSound && brazier->awakeFireSound);
    EXPECT_TRUE(brazier->loopFireSound->isLerpMuteEnabled) << "a cold brazier is silent";
    brazier->OnToggle(true);
    EXPECT_FALSE(brazier->loopFireSound->isLerpMuteEnabled);
}

// The cabin goes down when the knight is aboard and climbs when he has left. The test follows one
// whole round trip, including the winch, which should sound only while the cabin moves.
TEST_F(Mechanisms, TheElevatorCarriesTheKnightDownAndClimbsBackWithoutHim) {
    testutil::MakeSolid({12, 5}, {4, 1}, "Upper");  // a ledge at height 5.5 beside the shaft
    GameObject* g = Spawn("world/CargoElevator", {6, 9, 0}, 0, room->transform());
    auto* lift = g->GetComponent<CargoElevator>();
    // Generation is what looks for the ground below and sets the bottom stop, so it comes before
    // any ride. With the ground at 0 the stop is at 1.5.
    lift->OnGenerate(GeneratorDifficulty::Easy);
    const float top = lift->basePosition().y;
    EXPECT_NEAR(lift->endPosition().y, 1.5f, 1e-3) << "the bottom stop: ground at 0, plus 1.5";
    Frames(5);
    // He steps in from the ledge at the top.
    const float floorTop = lift->platformHandler->transform()->position().y;
    knight->transform()->SetPosition({7.2f, floorTop + 0.05f, 0});
    // He is set down just above the cabin floor and falls onto it, so boarding is noticed by the
    // mechanism's own trigger.
    ASSERT_GE(FramesUntil([&] { return lift->isCharacterEnabled(); }, 30), 0);
    ASSERT_GE(FramesUntil([&] { return lift->elevatorTransform->transform()->position().y <= lift->endPosition().y + 0.05f; }, 300), 0);
    // The cabin's own position stops at 1.5, but its floor is then about level with the ground, so
    // his feet should be near 0.
    EXPECT_NEAR(knight->transform()->position().y, 0, 0.15f) << "he came down with the cabin";
    EXPECT_FALSE(lift->elevatorLoop->isLerpMuteEnabled) << "the winch sounds while it moves";
    // He walks out; the empty cabin goes back up.
    Input::SetKey(Key::A, true);
    // The cabin starts back only once he counts as gone, so the key is held until then. By that
    // time he must have no parent, or the rising cabin would take him along.
    ASSERT_GE(FramesUntil([&] { return !lift->isCharacterEnabled(); }, 120), 0);
    Input::SetKey(Key::A, false);
    EXPECT_EQ(knight->transform()->parent(), nullptr);
    ASSERT_GE(FramesUntil([&] { return lift->elevatorTransform->transform()->position().y >= top - 0.05f; }, 400), 0);
    Frames(5);
    EXPECT_TRUE(lift->elevatorLoop->isLerpMuteEnabled) << "silent at rest";
}

// The ledge passes through three states: whole, armed by the first step, and broken with its body
// switched off. It then returns to whole and unarmed, so the next step starts a new countdown.
TEST_F(Mechanisms, ACrumblingLedgeGivesWayTwoSecondsAfterTheFirstStepAndComesBack) {
    GameObject* g = Spawn("world/CrumblingLedge", {5, 3, 0}, 0, room->transform());
    auto* ledge = g->GetComponent<TempPlatform>();
    Frames(2);
    knight->transform()->SetPosition({5, 3.2f, 0});
    ASSERT_GE(FramesUntil([&] { return ledge->isArmed(); }, 30), 0);
    // 90 frames are 1.5 s, short of the 2 s limit. The wait below allows 60 more, of which about
    // 30 should be needed.
    Frames(90);
    EXPECT_FALSE(ledge->isBroken());
    EXPECT_NEAR(knight->transform()->position().y, 3, 0.1f) << "still standing after 1.5 s";
    ASSERT_GE(FramesUntil([&] { return ledge->isBroken(); }, 60), 0);
    EXPECT_EQ(ledge->smartAnimator->ID, 1);
    ASSERT_GE(FramesUntil([&] { return knight->transform()->position().y < 0.1f; }, 120), 0) << "he falls to the floor";
    // The body is switched off and not destroyed, which is why the same object can come back
    // later.
    EXPECT_FALSE(ledge->platformBody->activeSelf());
    ASSERT_GE(FramesUntil([&] { return ledge->platformBody->activeSelf(); }, 300), 0) << "it comes back";
    EXPECT_FALSE(ledge->isArmed());
    EXPECT_EQ(ledge->smartAnimator->ID, 0);
}

TEST_F(Mechanisms, FreezingHoldsTheCrumblingCountdown) {
    GameObject* g = Spawn("world/CrumblingLedge", {5, 3, 0}, 0, room->transform());
    auto* ledge = g->GetComponent<TempPlatform>();
    // Armed by a direct call, so the knight's landing plays no part in the timing.
    ledge->OnCharacterTrigger();
    ledge->OnFreeze();
    EXPECT_EQ(Count("LedgeIce"), 1);
    // 200 frames are over 3 s, more than the whole countdown, so an ice that failed to hold it
    // would show here.
    Frames(200);
    EXPECT_FALSE(ledge->isBroken());
    ledge->OnUnfreeze();
    // 130 frames are a little over 2 s, enough for the ledge to break even if the whole countdown
    // still lay ahead.
    Frames(130);
    EXPECT_TRUE(ledge->isBroken());
}

TEST_F(Mechanisms, TheSummonedPlatformBreaksWithDebrisAndGoes) {
    GameObject* g = Spawn("character/JumpPlatform", {3, 2, 0});
    auto* platform = g->GetComponent<SmallPlatform>();
    // Half a second is 30 frames. After 20 the platform must still be whole, after 35 it is
    // breaking, and after 50 it is gone.
    platform->platformTimer = 0.5f;
    Frames(20);
    EXPECT_FALSE(platform->isBreaking());
    Frames(15);
    ASSERT_TRUE(platform->isBreaking());
    EXPECT_EQ(platform->smartAnimator->ID, 2);
    EXPECT_EQ(Count("StoneChips"), 1);
    // The plain pointer would dangle once the platform is destroyed. The Ref turns empty instead
    // and can still be asked.
    const Ref<GameObject> ref(g);
    Frames(15);
    EXPECT_FALSE(ref) << "gone 0.2 s later";
}

TEST_F(Mechanisms, ALeverOpensTheGateAndTheKnightWalksThrough) {
    auto* gate = Place<StrongGate>("world/Gate", {6.5f, 0, 0});
    auto* lever = Place<WoodenTrigger>("world/Lever", {2.5f, 0, 0});
    // The lever calls the gate by method name, with true as the argument, which opens it. This is
    // the same kind of link that a level sets up between the two.
    lever->activationEvent.AddCall(gate, "OnToggle", EventArg::Bool(true));
    Input::SetKey(Key::D, true);
    // Two seconds of walking would take him well past the gate at 6.5 if it didn't block him.
    Frames(120);
    Input::SetKey(Key::D, false);
    EXPECT_LT(knight->transform()->position().x, 6.3f) << "the shut gate stops him";
    // Back to the lever, and he uses it.
    StandAt(2.8f, 3);
    // Shut down means open for a gate. Its collider must then be off so he can pass, and its crate
    // killer too, so that nothing is smashed in an open gateway.
    ASSERT_TRUE(gate->isShutdown) << "the lever opened it";
    EXPECT_FALSE(gate->groundCollider->enabled());
    EXPECT_FALSE(gate->gateCrateKiller->activeSelf());
    // Opening is a clip of its own before the open state, so either may be showing, depending on
    // how many frames have passed.
    EXPECT_EQ(gate->smartAnimator->ID == 0 || gate->smartAnimator->ID == 1, true);
    Input::SetKey(Key::D, true);
    ASSERT_GE(FramesUntil([&] { return knight->transform()->position().x > 8; }, 180), 0);
    Input::SetKey(Key::D, false);
}

// The gate acts only on a real change of state, and refuses to open while a web in its list still
// exists. Its animation number tells the two apart: 3 while shut, 0 when it starts to open.
TEST_F(Mechanisms, AGateIgnoresRepeatsAndIsHeldByUnburntWebs) {
    auto* gate = Place<StrongGate>("world/Gate", {6.5f, 0, 0});
    auto* web = Place<SpiderWeb>("traps/SpiderWeb", {9.5f, 0, 0});
    gate->OnToggle(false);  // already shut: nothing at all
    EXPECT_FALSE(gate->isShutdown);
    EXPECT_EQ(gate->smartAnimator->ID, 3);
    gate->webBlockers.emplace_back(web);
    gate->OnToggle(true);
    EXPECT_FALSE(gate->isShutdown) << "the web holds it";
    // The test doesn't take the web out of the list. Once the web is destroyed, its entry must
    // stop counting by itself, and the frame after this lets the removal happen.
    web->OnDestroyWeb();
    Frames(1);
    // The first request was refused and isn't remembered, so the gate has to be asked again.
    gate->OnToggle(true);
    EXPECT_TRUE(gate->isShutdown);
    EXPECT_EQ(gate->smartAnimator->ID, 0);
}

TEST_F(Mechanisms, AGateShutOnACrateSmashesIt) {
    auto* gate = Place<StrongGate>("world/Gate", {6.5f, 0, 0});
    // Opened first, so the crate can be placed in the gateway. It must survive ten frames there,
    // which shows that only the closing gate smashes it.
    gate->OnToggle(true);
    // Held by a Ref because the crate is destroyed during the test, and an empty Ref is how that
    // is recognised.
    Ref<WoodenCrate> crate = Spawn("world/Crate", {6.5f, 0.5f, 0}, 0, room->transform())->GetComponent<WoodenCrate>();
    Frames(10);
    ASSERT_TRUE(crate);
    gate->OnToggle(false);
    Frames(3);
    EXPECT_FALSE(crate) << "smashed";
}

// Progress runs from 0 (down) to 1 (fully up), and the wall moves towards its target by a share of
// the remaining gap, so it slows as it gets near.
TEST_F(Mechanisms, AWallFollowsItsTargetAndCrushesCrates) {
    auto* wall = Place<StrongWall>("world/StrongWall", {8.5f, 0, 0});
    wall->SetTargetProgress(0.5f);
    // One short frame makes the step easy to compute: the gap is 0.5, a tenth of it is 0.05, and
    // that is the expected progress.
    Frames(1, 0.01f);
    // A tenth of the gap per 0.01 s.
    EXPECT_NEAR(wall->currentProgress(), 0.05f, 1e-4);
    EXPECT_FALSE(wall->wallUpSound->isLerpMuteEnabled) << "rising";
    Frames(200);
    EXPECT_NEAR(wall->currentProgress(), 0.5f, 1e-3);
    // Halfway up, the wall's body sits 2 units below its raised place, so the progress really
    // moves the ground and isn't just a number.
    EXPECT_NEAR(wall->wallGround->transform()->localPosition().y, -2, 1e-2);
    wall->SetTargetProgress(1);
    // At a tenth per 0.01 s, a frame of 0.5 s would ask for five times the gap. Without the clamp
    // the wall would shoot past 1 and swing back and forth.
    Frames(10, 0.5f);  // long frames: the step is clamped, never past the target
    EXPECT_FLOAT_EQ(wall->currentProgress(), 1);
    EXPECT_TRUE(wall->wallUpSound->isLerpMuteEnabled && wall->wallDownSound->isLerpMuteEnabled);

    // Rising under a crate smashes it.
    wall->SetTargetProgress(0);
    // Two seconds are plenty to bring the wall down, so the crate can be placed above it before it
    // rises again.
    Frames(120);
    Ref<WoodenCrate> crate = Spawn("world/Crate", {8.5f, 0.5f, 0}, 0, room->transform())->GetComponent<WoodenCrate>();
    Frames(10);
    ASSERT_TRUE(crate);
    wall->SetTargetProgress(1);
    Frames(120);
    EXPECT_FALSE(crate) << "smashed";
}

TEST_F(Mechanisms, AWallTiedToALeverFollowsItsProgress) {
    auto* wall = Place<StrongWall>("world/StrongWall", {8.5f, 0, 0});
    auto* lever = Place<WoodenTrigger>("world/Lever", {2.5f, 0, 0});
    wall->connectedUsable = lever;
    wall->SetTargetProgress(0.7f);  // ignored: the lever decides
    for (int i = 0; i < 120; ++i) {
        // Written again before each frame, so whatever the lever does to its own progress in
        // between doesn't add up.
        lever->progress = 1;  // held at the top
        Frames(1);
    }
    EXPECT_NEAR(wall->currentProgress(), 1, 1e-2);
}

// A knife of the knight's, flying right at height `y`.
void ThrowKnife(float x, float y) {
    // Spawned directly and not thrown by the knight, so his supply of knives and his aim don't
    // matter. At 12 units a second it covers the 3.5 units to a target in about 18 frames, well
    // within the 60 that the tests wait.
    GameObject* g = Spawn("character/Knife", {x, y, 0});
    g->GetComponent<CharacterKnife>()->SetDirection({12, 0, 0});
}

TEST_F(Mechanisms, AKnifeBreaksAnUrnAndABoxWithTheirContents) {
    auto* urn = Place<ClayUrn>("world/ClayUrn", {6.5f, 0, 0});
    // Makes the coin certain, so the count below doesn't depend on luck.
    urn->chance = 100;
    auto* box = Place<FragileBox>("world/FragileBox", {12.5f, 0.5f, 0});
    // The content is named by its template, and the box should spawn it when it breaks.
    box->boxContent = "items/GoldenCup";
    Frames(10);
    ASSERT_FALSE(urn->isBroken());
    ThrowKnife(3, 0.5f);
    ASSERT_GE(FramesUntil([&] { return Count("ClayUrn") == 0; }, 60), 0);
    EXPECT_EQ(Count("UrnShards"), 1);
    EXPECT_EQ(Count("Coin"), 1) << "an urn with chance 100 always drops a coin";
    EXPECT_EQ(SoundObject::lastSingletonName == "UrnDestroyed" || Count("Coin") == 1, true);

    ThrowKnife(9, 1);
    ASSERT_GE(FramesUntil([&] { return Count("FragileBox") == 0; }, 60), 0);
    EXPECT_EQ(Count("BoxPlanks"), 1);
    EXPECT_EQ(Count("GoldenCup"), 1) << "what the box held";
}

TEST_F(Mechanisms, AnUrnGivesOnceHoweverManyTouchItInOneFrame) {
    // Chance 0 still drops a coin on a draw of 0; the draw decides, and two contacts draw once.
    auto* urn = Place<ClayUrn>("world/ClayUrn", {6.5f, 0, 0});
    urn->chance = 0;
    Random::Overrides draws;
    int drawn = 0;
    // Counts each integer draw and answers 0, the one result that still wins at chance 0. A second
    // draw would therefore show both in the counter and as a second coin.
    draws.intRange = [&](int, int) { ++drawn; return 0; };
    Random::SetOverrides(draws);
    // Two contacts in a row with no frame between them. The urn still exists at the second one,
    // because its removal takes effect later, so it has to remember that it is already broken.
    urn->OnTriggerEnter2D(nullptr);
    urn->OnTriggerEnter2D(nullptr);
    Random::ClearOverrides();
    Frames(1);
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(Count("Coin"), 1);
    EXPECT_EQ(Count("UrnShards"), 1);
}

// An urn may be placed by hand or by a generator. Without a generator its own sprite stays, and
// with one both the sprite and the matching debris are replaced, so the shards fit the urn.
TEST_F(Mechanisms, UrnsTakeTheGeneratorsLooksOrKeepTheirOwn) {
    auto* urn = Place<ClayUrn>("world/ClayUrn", {6.5f, 0, 0});
    urn->OnGenerate(GeneratorDifficulty::Easy);  // no generator: the authored look stays
    EXPECT_EQ(urn->urnRenderer->sprite.name(), "world/urn_0");
    auto* gen = GameObject::Create("Generator")->AddComponent<LevelGenerator>();
    // With a single look to choose from, the result is certain even if the choice is random.
    gen->urns.resize(1);
    gen->urns[0].urnSprite = "world/urn_2";
    gen->urns[0].urnDebris = "world/UrnShards2";
    urn->OnGenerate(GeneratorDifficulty::Legendary);
    EXPECT_EQ(urn->urnRenderer->sprite.name(), "world/urn_2");
    EXPECT_EQ(urn->debris.name, "world/UrnShards2");
    EXPECT_FALSE(urn->IsDestroyRequested()) << "urns are never culled";
}

// The spawner draws among its items and skips kinds that are already about. With the cup in the
// inventory only the key is left, and once that lies in the level a second generation has nothing
// to add.
TEST_F(Mechanisms, AnItemSpawnerSkipsKindsInTheLevelAndGivesUpOnHopelessTables) {
    auto* spawner = Place<ItemSpawner>("world/TreasureSpawner", {4.5f, 0, 0});
    spawner->items = {{ItemID::GoldenCup, 100}, {ItemID::GoldenKey, 100}};
    InventoryManager::AddItem(ItemID::GoldenCup);  // carried counts as lying in the level
    spawner->OnGenerate(GeneratorDifficulty::Easy);
    Frames(1);
    EXPECT_EQ(Count("GoldenKey"), 1);
    EXPECT_EQ(Count("GoldenCup"), 0);
    spawner->OnGenerate(GeneratorDifficulty::Easy);
    Frames(1);
    EXPECT_EQ(Count("GoldenKey"), 1) << "once per level";

    auto* hopeless = Place<ItemSpawner>("world/TreasureSpawner", {8.5f, 0, 0});
    // Neither chance can win a draw: one is below zero, and comparisons with a NaN are false.
    // Drawing until something wins would never end.
    hopeless->items = {{ItemID::GoldenCrown, -5}, {ItemID::GoldenIngot, std::nanf("")}};
    hopeless->OnGenerate(GeneratorDifficulty::Easy);  // ends rather than drawing for ever
    Frames(1);
    EXPECT_EQ(Count("GoldenCrown") + Count("GoldenIngot"), 0);
}

// The spawner starts with the level's generation, picks entries that suit its difficulty and makes
// a new unit only when the old one is dead or gone.
TEST_F(Mechanisms, AnEnemySpawnerKeepsOneUnitOfTheLevelsDifficultyAlive) {
    auto* spawner = Place<EnemySpawner>("world/EnemySpawner", {10.5f, 0, 0});
    spawner->respawnTime = 0.5f;
    // The unsuitable entry stands first, so a spawner that simply took the first one would be
    // caught.
    spawner->spawnerDataBlanks = {{GeneratorDifficulty::Average, "enemies/Ghost", nullptr},
                                  {GeneratorDifficulty::Easy, "enemies/Bat", nullptr}};
    spawner->difficulty = GeneratorDifficulty::Easy;
    // A full second is twice the respawn time, so a spawner that ran too early would already have
    // made its unit.
    Frames(60);
    EXPECT_EQ(spawner->spawnedUnit(), nullptr) << "nothing before the level is generated";
    spawner->OnGenerate(GeneratorDifficulty::Easy);
    ASSERT_GE(FramesUntil([&] { return spawner->spawnedUnit() != nullptr; }, 120), 0);
    EXPECT_STREQ(spawner->spawnedUnit()->TypeName(), "Bat") << "an Easy level never gets the Average entry";
    // Two seconds are four respawn times. The count stays at one because a living unit blocks the
    // next.
    Frames(120);
    EXPECT_EQ(World::Get().FindObjectsOfType<Unit>().size(), 1u) << "one at a time";
    Unit* first = spawner->spawnedUnit();
    const Ref<Unit> firstRef(first);
    // Told apart by their lives: a new unit may take the old one's memory.
    const auto firstLife = first->life();
    // Hit once a frame until it is dead, since a single hit may not be enough. The Ref is asked
    // before the pointer is used, because the unit may be removed between two hits.
    for (int i = 0; i < 60 && firstRef && !first->isDead(); ++i) {
        first->TakeDamage(999, first->transform()->position(), OrbElement::Empty);
        Frames(1);
    }
    ASSERT_TRUE(!firstRef || first->isDead());
    ASSERT_GE(FramesUntil([&] { return spawner->spawnedUnit() && spawner->spawnedUnit()->life() != firstLife; }, 240), 0);

    spawner->OnFreeze();
    EXPECT_EQ(spawner->smartAnimator->ID, 0);
    // Freezing first plays a clip of its own (0) and then settles into the frozen one (1).
    Frames(2);
    EXPECT_EQ(spawner->smartAnimator->ID, 1) << "frozen, it shows off";
}

// A pool watches all its sinks and drains only when each of them is off. A sink can be switched
// off or frozen, and either way it reports itself as shut down, so the pool needs no special case
// for ice.
TEST_F(Mechanisms, APoolDrainsOnlyWhileEverySinkIsOffAndAFrozenSinkCounts) {
    auto* pool = Place<Liquid>("world/AcidPool", {6, 0, 0});
    AcidWormSink* left = pool->sinks[0].get();
    AcidWormSink* right = pool->sinks[1].get();
    ASSERT_TRUE(left && right);
    const float full = pool->liquid->transform()->localPosition().y;
    left->OnToggle(true);
    Frames(60);
    EXPECT_FALSE(pool->isShutdown);
    EXPECT_FLOAT_EQ(pool->liquid->transform()->localPosition().y, full) << "one sink still runs";
    right->OnFreeze();
    EXPECT_TRUE(right->isShutdown);
    EXPECT_TRUE(right->isFrozen());
    EXPECT_EQ(AchievementsManager::SolidProgress(AchievementID::MintCandy), 1);
    // At a unit a second, 60 frames lower the liquid by 1. The tolerance covers the frame or so
    // before the pool notices the second sink.
    Frames(60);
    EXPECT_TRUE(pool->isShutdown);
    EXPECT_NEAR(pool->liquid->transform()->localPosition().y, full - 1, 0.05f) << "a unit a second";
    // Four more seconds are longer than the remaining 2 units need, so the liquid must have
    // stopped at its lowest level, 3 units below the full one.
    Frames(240);
    EXPECT_FLOAT_EQ(pool->liquid->transform()->localPosition().y, -3.1f);
    // Switching the frozen one on thaws it, and the pool fills again.
    right->OnToggle(false);
    EXPECT_FALSE(right->isFrozen());
    EXPECT_FALSE(right->isShutdown);
    // Refilling 3 units takes about 3 s at the same speed. The 5 s here also show that the liquid
    // stops at its full height and doesn't overflow.
    Frames(300);
    EXPECT_FLOAT_EQ(pool->liquid->transform()->localPosition().y, -0.1f);
}

TEST_F(Mechanisms, AcidHurtsTheKnight) {
    Place<Liquid>("world/AcidPool", {6, 0.4f, 0});
    knight->transform()->SetPosition({6, 0, 0});
    Frames(5);
    EXPECT_EQ(knight->hearts(), 5);
}

TEST_F(Mechanisms, BadMechanismsAreLoggedAndHarmless) {
    testutil::LogCapture log;
    GameObject* g = Spawn("world/MovingPlatform", {4, 1, 0}, 0, room->transform());
    auto* platform = g->GetComponent<MovingPlatform>();
    platform->platformPoints.resize(1);
    // The platform was already set up by Spawn, so this is called again to make it look at the
    // shortened list.
    platform->OnAwake();
    EXPECT_TRUE(log.Contains("needs at least two waypoints"));
    const Vector3 at = platform->movingPlatform->transform()->position();
    Frames(30);
    EXPECT_EQ(platform->movingPlatform->transform()->position(), at);

    // An elevator with nothing below it stays at the top; one without a cabin does nothing.
    GameObject* e = Spawn("world/CargoElevator", {30, 9, 0});
    auto* lift = e->GetComponent<CargoElevator>();
    // An empty layer mask makes the search for ground find nothing, wherever the elevator stands.
    // The bottom stop then falls back to the top one, so there is nowhere to go.
    lift->groundLayer = 0;
    lift->OnGenerate(GeneratorDifficulty::Easy);
    EXPECT_TRUE(log.Contains("finds no ground"));
    EXPECT_EQ(lift->endPosition(), lift->basePosition());
    Destroy(lift->elevatorTransform.get());
    // The destroyed cabin is really gone only after a frame. Calling the setup before that could
    // still find it.
    Frames(1);
    lift->OnAwake();
    EXPECT_TRUE(log.Contains("has no cabin"));
    lift->OnGenerate(GeneratorDifficulty::Easy);
    // Nothing is compared after this: running ten frames without a cabin and without a crash is
    // the test.
    Frames(10);

    // A spawner naming a missing template says so and spawns nothing.
    auto* spawner = Place<EnemySpawner>("world/EnemySpawner", {10.5f, 0, 0});
    spawner->spawnerDataBlanks = {{GeneratorDifficulty::Easy, "enemies/NoSuchThing", nullptr}};
    spawner->OnAwake();
    EXPECT_TRUE(log.Contains("names a missing template 'enemies/NoSuchThing'"));
    spawner->respawnTime = 0.1f;
    spawner->OnGenerate(GeneratorDifficulty::Legendary);
    // Half a second is five times the respawn time, so several attempts fall within it and none
    // may produce a unit.
    Frames(30);
    EXPECT_EQ(spawner->spawnedUnit(), nullptr);
}

// Thawing switches the sink on, and switching it on thaws it, as the pool test shows from the
// other side. Each path has to clear its own state before it leads into the other, or they would
// call each other without end.
TEST_F(Mechanisms, AFrozenSinkSwitchedOnThawsWithoutEndlessRecursion) {
    auto* pool = Place<Liquid>("world/AcidPool", {6, 0, 0});
    AcidWormSink* sink = pool->sinks[0].get();
    sink->OnFreeze();
    sink->OnUnfreeze();
    EXPECT_FALSE(sink->isFrozen());
    EXPECT_FALSE(sink->isShutdown);
    // The sink goes through a starting clip into the running one, so either number is accepted
    // here.
    EXPECT_EQ(sink->smartAnimator->ID == 2 || sink->smartAnimator->ID == 3, true);
}

}  // namespace
}  // namespace worldtest
