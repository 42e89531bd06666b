/*
 * Steps SmartAnimator through clips of known length and checks which sprite and clip index it
 * shows. Where a test gives it clips, they are set after the component exists, so Awake is called
 * by hand before SetAnimation picks one. From there Frames moves the clip on until it wraps, hands
 * over to another clip or removes an object.
 */
#include "EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "fx/SmartAnimator.h"

using namespace engine;
using namespace game;

namespace {

class SmartAnimatorTest : public testutil::EngineTest {};

// Frames of 0.25 s stepped by 1/16 s: exact in binary, so the frame changes fall on known steps.
constexpr float kStep = 0.0625f;
// With these frames a sprite lasts four steps of kStep. The exit fields are left to the caller.
SmartAnimator::SmartAnimation Clip(std::vector<SpriteRef> sprites, bool circled) {
    SmartAnimator::SmartAnimation a;
    a.frameTime = 0.25f;
    a.sprites = std::move(sprites);
    a.circled = circled;
    return a;
}

TEST_F(SmartAnimatorTest, AOneShotClipHandsOverToItsExitClipAndLoopsWrap) {
    GameObject* go = GameObject::Create("Door");
    auto* sr = go->AddComponent<SpriteRenderer>();
    auto* anim = go->AddComponent<SmartAnimator>();
    anim->animations.push_back(Clip({"a0", "a1", "a2"}, false));
    anim->animations.back().exitAnimation = true;
    anim->animations.back().exitAnimationID = 1;
    anim->animations.push_back(Clip({"b0", "b1"}, true));
    anim->Awake();  // the clips were added after creation
    anim->SetAnimation(0);
    EXPECT_EQ(sr->sprite.name(), "a0");
    // 11 steps are 0.6875 s, inside the third frame, which runs from 0.5 to 0.75 s.
    Frames(11, kStep);
    EXPECT_EQ(sr->sprite.name(), "a2");
    Frames(1, kStep);  // 0.75 s: the three frames have played
    EXPECT_EQ(anim->ID, 1);
    EXPECT_EQ(sr->sprite.name(), "b0");
    Frames(4, kStep);
    EXPECT_EQ(sr->sprite.name(), "b1");
    Frames(4, kStep);
    EXPECT_EQ(sr->sprite.name(), "b0") << "a looping clip wraps";

    anim->SetAnimation(7);
    EXPECT_EQ(anim->ID, 1) << "an index outside the clips is ignored";
    anim->SetSpeed(-2);
    EXPECT_EQ(anim->speed, 0);
    // 20 steps are five frame times. An odd number matters: a running clip of two sprites would
    // stand on b1 here.
    Frames(20, kStep);
    EXPECT_EQ(sr->sprite.name(), "b0") << "speed 0 holds the frame";
}

TEST_F(SmartAnimatorTest, UIImagesPlayOnRealTimeWhenAskedAndPlainAnimatorsRecord) {
    GameObject* icon = GameObject::Create("Icon");
    auto* image = icon->AddComponent<Image>();
    auto* anim = icon->AddComponent<SmartAnimator>();
    anim->unscaledTimeUpdate = true;
    anim->animations = {Clip({"ready"}, true), Clip({"spent"}, true)};
    anim->Awake();
    anim->SetAnimation(1);
    EXPECT_EQ(image->sprite.name(), "spent");

    GameObject* plain = GameObject::Create("Valve");
    // It has no renderer, image or clips, and still keeps the index it is given.
    auto* recorder = plain->AddComponent<SmartAnimator>();
    recorder->SetAnimation(3);
    EXPECT_EQ(recorder->ID, 3);
    Frames(3);
    EXPECT_FALSE(plain->IsDestroyRequested());
}

TEST_F(SmartAnimatorTest, AFinishedClipCanRemoveItsObjectOrTheParent) {
    GameObject* parent = GameObject::Create("Puff");
    GameObject* child = GameObject::Create("Sprite", parent->transform());
    child->AddComponent<SpriteRenderer>();
    auto* anim = child->AddComponent<SmartAnimator>();
    anim->animations = {Clip({"p0", "p1"}, false)};
    anim->destroyAfterPlay = true;
    anim->destroyParent = true;
    anim->Awake();
    anim->SetAnimation(0);
    // Watches the parent, whose raw pointer is no use once it is destroyed.
    Ref<GameObject> p(parent);
    Frames(7, kStep);
    EXPECT_FALSE(p.get() == nullptr) << "two frames take 0.5 s";
    Frames(1, kStep);
    EXPECT_TRUE(p.get() == nullptr);
}

}  // namespace
