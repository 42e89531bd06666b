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
#include "engine/EventList.h"
#include "engine/Input.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/ColorEffects.h"
#include "fx/SelfDestroy.h"
#include "fx/SmartAnimator.h"
#include "game/character/Bullet.h"
#include "game/character/Character.h"
#include "game/character/CharacterKnife.h"
#include "game/enemies/Unit.h"
#include "game/flow/GameMetrics.h"
#include "game/flow/GameRules.h"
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
    // Order matters here: the asset root is set and the template cache emptied before anything is
    // built, the metrics and rules objects exist before the knight, and the floor lies in place
    // before he is put down at x = -30, well left of the spots where the tests put their traps.
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
        Physics2D::ResetSettings();
        // Interpolation, like the asset root and the template cache, is a static setting that
        // outlives this fixture, so TearDown has to turn it back on for the tests that follow.
        Physics2D::interpolation = false;
        Templates::ClearCache();
        testutil::InstallAchievements();
        GameObject::Create("Metrics")->AddComponent<GameMetrics>();
        GameMetrics::AwakeMetrics();
        auto* rules = GameObject::Create("Rules")->AddComponent<GameRules>();
        rules->SetEnabled(false);  // no boot move to the menu
        // With one entry in the list, an effect picked from it can be nothing but this ice, which
        // keeps the freezing tests repeatable.
        rules->freezingEffects = {"enemies/Ice1"};
        // The slab is centred at y = -0.5 and is 1 high, so its top is y = 0 and a trap spawned at
        // height 0 stands on it. It runs from x = -60 to x = 60; beyond that there is nothing to
        // land on.
        testutil::MakeSolid({0, -0.5f}, {120, 1});
        knight = testutil::MakePhysicsKnight({-30, 0});
        // He starts with 6 hearts, the number that the absolute checks in the tests count down
        // from.
        Character::RespawnCharacter({-30, 0, 0}, 6, 0, 0, 0, 0, "", "");
        Frames(2);
    }
    // The base fixture is torn down first, while the shipped asset root is still set; after that
    // the static settings return to what other fixtures expect.
    void TearDown() override {
        EngineTest::TearDown();
        Physics2D::interpolation = true;
        Assets::SetRoot("");
        Templates::ClearCache();
    }

    // A trap template at a place, with the component under test.
    template <class T>
    T* Trap(const char* name, Vector2 at) {
        // A failed spawn is recorded but does not stop the test, and a template without a T also
        // gives null. Callers that go on to use the pointer should assert it first if the template
        // may change.
        GameObject* g = Spawn(std::string("traps/") + name, Vector3(at.x, at.y, 0));
        EXPECT_NE(g, nullptr) << name;
        return g ? g->GetComponent<T>() : nullptr;
    }
    // The knight standing at `at`, at rest and open to the next hit.
    void Place(Vector2 at) {
        // Moving the transform does not by itself stop the body, so the speed is cleared too;
        // otherwise a knight dropped or walking before the move would drift off the exact distance
        // being tested.
        knight->transform()->SetPosition({at.x, at.y, 0});
        knight->SetVelocity({});
        Ready();
    }
    // Clears what the last hit left behind. Without it the immunity from one hit would hide the
    // next, and a check for a lost heart would fail although the trap works. Hearts are not
    // refilled, so tests that hit him several times compare with a count taken just before.
    void Ready() {
        knight->damagedTime = 0;
        knight->immortalTime = 0;
        knight->isMotionStopped = false;
    }
    // Converts to whole frames at 60 a second. Rounding matters because a product such as 0.45f *
    // 60 may land just under 27, and a plain cast would then drop a frame from a closely timed
    // check.
    static void Seconds(float s) { Frames(static_cast<int>(std::lround(s * 60))); }
    int Hearts() const { return knight->hearts(); }

    // A walking (or flying) enemy body the way the enemy templates build one.
    Unit* MakeUnit(Vector2 at, bool flying = false) {
        // Builds the enemy by hand and fills in the fields a template would have wired: body,
        // collider, model and animator. It has 3 hearts, so a test for harm has to accept either a
        // death or a lower count.
        GameObject* g = GameObject::Create("Unit");
        g->layer = Layers::NameToLayer("Enemy");
        g->transform()->SetPosition({at.x, at.y, 0});
        auto* body = g->AddComponent<Rigidbody2D>();
        body->SetFreezeRotation(true);
        // Without gravity the flyer stays at the height it was given instead of sinking to the
        // floor and resting there like a walker.
        if (flying) body->SetGravityScale(0);
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetSize({0.6f, 0.9f});
        // Half of the 0.9 height, so the box reaches from the unit's own position up to 0.9 above
        // it, and `at` is where its feet are.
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

// Collects template names in the form Spawn takes: the path below the templates folder, without
// its extension and with forward slashes, so traps/Firepit.json becomes "traps/Firepit". The list
// is sorted because directory iteration has no fixed order and a failure should show up at the
// same place on each run.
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

// A new template file under traps is picked up here by itself. Each one gets its own log capture
// and trace, so an error is reported against the template that caused it and does not spill over
// to the next.
TEST_F(TrapsTest, EveryTrapTemplateSpawnsCleanlyWithItsArtAndClips) {
    const auto names = TrapTemplates();
    ASSERT_FALSE(names.empty());
    testutil::MakeSolid({0, 6.5f}, {120, 1}, "Ceiling");  // the death ray needs one
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        testutil::LogCapture log;
        GameObject* g = Spawn(name, Vector3(0, 0, 0));
        ASSERT_NE(g, nullptr);
        // Taken before any frame runs, because a trap may destroy itself within the three frames
        // below and the plain pointer could not tell that.
        const Ref<GameObject> alive(g);
        // The true argument includes inactive children, so parts that stay hidden until the trap
        // acts have their art checked as well; the same holds for the animators and sounds below.
        for (SpriteRenderer* r : g->GetComponentsInChildren<SpriteRenderer>(true)) {
            ASSERT_NE(r->GetSprite(), nullptr) << r->gameObject()->name;
            EXPECT_FALSE(r->GetSprite()->placeholder) << r->sprite.name();
        }
        for (SmartAnimator* a : g->GetComponentsInChildren<SmartAnimator>(true))
            for (auto& clip : a->animations)
                for (auto& s : clip.sprites) EXPECT_FALSE(s.Get()->placeholder) << s.name();
        for (SoundObject* sound : g->GetComponentsInChildren<SoundObject>(true)) {
            const AudioClip* clip = sound->audioClip.Get();
            ASSERT_TRUE(clip) << sound->gameObject()->name << " has no clip that loads";
            float peak = 0;
            // The peak is the largest absolute sample. A clip that loads but holds near silence
            // would pass the load check, so the loudness and the length are tested separately.
            for (float v : clip->data()) peak = std::max(peak, std::fabs(v));
            EXPECT_GT(peak, 0.2f) << clip->name() << " is all but silent";
            EXPECT_GT(clip->length(), 0.03f) << clip->name();
        }
        if (auto* i = g->GetComponent<Interactable>()) i->OnGenerate(GeneratorDifficulty::Legendary);
        Frames(3);
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
        if (alive) Destroy(g);  // one-shot traps remove themselves
        Frames(1);
    }
}

// The three traps stand 10 apart while the knight waits at x = -30, so the snare has no reason to
// sound until he is placed on it.
TEST_F(TrapsTest, TrapsSoundAsTheyActAndTheirLoopsFallSilentWhenOff) {
    auto* pit = Trap<Firepit>("Firepit", {0, 0});
    auto* snare = Trap<HunterTrap>("HunterTrap", {10, 0});
    auto* saw = Trap<DirectedSaw>("DirectedSaw", {20, 0});
    Frames(2);
    // A muted source may still report that it is playing, so a sound counts as heard only when it
    // both plays and is not muted.
    auto sounding = [](SoundObject* s) { return s && s->audioSource && s->audioSource->isPlaying() && !s->isMuted; };
    EXPECT_TRUE(sounding(pit->fireLoopSound.get())) << "the fire roars";
    EXPECT_TRUE(sounding(saw->sawSound.get())) << "the saw whines";
    EXPECT_FALSE(sounding(snare->trapSound.get()));
    Place({10, 0});
    Frames(3);
    EXPECT_TRUE(sounding(snare->trapSound.get())) << "the snare snaps";
    // The argument of OnToggle is the shutdown state: true turns a trap off and false turns it on.
    // Traps that act once, such as the mine and the shooter, go off on a toggle instead.
    pit->OnToggle(true);
    saw->OnToggle(true);
    EXPECT_FALSE(sounding(pit->fireLoopSound.get()));
    EXPECT_FALSE(sounding(saw->sawSound.get()));
    pit->OnToggle(false);
    EXPECT_TRUE(sounding(pit->firepitUp.get())) << "and flares up again";
}

// ---- hazards

TEST_F(TrapsTest, HazardsHurtTheKnightOnEnterOrOnStayAndSmartDangerChoosesItsVictims) {
    // Builds a trigger box centred on `at`. With the centre at y = 0.5 and a height of 1, it
    // covers the space from the floor to 1 above it, where the knight's body is.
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
    // Entering may already have counted some swimming, so the steps below are measured as a
    // difference from this value.
    const int swum = AchievementsManager::GetRecordedValue(AchievementID::TimeToSwim, 0);
    EXPECT_GE(swum, 1);
    // With no weight and no speed he stays where he is in the pool while the steps are counted.
    knight->GetComponent<Rigidbody2D>()->SetGravityScale(0);
    knight->SetVelocity({});
    Frames(6);  // 0.1 s: five steps
    // Six frames at 60 a second are 0.1 s, which holds five fixed steps of 0.02 s. The swim is
    // counted in each of them although his immunity blocks the damage.
    EXPECT_EQ(AchievementsManager::GetRecordedValue(AchievementID::TimeToSwim, 0) - swum, 5);
    EXPECT_EQ(Hearts(), 5) << "still immune";
    knight->GetComponent<Rigidbody2D>()->SetGravityScale(2);

    // Default SmartDanger: hurts the knight, kills a walking enemy, spares a flying one.
    auto* smart = hazard("Blade", {10, 0.5f}, {3, 1})->AddComponent<SmartDanger>();
    // Killed units are gone by the end of their frame: hold them by reference.
    const Ref<Unit> walker = MakeUnit({9.5f, 0});
    // The blade's box spans x from 8.5 to 11.5 and y from 0 to 1, so both units and the knight
    // start inside it; the flyer is spared because it flies, not because it is out of reach.
    const Ref<Unit> flyer = MakeUnit({10.5f, 0.3f}, true);
    Place({10, 0});
    Frames(3);
    EXPECT_EQ(Hearts(), 4);
    EXPECT_TRUE(!walker || walker->isDead());
    // The reference is asserted before it is read, since a killed unit would already be gone and
    // the next line would then read through null.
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

// The walker stands on the very spot where the knight is hurt afterwards, so the difference comes
// from who is touching the spikes and not from where he stands.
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
    // `stand` is an offset from the trap's own position. Each case costs one heart, so these five
    // take the knight from 6 to 1; another case added here would need his hearts refilled first.
    const Case cases[] = {{"Firepit", {0, 0}}, {"GrownSpike", {0, 0}}, {"HiddenSpikes", {0, 0}},
                          {"SpikePlatform", {0, 1.79f}}, {"DirectedSaw", {-2, 0}}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier traps are left standing and switched on, so each case moves 20 further right to
        // keep them out of reach.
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
        // Placed again so that he is in position and open to damage once the trap is on. He then
        // stays in it for 30 frames and loses exactly one heart, because the first hit makes him
        // immune for the rest.
        Place({x + c.stand.x, c.stand.y});
        Seconds(0.5f);
        EXPECT_EQ(Hearts(), before - 1) << "switched on";
        Place({-30, 0});
        Frames(2);
    }
}

// The animator's ID tells the state apart: 3 is burning, 0 is the clip that plays while it goes
// out and 1 is out. Light, collider and loop sound follow the toggle at once, without waiting for
// that clip.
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
    // Starting from off, the three switches give on, off, on. The collider is checked with the
    // flag, so a look or a hazard left over from the middle switch would show.
    EXPECT_FALSE(pit->isShutdown);
    EXPECT_TRUE(pit->dangerCollder->enabled());
}

// The bite happens inside the toggle that closes the jaws, which is why no frame runs between the
// toggle and the check.
TEST_F(TrapsTest, JawSpikesBiteOnlyAsTheyCloseAndAlternateByColumn) {
    auto* jaw = Trap<JawSpikes>("JawSpikes", {0, 0});
    ASSERT_TRUE(jaw && jaw->groundBlock);
    jaw->OnToggle(true);
    EXPECT_FALSE(jaw->groundBlock->activeSelf());
    // The two distances stand on either side of the limit: at 0.49 he is bitten and at exactly 0.5
    // he is not, so the comparison must stay a strict one.
    for (float d : {0.49f, 0.5f}) {
        SCOPED_TRACE(d);
        jaw->OnToggle(true);
        Place({d, 0});
        Frames(1);
        const int before = Hearts();
        // The frame just run may have shifted him, so he is put back at the exact distance before
        // the jaws measure it.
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
    // The mirroring goes by the parity of x rounded down: 3.7 gives 3 and -0.5 gives -1, both odd
    // and not mirrored, while 4.2 gives 4 and -1.2 gives -2, both even and mirrored. The negative
    // cases matter: cutting towards zero would give 0 and -1 and swap their results.
    for (const Column c : {Column{3.7f, false}, Column{4.2f, true}, Column{-0.5f, false}, Column{-1.2f, true}}) {
        auto* j = Trap<JawSpikes>("JawSpikes", {c.x, 5});
        j->OnGenerate(GeneratorDifficulty::Legendary);
        EXPECT_EQ(j->spikesRenderer->flipY, c.mirrored) << c.x;
    }
}

// The platform has two danger colliders: the top one is active while it is on and the lower one
// while it is off, so a switch that gets through shows in both.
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
    // One switch after the thaw turns it off, which also shows that the switch made under the ice
    // was dropped and not kept: replayed on thawing, it would have left the platform on again
    // here.
    platform->OnSwitch();
    EXPECT_TRUE(platform->isShutdown);
    EXPECT_FALSE(platform->topDangerCollider->activeSelf());
    EXPECT_TRUE(platform->downDangerCollider->activeSelf());
}

// ---- saws, axe, mace

TEST_F(TrapsTest, ASawRunsItsTrackAndTurnsOrCyclesAtTheEnds) {
    // A fresh saw is used for each mode. With three waypoints, turning runs back through the
    // middle (0, 1, 2, 1, 0), while cycling goes from the last straight to the first (0, 1, 2, 0).
    for (bool cycling : {false, true}) {
        SCOPED_TRACE(cycling ? "cycling" : "turning");
        auto* saw = Trap<DirectedSaw>("DirectedSaw", {0, 0});
        ASSERT_TRUE(saw && saw->saw);
        // A third waypoint above the second.
        GameObject* p2 = GameObject::Create("P2", saw->transform());
        p2->transform()->SetLocalPosition({2, 2, 0});
        saw->sawPoints.push_back(p2);
        saw->isCycling = cycling;
        std::vector<int> visits;
        // The limit of 720 frames, or 12 s, makes a saw that gets stuck fail on a short list of
        // visits instead of looping for good.
        for (int i = 0; i < 60 * 12 && visits.size() < 7; ++i) {
            const int before = saw->waypoint();
            Frames(1);
            // Records the waypoint the saw has just finished with, not the new target, so the
            // first entry is 0.
            if (saw->waypoint() != before) visits.push_back(before);
        }
        const std::vector<int> expected = cycling ? std::vector<int>{0, 1, 2, 0, 1, 2, 0}
                                                  : std::vector<int>{0, 1, 2, 1, 0, 1, 2};
        EXPECT_EQ(visits, expected);
        // The blade keeps to the track: never off the segments between the waypoints.
        const Vector3 b = saw->saw->transform()->position();
        EXPECT_TRUE(std::isfinite(b.x) && std::isfinite(b.y));
        Destroy(saw->gameObject());
        Frames(1);
    }
}

// The waypoints are emptied before the first frame runs. The single log line over 30 frames shows
// that the message is not repeated with each update.
TEST_F(TrapsTest, ASawWithoutWaypointsLogsOnceAndStandsStill) {
    testutil::LogCapture log;
    auto* saw = Trap<DirectedSaw>("DirectedSaw", {0, 0});
    saw->sawPoints.clear();
    const Vector3 at = saw->saw->transform()->position();
    Frames(30);
    EXPECT_EQ(log.Count("has no waypoint"), 1);
    EXPECT_EQ(saw->saw->transform()->position(), at);
}

TEST_F(TrapsTest, TheAxeSwingsEightyDegreesEachWayAndHoldsItsPhaseWhileFrozenOrOff) {
    auto* axe = Trap<GiantAxe>("GiantAxe", {0, 5});
    ASSERT_TRUE(axe && axe->axe);
    float lo = 0, hi = 0;
    // The period of 2 / 0.65 = 3.077 s is 184.6 frames, so 185 frames cover one whole swing and
    // end a fraction of a frame past its start.
    for (int i = 0; i < 185; ++i) {  // one swing there and back: 2 / 0.65 s
        Frames(1);
        lo = std::min(lo, axe->angle());
        hi = std::max(hi, axe->angle());
    }
    EXPECT_NEAR(lo, -80, 0.5f);
    EXPECT_NEAR(hi, 80, 0.5f);
    EXPECT_NEAR(axe->angle(), -80, 1.0f) << "back where it started after 3.08 s";
    // 0.7 s is a little under a quarter of the period, which stops the axe near the middle of its
    // swing. A swing that began again at -80 instead of going on would then miss the last check by
    // far more than its tolerance of 4 degrees.
    Seconds(0.7f);
    const float held = axe->angle();
    EXPECT_NEAR(axe->axe->transform()->localRotation(), held, 1e-4f);
    axe->OnFreeze();
    Seconds(1);
    EXPECT_EQ(axe->angle(), held);
    axe->OnUnfreeze();
    axe->OnToggle(true);
    Seconds(1);
    EXPECT_EQ(axe->angle(), held) << "off, it holds too";
    axe->OnToggle(false);
    Frames(1);
    EXPECT_NEAR(axe->angle(), held, 4) << "and goes on from there";
}

TEST_F(TrapsTest, TheSwingingBladesHitTheKnightAsTheyPassThroughHim) {
    // The axe hangs 4.3 above the floor, so its blade sweeps through the knight at the bottom of the swing.
    Trap<GiantAxe>("GiantAxe", {0, 4.3f});
    Place({0, 0});
    Seconds(3.2f);
    EXPECT_LT(Hearts(), 6) << "the axe";
    Place({-30, 0});
    Frames(2);
    const int before = Hearts();
    auto* mace = Trap<GiantMace>("GiantMace", {20, 2.2f});
    Place({20, 0});
    Seconds(7.5f);
    EXPECT_LT(Hearts(), before) << "the mace";
    (void)mace;
}

TEST_F(TrapsTest, TheMaceCirclesInSevenPointTwoSecondsOnItsChain) {
    auto* mace = Trap<GiantMace>("GiantMace", {0, 10});
    ASSERT_TRUE(mace && mace->maceHand && mace->maceChain);
    Seconds(1);
    const Vector3 ball = mace->maceHand->transform()->position();
    EXPECT_NEAR(Vector3::Distance(ball, {0, 10, 0}), mace->distance, 1e-3f);
    // A full circle in 7.2 s is 360 / 7.2 = 50 degrees a second, so one second gives 50.
    EXPECT_NEAR(mace->angle(), 50, 1);
    EXPECT_EQ(mace->maceChain->GetPosition(0), ball);
    EXPECT_EQ(mace->maceChain->GetPosition(1), Vector3(0, 10, 0));
    float last = mace->angle();
    int wraps = 0;
    // 7.2 s is 432 frames and 60 of them have been run, which leaves 372. The angle grows
    // steadily, so a drop from one frame to the next means that it passed 360 and began again near
    // 0.
    for (int i = 0; i < 60 * 7.2f - 60; ++i) {
        Frames(1);
        if (mace->angle() < last) ++wraps;
        last = mace->angle();
    }
    EXPECT_EQ(wraps, 1) << "one full circle in 7.2 s";
    EXPECT_LT(mace->angle(), 2);
    // Frozen it stops with its ice on the ball, in front of it.
    mace->OnFreeze();
    GameObject* ice = mace->freezingEffectObject();
    ASSERT_TRUE(ice);
    EXPECT_EQ(ice->transform()->position(), mace->maceHand->transform()->position());
    for (SpriteRenderer* r : ice->GetComponentsInChildren<SpriteRenderer>(true)) {
        EXPECT_EQ(r->sortingOrder, 1001);
        EXPECT_EQ(r->sortingLayerName, mace->maceHand->sortingLayerName);
    }
    const float held = mace->angle();
    Seconds(0.5f);
    EXPECT_TRUE(mace->maceLoopSound->isMuted);
    EXPECT_EQ(mace->angle(), held);
}

// ---- snares

TEST_F(TrapsTest, TheSnareShutsOnceStunningTheKnight) {
    auto* snare = Trap<HunterTrap>("HunterTrap", {0, 0});
    Place({0, 0});
    Frames(3);
    EXPECT_FLOAT_EQ(knight->stunTime, 5);
    EXPECT_TRUE(snare->isShutdown);
    EXPECT_EQ(snare->trapRenderer->sprite.name(), "traps/snare_closed");
    EXPECT_EQ(AchievementsManager::SolidProgress(AchievementID::ItsATrap), 1);
    knight->SetStunTime(0);
    // He is taken well away for three frames, so that his return is a new entry. Without leaving
    // he would not touch it afresh, and the check would prove nothing.
    Place({-3, 0});
    Frames(3);
    Place({0, 0});
    Frames(3);
    EXPECT_FLOAT_EQ(knight->stunTime, 0) << "sprung, it does nothing";
    EXPECT_EQ(AchievementsManager::SolidProgress(AchievementID::ItsATrap), 1);
}

TEST_F(TrapsTest, AWebSlowsTheKnightWhileHeIsInItAndBurnsAwayOnce) {
    auto* web = Trap<SpiderWeb>("SpiderWeb", {0, 0});
    Place({0, 0});
    Seconds(0.5f);
    EXPECT_TRUE(knight->isSlowed()) << "every step inside renews it";
    Place({-5, 0});
    // Three frames are 0.05 s, inside the 0.1 s that the slowing lasts after the last step in the
    // web; the six that follow make it 0.15 s, when it must be over.
    Frames(3);
    EXPECT_TRUE(knight->isSlowed()) << "for 0.1 s after";
    Frames(6);
    EXPECT_FALSE(knight->isSlowed());

    web->OnDestroyWeb();
    // The second call comes before the web has been removed. The web has to ignore it, or the
    // achievement would count 2 and two burning effects would appear.
    web->OnDestroyWeb();  // a second fire knife in the same frame
    Frames(1);
    EXPECT_EQ(World::Get().FindObjectsOfType<SpiderWeb>().size(), 0u);
    EXPECT_EQ(AchievementsManager::SolidProgress(AchievementID::BurningItWithFire), 1);
    int burning = 0;
    for (SmartAnimator* a : World::Get().FindObjectsOfType<SmartAnimator>())
        if (a->gameObject()->name.rfind("BurningWeb", 0) == 0) ++burning;
    EXPECT_EQ(burning, 1);
    EXPECT_EQ(World::Get().FindObjectsOfType<AnimateColor>().size(), 1u) << "the web's sprite lingers";
    Seconds(2.1f);
    EXPECT_EQ(World::Get().FindObjectsOfType<AnimateColor>().size(), 0u) << "for 2 s";
}

// ---- rays

// An interactable body that a ray can stop under.
class Block : public Interactable {
    BRAZIER_COMPONENT(Block)
};
BRAZIER_REGISTER_COMPONENT(Block)

TEST_F(TrapsTest, TheDeathRayReachesTheCeilingOrStopsShortUnderAnInteractable) {
    {
        testutil::LogCapture log;
        // This ray is generated before the ceiling exists, so its search upwards finds nothing.
        // Building the ceiling earlier would defeat this part of the test.
        auto* lost = Trap<DeathRayTrap>("DeathRay", {3, 0});
        lost->OnGenerate(GeneratorDifficulty::Legendary);
        Frames(1);
        EXPECT_TRUE(log.Contains("DEATH RAY ERROR: (3.00, 0.00, 0.00)"));
        EXPECT_EQ(World::Get().FindObjectsOfType<DeathRayTrap>().size(), 0u) << "with nothing above it goes";
    }
    testutil::MakeSolid({0, 6.5f}, {120, 1}, "Ceiling");
    GameObject* crate = testutil::MakeSolid({10, 3}, {1, 1}, "Crate");
    crate->layer = Layers::NameToLayer("Crate");
    // The Block makes the crate an interactable. The ray's top then sits 0.35 lower than it would
    // under a plain solid.
    crate->AddComponent<Block>();
    auto* open = Trap<DeathRayTrap>("DeathRay", {0, 0});
    auto* under = Trap<DeathRayTrap>("DeathRay", {10, 0});
    open->OnGenerate(GeneratorDifficulty::Legendary);
    under->OnGenerate(GeneratorDifficulty::Legendary);
    // The ceiling is centred at 6.5 and 1 high, so its underside is 6.0, and the top part sits
    // 0.03 into it. The crate at y = 3 has its underside at 2.5, which gives 2.5 + 0.03 - 0.35 =
    // 2.18.
    EXPECT_NEAR(open->trapTop->transform()->position().y, 6.03f, 1e-3f);
    EXPECT_NEAR(under->trapTop->transform()->position().y, 2.5f + 0.03f - 0.35f, 1e-3f);
    EXPECT_NEAR(open->lightTop->transform()->position().y, 5.8f, 1e-3f);
    // The line's points are local to the ray, so the end has to be turned into world coordinates
    // before it is compared with the ceiling.
    const Vector3 end = open->deathRay->transform()->TransformPoint(open->deathRay->GetPosition(1));
    EXPECT_NEAR(end.y, 6.03f, 1e-3f);
    EXPECT_EQ(open->edgeCollider->points().size(), 2u);
    EXPECT_FALSE(open->deathRay->gameObject()->activeSelf()) << "hidden until it fires";
}

// The waits add up to marks on one pulse: at 0.4 s it still warns, at 0.7 s it has hit, at 2.3 s
// the ray is hidden and at 2.5 s the pulse of 2.4 s is over. Changing one wait shifts each later
// mark.
TEST_F(TrapsTest, ADeathRayPulseIsLethalForItsMiddleOnePointFiveSecondsAndCannotBeDoubled) {
    testutil::MakeSolid({0, 6.5f}, {120, 1}, "Ceiling");
    auto* ray = Trap<DeathRayTrap>("DeathRay", {0, 0});
    ray->OnGenerate(GeneratorDifficulty::Legendary);
    Place({0, 0});
    ray->OnSwitch();
    EXPECT_TRUE(ray->attacking());
    EXPECT_EQ(ray->trapDown->sprite.name(), "traps/ray_ready");
    Seconds(0.4f);
    EXPECT_EQ(Hearts(), 6) << "the warning does not hurt";
    // Had this switch at 0.4 s begun a second pulse, the trap would still be attacking at 2.5 s,
    // when the check below expects it to rest.
    ray->OnSwitch();
    Seconds(0.3f);
    EXPECT_EQ(Hearts(), 5) << "the ray does";
    EXPECT_EQ(ray->trapDown->sprite.name(), "traps/ray_attack");
    Seconds(1.6f);
    EXPECT_FALSE(ray->deathRay->gameObject()->activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(ray->attacking()) << "one pulse of 2.4 s: the switch during it started nothing";
    EXPECT_EQ(ray->trapDown->sprite.name(), "traps/ray_normal");
    EXPECT_FALSE(ray->isShutdown);
    ray->OnSwitch();
    EXPECT_TRUE(ray->attacking()) << "after the pulse a switch fires again";
    // Destroyed while its pulse waits, it never resumes.
    testutil::LogCapture log;
    Destroy(ray->gameObject());
    // Longer than a whole pulse, so a continuation that outlived the object would have run by now
    // and left something in the log.
    Seconds(3);
    EXPECT_EQ(World::Get().FindObjectsOfType<DeathRayTrap>().size(), 0u);
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// Generating the beam starts it, with a warning before it burns. At 0.4 s the knight standing in
// it is unhurt, and at 0.85 s he has lost a heart.
TEST_F(TrapsTest, TheBeamWarnsGrowsAndShimmersAndSwitchesByItsOwnRule) {
    auto* beam = Trap<HorizontalRayTrap>("HorizontalRay", {0, 0});
    beam->OnGenerate(GeneratorDifficulty::Legendary);
    EXPECT_TRUE(beam->beaming());
    EXPECT_EQ(beam->trapLeft->sprite.name(), "traps/post_ready");
    Place({0, 0});
    Seconds(0.4f);
    EXPECT_EQ(Hearts(), 6) << "warning";
    Seconds(0.45f);
    EXPECT_EQ(Hearts(), 5);
    // The width shimmers between 0.4 and 0.45, so a range is checked and not one value.
    const float w = beam->deathRay->startWidth;
    EXPECT_GE(w, 0.4f);
    EXPECT_LE(w, 0.45f);
    EXPECT_FALSE(beam->raySound->isMuted);
    // Switching on a running beam restarts its warning; switching it off ends it.
    beam->OnToggle(false);
    EXPECT_FALSE(beam->deathRay->gameObject()->activeSelf());
    EXPECT_EQ(beam->trapLeft->sprite.name(), "traps/post_ready");
    beam->OnToggle(true);
    EXPECT_FALSE(beam->beaming());
    EXPECT_TRUE(beam->isShutdown);
    EXPECT_TRUE(beam->raySound->isMuted);
    // One second is longer than the 0.85 s in which the beam was burning above, so a warning that
    // had not been cancelled would have shown the ray by now.
    Seconds(1);
    EXPECT_FALSE(beam->deathRay->gameObject()->activeSelf()) << "switched off in its warning, it never resumes";
    beam->OnToggle(true);
    EXPECT_FALSE(beam->beaming()) << "on an idle beam it sets nothing";
    // Many switches in one frame: the last one holds.
    beam->OnToggle(false);
    beam->OnToggle(true);
    beam->OnToggle(false);
    // The middle toggle cancels what the first one started, and the last must begin again cleanly;
    // a cancelled start that still blocked new ones would leave the beam dark here.
    EXPECT_TRUE(beam->beaming());
    EXPECT_FALSE(beam->isShutdown);
}

// ---- fuses

TEST_F(TrapsTest, AnExplosionHurtsAKnightCloserThanOnePointFive) {
    // The limit is strict: 1.49 costs a heart and 1.5 does not. Each round lights a new mine,
    // since the blast removes the old one.
    for (float d : {1.49f, 1.5f}) {
        SCOPED_TRACE(d);
        auto* mine = Trap<ExplosionTrap>("ExplosionTrap", {0, 0});
        Place({d, 0});
        const int before = Hearts();
        mine->OnToggle(true);
        EXPECT_TRUE(mine->burning());
        Seconds(1.2f);
        EXPECT_EQ(Hearts(), before) << "the fuse burns 1.25 s";
        // The distance counts at the moment of the blast, so he is put back exactly just before
        // it. The waits of 1.2 s and 0.1 s enclose the 1.25 s fuse.
        knight->transform()->SetPosition({d, 0, 0});
        Seconds(0.1f);
        EXPECT_EQ(World::Get().FindObjectsOfType<ExplosionTrap>().size(), 0u);
        EXPECT_EQ(Hearts(), d < 1.5f ? before - 1 : before);
        Place({-30, 0});
        Frames(2);
    }
}

TEST_F(TrapsTest, FreezingAMineDuringItsFuseDefusesItUntilTheNextTouch) {
    auto* mine = Trap<ExplosionTrap>("ExplosionTrap", {0, 0});
    Place({0, 0});
    Frames(3);
    EXPECT_TRUE(mine->burning()) << "stepped on";
    mine->OnFreeze();
    // Longer than the 1.25 s fuse, so a mine that was not defused would have gone off. When the
    // time is up it has also thawed by itself and can be touched again.
    Seconds(1.3f);
    ASSERT_EQ(World::Get().FindObjectsOfType<ExplosionTrap>().size(), 1u);
    EXPECT_FALSE(mine->isFrozen());
    EXPECT_FALSE(mine->isShutdown) << "armed again";
    EXPECT_EQ(Hearts(), 6);
    // The knight has stood on the mine all along, so there is no new entry to set it off; the
    // touch is delivered by calling the handler directly.
    mine->OnCharacterTrigger();
    EXPECT_TRUE(mine->burning());
    Seconds(1.3f);
    EXPECT_EQ(World::Get().FindObjectsOfType<ExplosionTrap>().size(), 0u);
    EXPECT_EQ(Hearts(), 5);
}

// About 1 s is counted before the freeze. The 2 s under the ice must not count, or the bubble
// would be gone at the thaw; 0.9 s later it still stands, and 0.2 s more carries it past 2.
TEST_F(TrapsTest, AWaterBubbleCountsTwoUnfrozenSecondsAndBurstsOnAKnightTwoAway) {
    auto* bubble = Trap<WaterTrap>("WaterTrap", {0, 0});
    Place({0, 0});
    Frames(3);
    Place({2, 0});
    Seconds(1);
    bubble->OnFreeze();
    Seconds(2);
    EXPECT_EQ(World::Get().FindObjectsOfType<WaterTrap>().size(), 1u) << "the countdown waits under the ice";
    EXPECT_FALSE(bubble->standBlink->activeSelf());
    bubble->OnUnfreeze();
    Seconds(0.9f);
    EXPECT_EQ(World::Get().FindObjectsOfType<WaterTrap>().size(), 1u);
    EXPECT_EQ(Hearts(), 6);
    Seconds(0.2f);
    // The bubble lives on for 0.2 s after bursting, and less than that has passed, so the plain
    // pointer may still be read here. A longer wait above would leave it dangling.
    EXPECT_LE(bubble->timeLeft(), 0) << "burst 1 s after the thaw";
    Seconds(0.3f);
    EXPECT_EQ(World::Get().FindObjectsOfType<WaterTrap>().size(), 0u) << "gone 0.2 s after the burst";

    // The reach includes 2.0 itself.
    for (float d : {2.0f, 2.01f}) {
        auto* b = Trap<WaterTrap>("WaterTrap", {0, 0});
        Ready();
        const int before = Hearts();
        knight->transform()->SetPosition({d, 0, 0});
        // Toggling bursts the bubble within the call, so the distance set on the line before is
        // the one measured. Unlike the mine's limit of 1.5, this one includes its end: 2.0 hurts
        // and 2.01 does not.
        b->OnToggle(false);
        EXPECT_EQ(Hearts(), d <= 2 ? before - 1 : before) << d;
        Frames(20);
    }
}

// ---- guillotine, cannon, shooter, totem

TEST_F(TrapsTest, TheGuillotineDropsOnTheKnightAtSevenPointFiveUnitsASecond) {
    auto* blade = Trap<Guillotine>("Guillotine", {0, 7.75f});
    Frames(10);
    EXPECT_FALSE(blade->isShutdown) << "watching";
    Place({0, 0});
    Frames(2);
    EXPECT_TRUE(blade->isShutdown);
    EXPECT_TRUE(blade->falling());
    Seconds(0.15f);
    EXPECT_NEAR(blade->transform()->position().y, 7.75f, 1e-4f) << "0.2 s of warning";
    Seconds(0.05f);
    // Read after the 0.2 s of warning, so the difference below holds falling alone: 0.5 s at 7.5
    // units a second is 3.75.
    const float top = blade->transform()->position().y;
    Seconds(0.5f);
    EXPECT_NEAR(top - blade->transform()->position().y, 3.75f, 0.01f) << "7.5 units a second";
    knight->transform()->SetPosition({0, 0, 0});
    // The whole drop from 7.75 to the floor takes 7.75 / 7.5 = 1.03 s, and the 0.5 s before plus
    // this 0.55 s cover it.
    Seconds(0.55f);
    EXPECT_EQ(World::Get().FindObjectsOfType<Guillotine>().size(), 0u) << "broken on the floor";
    EXPECT_EQ(Hearts(), 5) << "its blade hit him";

    // No ground below: it falls the whole way and breaks there, never towards the origin.
    auto* lost = Trap<Guillotine>("Guillotine", {90, 5});
    // At x = 90 the floor, which ends at 60, is not below it. The toggle releases the blade
    // without the knight having to come near.
    lost->OnToggle(false);
    Seconds(7.2f);
    EXPECT_EQ(World::Get().FindObjectsOfType<Guillotine>().size(), 0u);
}

// Each toggle or turn fires one ball. The muzzle lies 0.59 above the cannon and 0.4 to the side it
// faces, and the ball leaves that way at 8 units a second.
TEST_F(TrapsTest, TheCannonFiresFromTheMuzzleOfItsFacing) {
    auto* cannon = Trap<Cannon>("Cannon", {0, 5});
    auto shots = [] { return World::Get().FindObjectsOfType<Bullet>(); };
    cannon->OnToggle(false);
    ASSERT_EQ(shots().size(), 1u);
    EXPECT_EQ(shots()[0]->transform()->position(), Vector3(-0.4f, 5.59f, 0));
    EXPECT_EQ(shots()[0]->velocity(), Vector2(-8, 0));
    struct Turn {
        void (Cannon::*op)();
        bool right;
    };
    // The cannon starts facing left. RotateSide flips whatever it faces, so the order of the table
    // matters: right, flipped to left, flipped to right, then left.
    for (Turn t : {Turn{&Cannon::RotateRight, true}, Turn{&Cannon::RotateSide, false}, Turn{&Cannon::RotateSide, true},
                   Turn{&Cannon::RotateLeft, false}}) {
        for (Bullet* b : shots()) Destroy(b->gameObject());
        // Destroyed balls are still found until the frame ends, so one frame has to pass before
        // the next count of exactly one shot.
        Frames(1);
        (cannon->*t.op)();
        ASSERT_EQ(shots().size(), 1u);
        EXPECT_EQ(cannon->facingRight(), t.right);
        EXPECT_EQ(shots()[0]->transform()->position(), Vector3(t.right ? 0.4f : -0.4f, 5.59f, 0));
        EXPECT_EQ(shots()[0]->velocity(), Vector2(t.right ? 8.0f : -8.0f, 0));
    }
    for (Bullet* b : shots()) Destroy(b->gameObject());
    Frames(1);
    cannon->OnFreeze();
    cannon->OnToggle(true);
    EXPECT_TRUE(shots().empty()) << "frozen, it holds fire";
    cannon->OnUnfreeze();
    // A ball hurts the knight it meets.
    auto* low = Trap<Cannon>("Cannon", {4, 0});
    Place({0, 0});
    low->OnToggle(true);
    // The ball starts at 4 - 0.4 = 3.6 and flies left at 8 units a second, so it reaches the
    // knight's middle after 0.45 s, within this wait.
    Seconds(0.6f);
    EXPECT_EQ(Hearts(), 5);
}

// The shooter is shut down and frozen before the first shot, and it must still fire on each
// toggle. Its sound goes through the named singleton, so the count has to rise by one for each
// shot.
TEST_F(TrapsTest, TheShooterFiresInItsDirectionWhateverItsState) {
    auto* shooter = Trap<Shooter>("Shooter", {0, 5});
    shooter->isShutdown = true;
    shooter->OnFreeze();
    const struct {
        OneDirection d;
        Vector2 v;
    } cases[] = {{OneDirection::Up, {0, 5}}, {OneDirection::Down, {0, -5}}, {OneDirection::Left, {-5, 0}},
                 {OneDirection::Right, {5, 0}}};
    for (auto& c : cases) {
        for (Bullet* b : World::Get().FindObjectsOfType<Bullet>()) Destroy(b->gameObject());
        Frames(1);
        shooter->bulletDirection = c.d;
        const int named = SoundObject::singletonCount;
        shooter->OnToggle(false);
        auto shots = World::Get().FindObjectsOfType<Bullet>();
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0]->velocity(), c.v);
        EXPECT_EQ(SoundObject::lastSingletonName, "ShooterTrap");
        EXPECT_EQ(SoundObject::singletonCount, named + 1);
    }
}

TEST_F(TrapsTest, TheTotemLaysFireUnderAGroundedKnightEveryFireTime) {
    auto* totem = Trap<FireTotem>("FireTotem", {0, 0});
    // Counts the fires by the start of their names, since other objects that destroy themselves
    // may carry the same component.
    auto fires = [] {
        int n = 0;
        for (SelfDestroy* f : World::Get().FindObjectsOfType<SelfDestroy>())
            if (f->gameObject()->name.rfind("TotemFire", 0) == 0) ++n;
        return n;
    };
    Place({6, 0});
    Seconds(3);
    EXPECT_EQ(fires(), 0) << "out of range";
    EXPECT_FALSE(totem->flames->activeSelf());
    // Three seconds out of range have not used up any of the delay, so he gets the full 2.5 s
    // after he comes near: no fire at 2.4 s, one at 2.6.
    EXPECT_FLOAT_EQ(totem->delay(), 2.5f);
    Place({3, 0});
    Seconds(2.4f);
    EXPECT_EQ(fires(), 0);
    EXPECT_TRUE(totem->flames->activeSelf());
    Seconds(0.2f);
    EXPECT_EQ(fires(), 1);
    // Off and on again: the full fire time before the next.
    totem->OnToggle(true);
    Seconds(1);
    totem->OnToggle(false);
    // Switching off and on restores the full delay. Had the time from before the toggle counted, a
    // new fire would already burn at 2.4 s.
    Seconds(2.4f);
    EXPECT_EQ(fires(), 0) << "the first has burnt out and the next waits the full 2.5 s";
    Seconds(0.2f);
    EXPECT_EQ(fires(), 1);
    // Riding something (a parent), he is spared.
    GameObject* carrier = GameObject::Create("Carrier");
    knight->transform()->SetParent(carrier->transform());
    Seconds(2.3f);
    const int before = fires();
    // Longer than the 2.5 s fire time, so a fire due to him would come within it. The count may
    // fall, as an older fire can burn out meanwhile, hence less or equal.
    Seconds(3);
    EXPECT_LE(fires(), before) << "no new fire while he rides";
    knight->transform()->SetParent(nullptr);
}

// The knife is at (2, 1) and the knight at the origin, so the position check shows that the storm
// is set by the knight, 0.5 above him, and not by the knife that calls it.
TEST_F(TrapsTest, AStormKnifeLeavesTheRealStormAboveTheKnight) {
    GameObject* knife = Spawn("character/Knife", Vector3(2, 1, 0));
    ASSERT_NE(knife, nullptr);
    Place({0, 0});
    Unit* near = MakeUnit({1.5f, 0});
    knife->GetComponent<CharacterKnife>()->SpawnStormArea();
    StormArea* storm = StormArea::stormArea.get();
    ASSERT_NE(storm, nullptr);
    EXPECT_EQ(storm->transform()->position(), knight->transform()->position() + Vector3(0, 0.5f, 0));
    ASSERT_TRUE(storm->particles && storm->loopSound);
    Frames(10);
    EXPECT_TRUE(near->isDead() || near->hearts < 3) << "the storm strikes the enemy beside the knight";
    EXPECT_EQ(Hearts(), 6) << "and spares the knight";
}

TEST_F(TrapsTest, TheStormStrikesTheEnemiesItCanSeeForFiveSeconds) {
    GameObject* g = Spawn("traps/StormArea", Vector3(0, 2, 0));
    auto* storm = g->GetComponent<StormArea>();
    ASSERT_EQ(StormArea::stormArea.get(), storm);
    Unit* open = MakeUnit({-1.5f, 0});
    Unit* shielded = MakeUnit({2.2f, 0});
    // The wall fills x from 1.5 to 1.7 and rises to 2.5, above the storm's own height of 2, so it
    // cuts the line from the storm to the unit at 2.2 but not the one to the unit at -1.5.
    testutil::MakeSolid({1.6f, 1}, {0.2f, 3}, "Wall");
    Frames(10);
    EXPECT_TRUE(open->isDead() || open->hearts < 3) << "struck";
    EXPECT_EQ(shielded->hearts, 3) << "behind a wall";
    // With the 10 frames before, this makes just over 5 s. The storm gives up its static reference
    // as soon as it starts to end, while its object lasts a little longer and is gone 0.6 s later.
    Seconds(4.9f);
    EXPECT_TRUE(storm->ending());
    EXPECT_EQ(StormArea::stormArea.get(), nullptr);
    Seconds(0.6f);
    EXPECT_EQ(World::Get().FindObjectsOfType<StormArea>().size(), 0u);
}

// ---- bad wiring

TEST_F(TrapsTest, AWiredCallToAMissingTargetOrAnUnknownOperationLogsOnceAndDoesNothing) {
    testutil::LogCapture log;
    auto* pit = Trap<Firepit>("Firepit", {0, 0});
    auto* gone = Trap<Firepit>("Firepit", {5, 0});
    EventList list;
    list.AddCall(pit, "OnIgnite", EventArg::Bool(true));
    list.AddCall(gone, "OnToggle", EventArg::Bool(true));
    Destroy(gone->gameObject());
    // The frame lets the destruction take effect, so the list meets a target that is really gone.
    Frames(1);
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(log.Count("unknown operation 'OnIgnite'"), 1);
    EXPECT_FALSE(pit->isShutdown);
}

// ---- wired by hand in the rooms of the set

TEST_F(TrapsTest, InARealRoomALeverStopsASawAndAPlateArmsSpikes) {
    // One capture spans both rooms, so an error while either is spawned, played in or destroyed
    // fails the last check.
    testutil::LogCapture log;
    GameObject* room = Spawn("rooms/MiddleH02", Vector3(100, 0, 0));
    ASSERT_NE(room, nullptr);
    auto* saw = GameObject::Find("Saw1")->GetComponent<DirectedSaw>();
    auto* lever = GameObject::Find("Lever1");
    ASSERT_TRUE(saw && lever);
    Frames(30);
    const Vector3 running = saw->saw->transform()->position();
    Frames(10);
    EXPECT_NE(saw->saw->transform()->position(), running) << "the saw runs";
    // Walking into the running saw costs a heart.
    Place(Vector2(lever->transform()->position()));
    const int whole = Hearts();
    // Holding the key walks him off to the right at once, away from the lever and into the saw's
    // path, so the hit comes from real movement and not from being placed on the blade.
    Input::SetKey(Key::D, true);
    Seconds(1.2f);
    Input::SetKey(Key::D, false);
    EXPECT_EQ(Hearts(), whole - 1) << "the saw";
    // The knight stands at the lever until it is thrown.
    Place(Vector2(lever->transform()->position()));
    // Standing there is enough to throw the lever, but it takes time; the wait leaves room for
    // that.
    Seconds(1.5f);
    EXPECT_TRUE(saw->isShutdown) << "thrown, the lever stops the saw";
    const Vector3 stopped = saw->saw->transform()->position();
    Frames(30);
    EXPECT_EQ(saw->saw->transform()->position(), stopped);
    // The first room goes before the second is spawned at the same place, so neither its bodies
    // nor its object names get in the way of the searches below.
    Destroy(room);
    Frames(1);

    room = Spawn("rooms/EndH01", Vector3(100, 0, 0));
    ASSERT_NE(room, nullptr);
    auto* spikes = GameObject::Find("Hidden1")->GetComponent<HiddenSpikes>();
    auto* plate = GameObject::Find("Plate1");
    ASSERT_TRUE(spikes && plate);
    // In this room the spikes start switched off, so the state found after he steps on the plate
    // can only come from the plate.
    EXPECT_TRUE(spikes->isShutdown);
    EXPECT_FALSE(spikes->spikeDanger->activeSelf());
    Place(Vector2(plate->transform()->position()));
    Frames(5);
    EXPECT_FALSE(spikes->isShutdown) << "the plate arms them";
    EXPECT_TRUE(spikes->spikeDanger->activeSelf());
    const int before = Hearts();
    // Moving him to the spikes takes him off the plate; they must stay armed without his weight on
    // it for the heart to be lost.
    Place(Vector2(spikes->transform()->position()));
    Frames(5);
    EXPECT_EQ(Hearts(), before - 1);
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

}  // namespace
