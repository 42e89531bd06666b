// The dungeon's traps as shipped: each template spawned beside a knight with a real body on a real floor, run
// frame by frame, and judged by what the knight (hearts, stun, slow) and the enemies (dead or alive) suffer.
#include <cmath>
#include <filesystem>
#include <set>

#include "EngineFixture.h"
#include "audio/SoundObject.h"
#include "engine/Assets.h"
#include "engine/Layers.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/SmartAnimator.h"
#include "game/character/Bullet.h"
#include "game/character/Character.h"
#include "game/character/CharacterKnife.h"
#include "game/enemies/Unit.h"
#include "game/flow/GameMetrics.h"
#include "game/progression/AchievementsManager.h"
#include "game/world/Danger.h"
#include "game/world/DirectedSaw.h"
#include "game/world/FireTotem.h"
#include "game/world/Firepit.h"
#include "game/world/FuseTraps.h"
#include "game/world/Guillotine.h"
#include "game/world/RayTraps.h"
#include "game/world/Shooters.h"
#include "game/world/SnareTraps.h"
#include "game/world/Spikes.h"
#include "game/world/StormArea.h"
#include "game/world/SwingingTraps.h"
#include "game/world/TriggerRelays.h"
#include "../character/KnightRig.h"
#include "game/progression/AchievementsFixture.h"

using namespace engine;
using namespace game;

namespace {

// An enemy with nothing of its own but the base.
class PlainUnit : public Unit {
    BRAZIER_COMPONENT(PlainUnit)
};
BRAZIER_REGISTER_COMPONENT(PlainUnit)

class TrapsTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
        Physics2D::ResetSettings();
        Physics2D::interpolation = false;
        Templates::ClearCache();
        testutil::InstallAchievements();
        GameObject::Create("Metrics")->AddComponent<GameMetrics>();
        GameMetrics::AwakeMetrics();
        testutil::MakeSolid({0, -0.5f}, {120, 1});
        knight = testutil::MakePhysicsKnight({-30, 0});
        Character::RespawnCharacter({-30, 0, 0}, 6, 0, 0, 0, 0, "", "");
        Frames(2);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Physics2D::interpolation = true;
        Assets::SetRoot("");
        Templates::ClearCache();
    }

    // A trap template at a place, with the component under test.
    template <class T>
    T* Trap(const char* name, Vector2 at) {
        GameObject* g = Spawn(std::string("traps/") + name, Vector3(at.x, at.y, 0));
        EXPECT_NE(g, nullptr) << name;
        return g ? g->GetComponent<T>() : nullptr;
    }
    // The knight standing at `at`, at rest and open to the next hit.
    void Place(Vector2 at) {
        knight->transform()->SetPosition({at.x, at.y, 0});
        knight->SetVelocity({});
        Ready();
    }
    void Ready() {
        knight->damagedTime = 0;
        knight->immortalTime = 0;
        knight->isMotionStopped = false;
    }
    static void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }
    int Hearts() const { return knight->hearts(); }

    // A walking (or flying) enemy body the way the enemy templates build one.
    Unit* MakeUnit(Vector2 at, bool flying = false) {
        GameObject* g = GameObject::Create("Unit");
        g->layer = Layers::NameToLayer("Enemy");
        g->transform()->SetPosition({at.x, at.y, 0});
        auto* body = g->AddComponent<Rigidbody2D>();
        body->SetFreezeRotation(true);
        if (flying) body->SetGravityScale(0);
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetSize({0.6f, 0.9f});
        box->SetOffset({0, 0.45f});
        GameObject* model = GameObject::Create("Model", g->transform());
        model->AddComponent<SpriteRenderer>()->SetSprite("knight/idle_0");
        model->AddComponent<Animator>()->controller = "knight";
        auto* u = g->AddComponent<PlainUnit>();
        u->physics = body;
        u->physicsCollider = box;
        u->currentModel = model;
        u->anim = model->GetComponent<Animator>();
        u->maxHearts = u->hearts = 3;
        u->isFlying = flying;
        return u;
    }

    Character* knight = nullptr;
};

std::vector<std::string> TrapTemplates() {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    const fs::path base = fs::path(BRAZIER_SOURCE_DIR "/assets/templates");
    for (const auto& e : fs::recursive_directory_iterator(base / "traps"))
        if (e.path().extension() == ".json")
            names.push_back(fs::relative(e.path(), base).replace_extension().generic_string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(TrapsTest, EveryTrapTemplateSpawnsCleanlyWithItsArtAndClips) {
    const auto names = TrapTemplates();
    ASSERT_FALSE(names.empty());
    testutil::MakeSolid({0, 6.5f}, {120, 1}, "Ceiling");  // the death ray needs one
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        testutil::LogCapture log;
        GameObject* g = Spawn(name, Vector3(0, 0, 0));
        ASSERT_NE(g, nullptr);
        const Ref<GameObject> alive(g);
        for (SpriteRenderer* r : g->GetComponentsInChildren<SpriteRenderer>(true)) {
            ASSERT_NE(r->GetSprite(), nullptr) << r->gameObject()->name;
            EXPECT_FALSE(r->GetSprite()->placeholder) << r->sprite.name();
        }
        for (SmartAnimator* a : g->GetComponentsInChildren<SmartAnimator>(true))
            for (auto& clip : a->animations)
                for (auto& s : clip.sprites) EXPECT_FALSE(s.Get()->placeholder) << s.name();
        if (auto* i = g->GetComponent<Interactable>()) i->OnGenerate(GeneratorDifficulty::Legendary);
        Frames(3);
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
        if (alive) Destroy(g);  // one-shot traps remove themselves
        Frames(1);
    }
}

// ---- hazards

TEST_F(TrapsTest, HazardsHurtTheKnightOnEnterOrOnStayAndSmartDangerChoosesItsVictims) {
    auto hazard = [&](const char* name, Vector2 at, Vector2 size) {
        GameObject* g = GameObject::Create(name);
        g->layer = Layers::NameToLayer("Trap");
        g->transform()->SetPosition({at.x, at.y, 0});
        auto* b = g->AddComponent<BoxCollider2D>();
        b->SetIsTrigger(true);
        b->SetSize(size);
        return g;
    };
    // A pool that hurts in every step he stays: each step counts the swim, even while he is immune.
    // The step he enters reports the entry alone; staying starts with the next.
    hazard("Acid", {0, 0.5f}, {2, 1})->AddComponent<DangerOnStay>();
    Place({0, 0});
    Frames(3);
    EXPECT_EQ(Hearts(), 5);
    const int swum = AchievementsManager::GetRecordedValue(AchievementID::TimeToSwim, 0);
    EXPECT_GE(swum, 1);
    knight->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    knight->SetVelocity({});
    Frames(6);  // 0.1 s: five steps
    EXPECT_EQ(AchievementsManager::GetRecordedValue(AchievementID::TimeToSwim, 0) - swum, 5);
    EXPECT_EQ(Hearts(), 5) << "still immune";
    knight->GetComponent<Rigidbody2D>()->SetGravityScale(2);

    // Default SmartDanger: hurts the knight, kills a walking enemy, spares a flying one.
    auto* smart = hazard("Blade", {10, 0.5f}, {3, 1})->AddComponent<SmartDanger>();
    // Killed units are gone by the end of their frame: hold them by reference.
    const Ref<Unit> walker = MakeUnit({9.5f, 0});
    const Ref<Unit> flyer = MakeUnit({10.5f, 0.3f}, true);
    Place({10, 0});
    Frames(3);
    EXPECT_EQ(Hearts(), 4);
    EXPECT_TRUE(!walker || walker->isDead());
    ASSERT_TRUE(flyer);
    EXPECT_FALSE(flyer->isDead());
    // With flying killers on, a new flyer dies; as a knight-only hazard it leaves enemies be.
    smart->isFlyingKiller = true;
    const Ref<Unit> second = MakeUnit({10.5f, 0.3f}, true);
    Frames(3);
    EXPECT_TRUE(!second || second->isDead());
    ASSERT_TRUE(flyer);
    EXPECT_FALSE(flyer->isDead()) << "already inside: only entering is checked without isDangerOnStay";
    smart->isDangerOnStay = true;
    Frames(3);
    EXPECT_TRUE(!flyer || flyer->isDead()) << "staying inside is checked each step";
}

TEST_F(TrapsTest, SpikesHurtTheKnightWhateverEntersButOnlyHisBodyReachesThem) {
    Trap<Spikes>("Spikes", {0, 0});
    Unit* walker = MakeUnit({0, 0});
    Frames(5);
    EXPECT_EQ(Hearts(), 6) << "the spikes' layer meets the knight alone";
    EXPECT_FALSE(walker->isDead());
    Place({0, 0});
    Frames(2);
    EXPECT_EQ(Hearts(), 5);
}

// ---- switchable spikes and fire

TEST_F(TrapsTest, SwitchableHazardsHurtWhileOnAndSpareTheKnightWhileOff) {
    struct Case {
        const char* name;
        Vector2 stand;  // where the knight meets the hazard
    };
    const Case cases[] = {{"Firepit", {0, 0}}, {"GrownSpike", {0, 0}}, {"HiddenSpikes", {0, 0}},
                          {"SpikePlatform", {0, 1.79f}}, {"DirectedSaw", {-2, 0}}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 20;
        GameObject* g = Spawn(std::string("traps/") + c.name, Vector3(x, 0, 0));
        ASSERT_NE(g, nullptr);
        auto* trap = g->GetComponent<Interactable>();
        ASSERT_NE(trap, nullptr);
        trap->OnToggle(true);
        EXPECT_TRUE(trap->isShutdown);
        Frames(2);
        const int before = Hearts();
        Place({x + c.stand.x, c.stand.y});
        Seconds(0.5f);
        EXPECT_EQ(Hearts(), before) << "switched off";
        trap->OnSwitch();
        EXPECT_FALSE(trap->isShutdown);
        Place({x + c.stand.x, c.stand.y});
        Seconds(0.5f);
        EXPECT_EQ(Hearts(), before - 1) << "switched on";
        Place({-30, 0});
        Frames(2);
    }
}

TEST_F(TrapsTest, AFirepitIgnoresAToggleToTheStateItHasAndShowsItsLookByNumber) {
    auto* pit = Trap<Firepit>("Firepit", {0, 0});
    ASSERT_TRUE(pit && pit->smartAnimator);
    EXPECT_EQ(pit->smartAnimator->ID, 3) << "on at rest";
    EXPECT_TRUE(pit->lightObject->activeSelf());
    pit->OnToggle(false);
    EXPECT_EQ(pit->smartAnimator->ID, 3) << "no second ignition";
    pit->OnToggle(true);
    EXPECT_EQ(pit->smartAnimator->ID, 0);
    EXPECT_FALSE(pit->lightObject->activeSelf());
    EXPECT_FALSE(pit->dangerCollder->enabled());
    EXPECT_TRUE(pit->fireLoopSound->isMuted);
    Seconds(0.5f);
    EXPECT_EQ(pit->smartAnimator->ID, 1) << "the switching clip ends at rest";
    // Many switches in one frame end in the state of the last.
    pit->OnSwitch();
    pit->OnSwitch();
    pit->OnSwitch();
    EXPECT_FALSE(pit->isShutdown);
    EXPECT_TRUE(pit->dangerCollder->enabled());
}

TEST_F(TrapsTest, JawSpikesBiteOnlyAsTheyCloseAndAlternateByColumn) {
    auto* jaw = Trap<JawSpikes>("JawSpikes", {0, 0});
    ASSERT_TRUE(jaw && jaw->groundBlock);
    jaw->OnToggle(true);
    EXPECT_FALSE(jaw->groundBlock->activeSelf());
    for (float d : {0.49f, 0.5f}) {
        SCOPED_TRACE(d);
        jaw->OnToggle(true);
        Place({d, 0});
        Frames(1);
        const int before = Hearts();
        knight->transform()->SetPosition({d, 0, 0});
        jaw->OnToggle(false);
        EXPECT_EQ(Hearts(), d < 0.5f ? before - 1 : before);
        EXPECT_TRUE(jaw->groundBlock->activeSelf()) << "closed, they are solid";
    }
    Ready();
    const int before = Hearts();
    Place({0.2f, 0});
    Frames(30);
    EXPECT_EQ(Hearts(), before) << "closed jaws do not bite again";

    struct Column {
        float x;
        bool mirrored;
    };
    for (const Column c : {Column{3.7f, false}, Column{4.2f, true}, Column{-0.5f, false}, Column{-1.2f, true}}) {
        auto* j = Trap<JawSpikes>("JawSpikes", {c.x, 5});
        j->OnGenerate(GeneratorDifficulty::Legendary);
        EXPECT_EQ(j->spikesRenderer->flipY, c.mirrored) << c.x;
    }
}

TEST_F(TrapsTest, AFrozenSpikePlatformIgnoresSwitchesUnderItsOwnIce) {
    auto* platform = Trap<SpikePlatform>("SpikePlatform", {0, 0});
    ASSERT_TRUE(platform);
    EXPECT_TRUE(platform->topDangerCollider->activeSelf());
    EXPECT_FALSE(platform->downDangerCollider->activeSelf());
    platform->OnFreeze();
    ASSERT_TRUE(platform->freezingEffectObject());
    EXPECT_NEAR(platform->freezingEffectObject()->transform()->position().y, -0.2f, 1e-4f);
    EXPECT_EQ(platform->freezingEffectObject()->transform()->parent(), platform->transform());
    platform->OnSwitch();
    EXPECT_FALSE(platform->isShutdown);
    EXPECT_TRUE(platform->topDangerCollider->activeSelf());
    platform->OnUnfreeze();
    platform->OnSwitch();
    EXPECT_TRUE(platform->isShutdown);
    EXPECT_FALSE(platform->topDangerCollider->activeSelf());
    EXPECT_TRUE(platform->downDangerCollider->activeSelf());
}

}  // namespace
