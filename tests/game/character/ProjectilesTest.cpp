/*
 * Checks what a single contact does to knives, arrows, the Excalibur blade, orb holders, effectors
 * and knife handlers. The tests don't wait for physics to report a contact: they build both
 * objects by hand and call TriggerEnter on one with the other, so contacts come in exactly the
 * order of the calls. A destroy is first just a request, which lets a test send further contacts
 * to a spent projectile within the same frame. Frames(n) steps the world where a test looks for
 * spawned objects or running timers. The tests share the knight that SetUp puts at the origin.
 */
#include "EngineFixture.h"
#include "engine/physics/Physics2D.h"
#include "audio/SoundObject.h"
#include "engine/Assets.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/Layers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/SmartAnimator.h"
#include "game/bosses/BossPart.h"
#include "../bosses/BossTestKit.h"
#include "game/character/Bullet.h"
#include "game/character/Character.h"
#include "game/character/CharacterExcalibur.h"
#include "game/character/CharacterKnife.h"
#include "game/character/CharacterKnifeHandler.h"
#include "game/character/OrbElementEffector.h"
#include "game/character/OrbElementHolder.h"
#include "game/enemies/Segment.h"
#include "game/enemies/Bat.h"
#include "game/enemies/Ghost.h"
#include "game/enemies/Worm.h"
#include "game/world/SmallPlatform.h"
#include "game/world/StormArea.h"

using namespace engine;
using namespace game;

namespace {

// Counts the knife sounds that reach it, so a test can tell that a knife's end was announced to
// the units in the level.
class ListeningBat : public Unit {
    BRAZIER_COMPONENT(ListeningBat)
public:
    int heard = 0;
    void OnKnifeSound() override { ++heard; }
};

// A knight at the origin and helpers for knives, walls and targets.
class ProjectilesTest : public testutil::EngineTest {
protected:
    // The fixture root and an empty template cache come before anything is spawned, so names such
    // as "Platform" resolve to the test templates. The Character component must exist before the
    // respawn, which gives the knight 6 hearts; one hit therefore leaves 5.
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/tests/fixtures/knight");
        Physics2D::LoadSettings(BRAZIER_SOURCE_DIR "/assets/physics.json");
        Templates::ClearCache();
        SettingsStore::Get().DeleteAll();
        knightObject = GameObject::Create("Knight");
        knight = knightObject->AddComponent<Character>();
        Character::RespawnCharacter({0, 0, 0}, 6, 0, 0, 0, 0, "", "");
    }
    // The world is taken down first, while the fixture root is still set. Then the root and the
    // cache are reset so that the next test does not pick up these templates.
    void TearDown() override {
        EngineTest::TearDown();
        Assets::SetRoot("");
        Templates::ClearCache();
    }
    // Builds a knife without a template, wiring by hand the references that its code uses. It has
    // no gravity and starts at (2, 1), away from the knight. SetDirection comes last because it
    // turns the sprite, which has to be assigned by then. The element is set directly, so a
    // charged knife needs no orb.
    CharacterKnife* Knife(OrbElement element = OrbElement::Empty) {
        GameObject* g = GameObject::Create("Knife");
        g->transform()->SetPosition({2, 1, 0});
        GameObject* sprite = GameObject::Create("Sprite", g->transform());
        GameObject* glow = GameObject::Create("Glow", g->transform());
        glow->AddComponent<SpriteRenderer>();
        g->layer = Layers::NameToLayer("Knife");
        g->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        auto* box = g->AddComponent<BoxCollider2D>();
        box->SetIsTrigger(true);
        box->SetSize({0.25f, 0.25f});
        auto* knife = g->AddComponent<CharacterKnife>();
        knife->knifeCollider = box;
        knife->bullet = sprite;
        knife->lightGlow = glow;
        knife->smartAnimator = g->AddComponent<SmartAnimator>();
        knife->isCharacterBullet = true;
        knife->orbElement = element;
        knife->destroyEffect = "Debris";
        knife->jumpPlatform = "Platform";
        knife->stormArea = "Storm";
        knife->excalibur = "Excalibur";
        knife->unitBurningEffect = "Burning";
        knife->SetDirection({8, 0, 0});
        return knife;
    }
    // Creates an object with one component. The constexpr branch is compiled only for Unit types,
    // so the same helper also serves OrbElementHolder or StormArea. Units start at 100 hearts,
    // enough to survive even the blade's 10 damage and still be counted.
    template <class T>
    T* Target(const char* name = "Target") {
        T* t = GameObject::Create(name)->AddComponent<T>();
        if constexpr (std::is_base_of_v<Unit, T>) t->maxHearts = t->hearts = kHearts;
        return t;
    }
    static constexpr int kHearts = 100;
    // Damage is read as the hearts missing from the 100 that Target gave, so it holds only for
    // units made by Target. A unit at 97 has taken 3.
    static int Taken(const Unit* u) { return kHearts - u->hearts; }
    // A bare object without a collider is enough, because the tests pass it straight to
    // TriggerEnter. The tag is what tells ground from a plain wall.
    static GameObject* Wall(const char* tag = "Untagged") {
        GameObject* g = GameObject::Create("Wall");
        g->tag = tag;
        return g;
    }

    GameObject* knightObject = nullptr;
    Character* knight = nullptr;
};

// The sprite is drawn pointing up, so its rotation is the angle of flight less 90 degrees: right
// is 0 - 90 = -90, up is 90 - 90 = 0.
TEST_F(ProjectilesTest, TheSpriteFacesTheFlight) {
    auto* knife = Knife();
    EXPECT_FLOAT_EQ(knife->bullet->transform()->localRotation(), -90) << "flying right, drawn pointing up";
    knife->SetDirection({0, 8, 0});
    EXPECT_FLOAT_EQ(knife->bullet->transform()->localRotation(), 0);
    knife->SetDirection({-8, 0, 0});
    // Left may come out as 90 or as -270, depending on the sign of the half turn. Adding 90 gives
    // 180 or -180, and the absolute value accepts both.
    EXPECT_NEAR(std::abs(knife->bullet->transform()->localRotation() + 90), 180, 1e-3);
    knife->SetDirection({0, 0, 0});
    EXPECT_FLOAT_EQ(knife->bullet->transform()->localRotation(), -90) << "a resting projectile points to -90";
    EXPECT_EQ(knife->direction, Vector3(0, 0, 0));
}

// The arrow meets a bat and a storm area first and must survive both, otherwise it could not go on
// to hurt the knight. His hearts fall from 6 to 5.
TEST_F(ProjectilesTest, EnemyShotsHurtTheKnightOnceAndTheKnightsOwnPassHim) {
    GameObject* g = GameObject::Create("Arrow");
    auto* arrow = g->AddComponent<Bullet>();
    arrow->TriggerEnter(Target<Bat>()->gameObject());
    EXPECT_FALSE(g->IsDestroyRequested()) << "plain projectiles fly through enemies";
    arrow->TriggerEnter(Target<StormArea>()->gameObject());
    EXPECT_FALSE(g->IsDestroyRequested()) << "and through storm areas";
    arrow->TriggerEnter(knightObject);
    EXPECT_EQ(knight->hearts(), 5);
    EXPECT_TRUE(g->IsDestroyRequested());

    // Knife() sets isCharacterBullet, which makes the difference here: the knight's own knife is
    // neither used up nor harmful, and his hearts stay at the 5 the arrow left.
    auto* knife = Knife();
    knife->TriggerEnter(knightObject);
    EXPECT_FALSE(knife->gameObject()->IsDestroyRequested());
    EXPECT_FALSE(knife->isDestroyed());
    EXPECT_EQ(knight->hearts(), 5);
}

// Each case uses a new bat and a new knife, since a knife is spent by its first hit and a freeze
// would carry over to the next case.
TEST_F(ProjectilesTest, KnifeDamageByElementWithFreezeAndBurn) {
    struct Case {
        OrbElement element;
        int damage;
        bool freezes;
    } cases[] = {{OrbElement::Empty, 1, false}, {OrbElement::Fire, 2, false}, {OrbElement::Storm, 1, false},
                 {OrbElement::Water, 1, true},  {OrbElement::Earth, 3, false}, {OrbElement::King, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.element));
        auto* unit = Target<Bat>();
        auto* knife = Knife(c.element);
        knife->TriggerEnter(unit->gameObject());
        EXPECT_EQ(Taken(unit), c.damage);
        EXPECT_EQ(unit->isFrozen(), c.freezes);
        EXPECT_TRUE(knife->gameObject()->IsDestroyRequested());
        // The burning effect is attached to the unit as a child. A new bat has no children, so a
        // count of one means that it burns.
        bool burning = unit->transform()->childCount() == 1;
        EXPECT_EQ(burning, c.element == OrbElement::Fire);
    }
    // A water knife on a frozen enemy only breaks the ice: no damage, and no new freeze.
    auto* frozen = Target<Bat>();
    // Frozen directly and not by a knife, so that no earlier damage blurs the zero expected below.
    frozen->OnFreeze();
    ASSERT_TRUE(frozen->isFrozen());
    Knife(OrbElement::Water)->TriggerEnter(frozen->gameObject());
    EXPECT_FALSE(frozen->isFrozen());
    EXPECT_EQ(Taken(frozen), 0);

    // A worm is hit through its segments: the knife's element sets the damage.
    auto* worm = Target<Worm>();
    // The knife touches the segment, but the loss is read from the worm, which must be linked
    // through parentWorm first. The earth knife's 3 from the table arrives there unchanged.
    auto* segment = Target<Segment>();
    segment->parentWorm = worm;
    Knife(OrbElement::Earth)->TriggerEnter(segment->gameObject());
    EXPECT_EQ(Taken(worm), 3);
    auto* part = testutil::PartOfFullDamageBoss();
    Knife(OrbElement::Fire)->TriggerEnter(part->gameObject());
    EXPECT_EQ(testutil::DamageTaken(part), 2);
}

// One ghost meets all the knives in turn. The four that are not storm must neither hurt it nor be
// used up, so the final damage of 1 can come only from the storm knife.
TEST_F(ProjectilesTest, OnlyStormKnivesTouchGhosts) {
    auto* ghost = Target<Ghost>();
    for (OrbElement e : {OrbElement::Empty, OrbElement::Fire, OrbElement::Water, OrbElement::Earth}) {
        auto* knife = Knife(e);
        knife->TriggerEnter(ghost->gameObject());
        EXPECT_FALSE(knife->gameObject()->IsDestroyRequested()) << EnumName(e);
    }
    EXPECT_EQ(Taken(ghost), 0);
    Knife(OrbElement::Storm)->TriggerEnter(ghost->gameObject());
    EXPECT_EQ(Taken(ghost), 1);
}

// A knife stays in the world until its requested destroy is carried out, so one physics step can
// report several contacts for it. No frame is run between the calls here, which reproduces that
// case: the first contact that ends the knife wins and the later ones do nothing.
TEST_F(ProjectilesTest, OnlyTheFirstDecisiveContactCounts) {
    auto* unit = Target<Bat>();
    auto* knife = Knife();
    knife->TriggerEnter(Wall());
    EXPECT_EQ(SoundObject::lastSingletonName, "KnifeHit");
    knife->TriggerEnter(unit->gameObject());
    EXPECT_EQ(Taken(unit), 0) << "the wall came first in this frame";

    auto* second = Knife();
    second->TriggerEnter(unit->gameObject());
    second->TriggerEnter(Target<Bat>()->gameObject());
    EXPECT_EQ(Taken(unit), 1);

    // Something the knife flies on through does not use it up.
    auto* third = Knife();
    // Only the knife's side of the contact is called, not the holder's, so this shows that the
    // knife itself ignores orbs and stays able to hit.
    third->TriggerEnter(Target<OrbElementHolder>("Orb")->gameObject());
    EXPECT_FALSE(third->gameObject()->IsDestroyRequested());
    EXPECT_FALSE(third->isDestroyed());
    auto* behind = Target<Bat>();
    third->TriggerEnter(behind->gameObject());
    EXPECT_EQ(Taken(behind), 1) << "the enemy behind the orb is hit";
}

// The wall is ground through its tag alone. The frame is run before the search for the platform
// and the debris, and it already counts against the platform's 12 seconds: the timer reads 12 -
// 1/60.
TEST_F(ProjectilesTest, AnEarthKnifeOnGroundLeavesAPlatformAndEveryDeathWakesTheUnits) {
    auto* bat = Target<ListeningBat>();
    int soundsBefore = SoundObject::singletonCount;
    Knife(OrbElement::Earth)->TriggerEnter(Wall("Ground"));
    Frames(1);
    GameObject* platform = GameObject::Find("Platform");
    ASSERT_NE(platform, nullptr);
    EXPECT_FLOAT_EQ(platform->GetComponent<SmallPlatform>()->platformTimer, 12 - 1.0f / 60);
    EXPECT_EQ(SoundObject::singletonCount, soundsBefore) << "no KnifeHit on ground";
    EXPECT_EQ(bat->heard, 1);
    EXPECT_NE(GameObject::Find("Debris"), nullptr);
}

// An uncharged knife takes the orb's element and a charged one keeps its own, except that water
// puts out fire and leaves the knife empty. The glow has to follow the result, so it goes dark in
// that one case.
TEST_F(ProjectilesTest, OrbHoldersChargeKnivesByTheirRules) {
    auto holder = [&](OrbElement e, bool storm = false) {
        auto* h = Target<OrbElementHolder>("Orb");
        h->orbElement = e;
        h->isSpawnStormArea = storm;
        return h;
    };
    struct Case {
        OrbElement knife, orb, result;
    } cases[] = {{OrbElement::Empty, OrbElement::Fire, OrbElement::Fire},
                 {OrbElement::Fire, OrbElement::Storm, OrbElement::Fire},
                 {OrbElement::Fire, OrbElement::Water, OrbElement::Empty},
                 {OrbElement::Water, OrbElement::Fire, OrbElement::Water},
                 {OrbElement::Earth, OrbElement::Earth, OrbElement::Earth}};
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.knife) + " through " + EnumName(c.orb));
        auto* knife = Knife(c.knife);
        holder(c.orb)->TriggerEnter(knife->gameObject());
        EXPECT_EQ(knife->orbElement, c.result);
        EXPECT_EQ(knife->lightGlow->activeSelf(), c.result != OrbElement::Empty);
    }
    // No frame runs here, so UpdateBullet is called by hand to pass the new element on to the
    // animator.
    auto* charged = Knife();
    holder(OrbElement::Fire)->TriggerEnter(charged->gameObject());
    EXPECT_EQ(SoundObject::lastSingletonName, "KnifeOrbEffect");
    charged->UpdateBullet();
    EXPECT_EQ(charged->smartAnimator->ID, 1) << "the animation follows the element";

    // Storm with a storm area: one area, centred on the knight, and the old one fades.
    knight->transform()->SetPosition({5, 5, 0});
    // The knight was moved to (5, 5) before the knife is charged, and the knife is still at (2,
    // 1). An area at (5, 5.5) therefore proves that it is placed from him, half a unit up, and not
    // from the knife.
    auto* first = Knife();
    holder(OrbElement::Storm, true)->TriggerEnter(first->gameObject());
    Frames(1);
    StormArea* area = StormArea::stormArea.get();
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->transform()->position(), Vector3(5, 5.5f, 0));
    holder(OrbElement::Storm, true)->TriggerEnter(first->gameObject());
    EXPECT_EQ(StormArea::stormArea.get(), area) << "a storm knife passes a storm orb unchanged";
    // A new, empty knife is needed to get a second area, as the first one is already storm. The
    // old area is checked through its raw pointer while it still fades; after the 31 frames, about
    // 0.52 s, it must not be touched.
    holder(OrbElement::Storm, true)->TriggerEnter(Knife()->gameObject());
    Frames(1);
    EXPECT_NE(StormArea::stormArea.get(), area);
    EXPECT_TRUE(area->ending()) << "the old area fades out";
    Frames(31);
    EXPECT_EQ(FindObjectsOfType<StormArea>().size(), 1u) << "and is gone 0.5 s later";
}

// The knife is sent left first, so that the blade's velocity of (-8, 0) shows that it takes over
// the flight of the knife it replaces.
TEST_F(ProjectilesTest, TheKingOrbTurnsAKnifeIntoAPiercingExcalibur) {
    auto* knife = Knife(OrbElement::Fire);
    knife->SetDirection({-8, 0, 0});
    auto* king = Target<OrbElementHolder>("KingOrb");
    king->orbElement = OrbElement::King;
    king->TriggerEnter(knife->gameObject());
    EXPECT_TRUE(knife->gameObject()->IsDestroyRequested());
    EXPECT_EQ(SoundObject::lastSingletonName, "ExcaliburAwake");
    auto* unit = Target<Bat>();
    knife->TriggerEnter(unit->gameObject());
    EXPECT_EQ(Taken(unit), 0) << "the replaced knife takes no more contacts";
    Frames(1);
    GameObject* bladeObject = GameObject::Find("Excalibur");
    ASSERT_NE(bladeObject, nullptr);
    auto* blade = bladeObject->GetComponent<CharacterExcalibur>();
    EXPECT_EQ(blade->velocity(), Vector2(-8, 0));

    // Two contacts with the same bat cost it 10 and not 20: the blade remembers whom it has hit,
    // because piercing lets it touch an object repeatedly.
    blade->TriggerEnter(unit->gameObject());
    blade->TriggerEnter(unit->gameObject());
    EXPECT_EQ(Taken(unit), 10) << "each object once";
    auto* part = testutil::PartOfFullDamageBoss();
    blade->TriggerEnter(part->gameObject());
    EXPECT_FALSE(bladeObject->IsDestroyRequested()) << "pierces boss parts";
    blade->TriggerEnter(knightObject);
    EXPECT_FALSE(bladeObject->IsDestroyRequested());
    // A second boss part differs only by its ExcaliburBlocker. It still takes the full 10, and
    // then the blade ends.
    auto* blocked = testutil::PartOfFullDamageBoss();
    blocked->gameObject()->AddComponent<ExcaliburBlocker>();
    blade->TriggerEnter(blocked->gameObject());
    EXPECT_EQ(testutil::DamageTaken(blocked), 10);
    EXPECT_TRUE(bladeObject->IsDestroyRequested());
    EXPECT_EQ(SoundObject::lastSingletonName, "ExcaliburEnd");
}

// The effector answers only to its own element, so the plain knife lights nothing. With
// destroyBullet set it also uses up the matching knife, which then cannot hurt the bat.
TEST_F(ProjectilesTest, EffectorsAndHandlersReactToTheirProjectiles) {
    GameObject* g = GameObject::Create("Brazier");
    auto* effector = g->AddComponent<OrbElementEffector>();
    effector->orbElement = OrbElement::Fire;
    effector->destroyBullet = true;
    int lit = 0;
    effector->triggerEvent.AddListener([&] { ++lit; });
    auto* plain = Knife();
    effector->TriggerEnter(plain->gameObject());
    EXPECT_EQ(lit, 0);
    auto* fire = Knife(OrbElement::Fire);
    effector->TriggerEnter(fire->gameObject());
    EXPECT_EQ(lit, 1);
    EXPECT_TRUE(fire->gameObject()->IsDestroyRequested());
    auto* unit = Target<Bat>();
    fire->TriggerEnter(unit->gameObject());
    EXPECT_EQ(Taken(unit), 0) << "the knife ended at the effector";

    // The handler must ignore the wall, so of the two contacts only the knife counts.
    auto* handler = Target<CharacterKnifeHandler>("Lever");
    int pokes = 0;
    handler->knifeEvent.AddListener([&] { ++pokes; });
    handler->TriggerEnter(Wall());
    handler->TriggerEnter(Knife()->gameObject());
    EXPECT_EQ(pokes, 1);
}

}  // namespace
