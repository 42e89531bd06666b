/*
 * Exercises the visual and UI effect components on objects built in code, then reads back the
 * colours, sprites, positions and surviving objects. A test creates an object, adds the component,
 * sets its public fields and lets time pass, either with Frames (1/60 s a frame) or by calling
 * FixedUpdate itself for an exact number of steps. What a component does while being added
 * therefore happens before its fields are set. The blood setting, the random overrides and the
 * time scale are global, so whatever a test changes there has to be put back before the next one.
 */
#include "EngineFixture.h"
#include "audio/SoundObject.h"
#include "engine/Assets.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fx/BloodTrail.h"
#include "fx/ColorEffects.h"
#include "fx/LifeCycleEffects.h"
#include "fx/MotionEffects.h"
#include "fx/SmartAnimator.h"
#include "fx/UIEffects.h"
#include "game/flow/GameRules.h"

using namespace engine;
using namespace game;

namespace {

class EffectsTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Random::ClearOverrides();
        GameRules::isBloodEnabled = true;
    }
    void TearDown() override {
        // Cleared here as well as in SetUp, so that fixed draws do not reach tests that use
        // another fixture.
        Random::ClearOverrides();
        GameRules::isBloodEnabled = true;
        EngineTest::TearDown();
    }
    // Returns the component, not its object. The object has to be fetched before a component that
    // removes itself is gone.
    template <class T>
    static T* On(const char* name = "Effect") {
        return GameObject::Create(name)->AddComponent<T>();
    }
};

TEST_F(EffectsTest, LiquidTextTakesWholeWordsAndPassesTheRestOn) {
    auto* first = On<UILiquidText>("First");
    auto* second = On<UILiquidText>("Second");
    first->gameObject()->AddComponent<Text>();
    first->currentText = first->GetComponent<Text>();
    first->nextText = second;
    first->charsLimit = 10;
    second->charsLimit = 4;
    // "aa bbb" is 6 characters and " cccc" would make 11, over the limit of 10. The second field
    // then takes "cccc", exactly its limit of 4.
    first->FitText("  aa bbb cccc dd ");
    EXPECT_EQ(first->currentText->text, "aa bbb");
    EXPECT_EQ(second->shown(), "cccc") << "the rest arrives with its leading space and is trimmed";
    // Fields linked in a loop stop instead of recursing for ever.
    second->nextText = first;
    // "one two" is 7 characters and " three" would make 13. If the rest came round the loop, it
    // would overwrite these words in the first field.
    first->FitText("one two three four five");
    EXPECT_EQ(first->shown(), "one two");
}

TEST_F(EffectsTest, AToggleShowsTheOppositeSpriteAndSoundsAroundItsEvent) {
    GameObject* g = GameObject::Create("Sound");
    auto* image = g->AddComponent<Image>();
    auto* toggle = g->AddComponent<UISmartToggle>();
    toggle->targetImage = image;
    toggle->toggleOn = "ui/on";
    toggle->toggleOff = "ui/off";
    toggle->isToggle = true;
    // Writing isToggle directly does not go through Toggle(), so the sprite is refreshed by hand.
    toggle->UpdateVisuals();
    EXPECT_EQ(image->sprite.name(), "ui/off") << "on shows toggleOff";
    std::vector<std::string> heard;
    // Stores the last sound's name at the moment the event fires, which is what reveals the order
    // of sound and event.
    toggle->onChanged.AddListener([&] { heard.push_back("changed:" + SoundObject::lastSingletonName); });
    toggle->Toggle();
    EXPECT_FALSE(toggle->isToggle);
    EXPECT_EQ(image->sprite.name(), "ui/on");
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], "changed:ToggleOff") << "the off sound plays before the event";
    toggle->Toggle();
    EXPECT_EQ(SoundObject::lastSingletonName, "ToggleOn") << "the on sound after it";
    const int sounds = SoundObject::singletonCount;
    toggle->Toggle(false);
    EXPECT_EQ(image->sprite.name(), "ui/on");
    EXPECT_EQ(SoundObject::singletonCount, sounds) << "setting the value is silent";
    // The two events come from the two plain Toggle() calls; setting the value adds none.
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(EffectsTest, ClickColoursHoldHalfASecondOfRealTimeAndForcedOnesUntilReleased) {
    GameObject* g = GameObject::Create("Button");
    auto* image = g->AddComponent<Image>();
    auto* c = g->AddComponent<UIClickColorer>();
    c->images = {image};
    c->normalImageColor = Color::white();
    c->clickedImageColor = Color::red();
    c->OnEnable();
    c->ColorAll();
    EXPECT_EQ(image->color, Color::red());
    Time::timeScale = 0;  // a paused game still lets go of the click
    // 29 frames are 0.483 s, just short of the hold; two more make 0.517 s, just past it.
    Frames(29);
    EXPECT_EQ(image->color, Color::red());
    Frames(2);
    EXPECT_EQ(image->color, Color::white());
    Time::timeScale = 1;
    c->SetSubForceColorer(true);
    // A full second, twice the click's hold, shows that a forced colour does not time out.
    Frames(60);
    EXPECT_EQ(image->color, Color::red());
    c->SetSubForceColorer(false);
    Frames(1);
    EXPECT_EQ(image->color, Color::white()) << "released at once, without the hold";
    c->isLocked = true;
    c->ColorAll();
    EXPECT_EQ(image->color, Color::white());
}

TEST_F(EffectsTest, UIAnimationsStepByPhysicsAndFallBackToTheirFirstClip) {
    GameObject* g = GameObject::Create("Icon");
    auto* image = g->AddComponent<Image>();
    auto* a = g->AddComponent<UISmartAnimator>();
    a->image = image;
    UISmartAnimator::SmartAnimation idle, burst;
    idle.sprites = {"i0", "i1"};
    burst.sprites = {"b0", "b1", "b2"};
    burst.circled = false;
    burst.frameTime = 0.1f;
    a->animations = {idle, burst};
    a->exitAnimation = true;
    // Index 7 with two clips becomes 1, the last one.
    a->SetAnimation(7, false);
    EXPECT_EQ(a->currentAnimation, 1) << "clamped into the clips";
    EXPECT_EQ(image->sprite.name(), "b0");
    // Three sprites of 0.1 s take 0.3 s, which is 15 steps of 0.02 s. Calling FixedUpdate directly
    // keeps the count exact.
    for (int i = 0; i < 15; ++i) a->FixedUpdate();  // 0.3 s
    EXPECT_EQ(a->currentAnimation, 0) << "a one-shot clip ends back on clip 0";
    EXPECT_TRUE(a->animations[1].ended);
    EXPECT_EQ(image->sprite.name(), "i0");

    a->exitAnimation = false;
    a->SetAnimation(1, false);
    for (int i = 0; i < 15; ++i) a->FixedUpdate();
    EXPECT_EQ(a->currentAnimation, 1);
    EXPECT_EQ(image->sprite.name(), "b2") << "without an exit the last frame stays";
    a->SetAnimation(1, true);
    EXPECT_EQ(image->sprite.name(), "b0") << "restarted because it had ended";
}

TEST_F(EffectsTest, BlinksFollowATriangleWaveAndLightsChargeUp) {
    auto* sprite = On<SpriteRenderer>("Glow");
    auto* blink = sprite->gameObject()->AddComponent<AnimateColorBlinks>();
    blink->blink.start = 0.5f;
    blink->blink.force = 0.25f;
    blink->blink.speed = 1;
    blink->useTurnOffTimer = true;
    blink->turnOffTimer = 1;
    Frames(15);  // 0.25 s: the wave at its top
    // The peak is start plus force, 0.5 + 0.25; a quarter second later the wave is back at start.
    EXPECT_NEAR(sprite->color.a, 0.75f, 1e-3);
    Frames(15);
    EXPECT_NEAR(sprite->color.a, 0.5f, 1e-3);
    // 61 frames in all, 1.017 s, just past the timer of 1 s.
    Frames(31);
    EXPECT_EQ(sprite->GetComponent<AnimateColorBlinks>(), nullptr) << "removed when its timer runs out";

    auto* lamp = On<SpriteRenderer>("Lamp");
    auto* light = lamp->gameObject()->AddComponent<AnimateLightBlinks>();
    light->blink.start = 1;
    // No force means no wave, so the alpha shows the charge alone.
    light->blink.force = 0;
    EXPECT_EQ(lamp->color.a, 0);
    // 0.5 s at 0.8 a second gives 0.4. The next 60 frames would bring it to 1.2, but the charge
    // stops at 1.
    Frames(30);
    EXPECT_NEAR(light->charge(), 0.4f, 1e-3) << "0.8 a second";
    EXPECT_NEAR(lamp->color.a, 0.4f, 1e-3);
    Frames(60);
    EXPECT_FLOAT_EQ(light->charge(), 1);
}

TEST_F(EffectsTest, FadesAndTheMaterialFlash) {
    auto* sprite = On<SpriteRenderer>("Sign");
    auto* fade = sprite->gameObject()->AddComponent<AlphaSwitcher>();
    EXPECT_EQ(sprite->color.a, 0);
    Frames(60);
    EXPECT_GT(sprite->color.a, 0.99f);
    fade->Switch();
    Frames(60);
    EXPECT_LT(sprite->color.a, 0.01f);

    auto* body = On<SpriteRenderer>("Body");
    auto* swap = body->gameObject()->AddComponent<ColorSwap>();
    EXPECT_EQ(body->material.color, Color::black()) << "no flash at rest";
    // The scroll speed serves as a marker that tells the next material from the first.
    swap->nextMaterial.scrollSpeed = {1, 0};
    swap->delayForNextMaterial = 0.1f;
    Frames(1);
    EXPECT_EQ(body->material.color, Color::white());
    // With the frame before, six frames make up the delay of 0.1 s.
    Frames(5);
    EXPECT_EQ(body->material.scrollSpeed, Vector2(1, 0)) << "the next material after the delay";
    swap->LerpFromColor(Color(1, 0, 0), 10);
    Frames(1);
    EXPECT_GT(body->material.color.r, 0.5f);
    Frames(30);
    EXPECT_EQ(body->material.color, Color::black());
}

TEST_F(EffectsTest, DebrisIsThrownAlongItsOffsetAndDiesOutsideTheRoom) {
    Physics2D::ResetSettings();
    GameObject* parent = GameObject::Create("Stone");
    // Keeps the world position apart from the local one: thrown along (6, 7) the shard would miss
    // the ratio of 2 that its offset (1, 2) gives.
    parent->transform()->SetPosition({5, 5, 0});
    GameObject* shard = GameObject::Create("Shard", parent->transform());
    shard->transform()->SetLocalPosition({1, 2, 0});
    auto* body = shard->AddComponent<Rigidbody2D>();
    // Gravity would pull down the y velocity and spoil the ratio checked below.
    body->SetGravityScale(0);
    shard->AddComponent<BoxCollider2D>()->SetSize({0.2f, 0.2f});
    // Each int draw gives 50 and each float draw its maximum. They are set before the component is
    // added, so that it cannot draw a random value first.
    Random::SetOverrides({[](int, int) { return 50; }, [](float, float max) { return max; }});
    auto* debris = shard->AddComponent<DebrisSimulation>();
    debris->angleForce = true;
    Frames(3);  // past the first physics step, which builds the body
    Vector2 v = body->velocity();
    EXPECT_GT(v.x, 0);
    EXPECT_NEAR(v.y / v.x, 2, 1e-3) << "the raw local offset is the direction";
    EXPECT_LT(body->angularVelocity(), 0) << "a draw of 50 spins it the negative way";

    GameObject* loose = GameObject::Create("Loose");
    loose->AddComponent<DebrisSimulation>()->checkLogicOrDestroy = true;
    // The Ref turns empty when the object is destroyed, where the raw pointer would dangle.
    Ref<GameObject> looseRef(loose);
    Frames(1);
    EXPECT_FALSE(looseRef) << "no room: counts as outside";
}

TEST_F(EffectsTest, BloodDropsNeedARoomAndTheSettingAndTheTrailEndsAfterFive) {
    auto* trail = On<BloodTrail>("Wound");
    trail->bloodTrail = "fx/Dust";
    GameObject* wound = trail->gameObject();  // the trail itself is gone once done
    Frames(30);
    EXPECT_EQ(wound->GetComponent<BloodTrail>(), nullptr) << "done after five drops";
    // Has to be off before the trail is added: the trail asks for its removal while being added,
    // and no frame runs before the check.
    GameRules::isBloodEnabled = false;
    auto* off = On<BloodTrail>("Clean");
    EXPECT_TRUE(off->IsDestroyRequested());
}

TEST_F(EffectsTest, DebrisLeftByADyingOwnerStaysUnlessTheSceneGoes) {
    GameObject* owner = GameObject::Create("Urn");
    GameObject* pieces = GameObject::Create("Pieces", owner->transform());
    pieces->transform()->SetLocalPosition({1, 0, 0});
    // Starts inactive, so that an active copy proves the effect switched it on.
    pieces->SetActive(false);
    owner->transform()->SetPosition({3, 4, 0});
    owner->AddComponent<ActiveOnDestroy>()->debris = pieces;
    Destroy(owner);
    Frames(1);
    // What stays is a copy, hence the name; the original goes down with its owner.
    GameObject* left = GameObject::Find("Pieces(Clone)");
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(left->activeInHierarchy());
    EXPECT_EQ(left->transform()->parent(), nullptr);
    // The owner's (3, 4) plus the local offset (1, 0): the copy keeps its world place although it
    // has lost its parent.
    EXPECT_EQ(left->transform()->position(), Vector3(4, 4, 0));

    GameObject* other = GameObject::Create("Vase");
    GameObject* shards = GameObject::Create("Shards", other->transform());
    shards->SetActive(false);
    other->AddComponent<ActiveOnDestroy>()->debris = shards;
    World::Get().BeginSceneUnload();
    // Destroyed on the spot, between the begin and end calls, so that the owner dies while the
    // scene counts as unloading.
    World::Get().DestroyNow(other);
    World::Get().EndSceneUnload();
    EXPECT_EQ(GameObject::Find("Shards(Clone)"), nullptr) << "nothing leaks out of an unloading scene";
}

TEST_F(EffectsTest, MotionEffectsMoveAsTheyShould) {
    auto* orbit = On<OrbitalRotator>("Orbit");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    orbit->parts = {a, b};
    orbit->radius = 1;
    Frames(1);
    Vector3 pa = a->transform()->position(), pb = b->transform()->position();
    EXPECT_NEAR(pa.magnitude(), 1.2f, 1e-4) << "the parts circle at 1.2 radius";
    // The orbit's centre is the origin, so opposite positions cancel out.
    EXPECT_NEAR((pa + pb).magnitude(), 0, 1e-4) << "two parts stand opposite";

    auto* follower = On<FollowingLerping>("Follower");
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({40, 0, 0});
    follower->targetObject = target;
    Frames(1);
    EXPECT_EQ(follower->transform()->position(), Vector3(40, 0, 0)) << "far targets are jumped to";
    target->transform()->SetPosition({46, 0, 0});
    Frames(1);
    // A gap of 6 is near enough to glide: one frame covers 1/60 of it, 0.1.
    EXPECT_NEAR(follower->transform()->position().x, 40.1f, 1e-3);

    auto* grow = On<AnimateScale>("Grow");
    grow->transform()->SetLocalScale({2, 0.5f, 1});
    grow->scale = 1;
    grow->step = 1;
    // A single step of 0.02 s at a step of 1 adds 0.02 to the x of 2.
    grow->FixedUpdate();
    EXPECT_FLOAT_EQ(grow->transform()->localScale().x, 2.02f);
    EXPECT_FLOAT_EQ(grow->transform()->localScale().y, 0.5f) << "only axes above the scale grow";

    auto* lock = On<FreezePosition>("Lock");
    lock->freezeY = true;
    // The 9 must have no effect, since only y is frozen.
    lock->position = {9, 3, 0};
    GameObject* locked = lock->gameObject();  // the lock itself is gone after its frame
    Frames(2);
    EXPECT_EQ(locked->transform()->position(), Vector3(0, 3, 0));
    EXPECT_EQ(locked->GetComponent<FreezePosition>(), nullptr) << "a one-off lock goes";
}

}  // namespace
