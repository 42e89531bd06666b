/*
 * Plays sprite clips by index on a sprite renderer, a UI image or both. SetAnimation selects a
 * clip and shows its first sprite, then Update counts the frame time down and steps on until the
 * clip loops, hands over to an exit clip, destroys an object or holds its last sprite. Without
 * clips of its own, it passes the index to an Animator.
 */
#include "fx/SmartAnimator.h"

#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(SmartAnimator)

void SmartAnimator::SmartAnimation::Describe(engine::Describer& d) {
    d.Field("frameTime", frameTime);
    d.Field("sprites", sprites);
    d.Field("circled", circled);
    d.Field("exitAnimation", exitAnimation);
    d.Field("exitAnimationID", exitAnimationID);
    d.Field("isVisible", isVisible);
}

void SmartAnimator::Describe(engine::Describer& d) {
    d.Field("ID", ID);
    d.Field("speed", speed);
    d.Field("unscaledTimeUpdate", unscaledTimeUpdate);
    d.Field("destroyAfterPlay", destroyAfterPlay);
    d.Field("destroyParent", destroyParent);
    d.Field("animations", animations);
    d.Op("SetAnimation", &SmartAnimator::SetAnimation);
}

void SmartAnimator::FindTargets() {
    spRenderer_ = GetComponent<engine::SpriteRenderer>();
    imageRenderer_ = GetComponent<engine::Image>();
}

void SmartAnimator::Awake() {
    FindTargets();
    // Only the time is loaded here; the sprite already on the renderer stays until the first step.
    if (ID >= 0 && ID < static_cast<int>(animations.size())) timeLeft_ = animations[ID].frameTime;
}

void SmartAnimator::SetAnimation(int id) {
    if (animations.empty()) {
        ID = id;  // keep the index for whoever reads it
        if (engine::Animator* animator = GetComponent<engine::Animator>()) {
            const engine::AnimationSet* set = engine::AnimationSets::Find(animator->controller);
            if (id >= 0 && id < static_cast<int>(set->clips.size())) animator->Play(set->clips[id].name, 0);
        }
        return;
    }
    // An owner may choose its look in its own creation hook, before this one has run.
    if (!HasTarget()) FindTargets();
    // A bad index leaves the current clip running untouched.
    if (id < 0 || id >= static_cast<int>(animations.size()) || !HasTarget()) return;
    ID = id;
    ended_ = false;
    timeLeft_ = animations[ID].frameTime;
    Show(0);
}

void SmartAnimator::Show(int frame) {
    frame_ = frame;
    const auto& sprites = animations[ID].sprites;
    // A clip without sprites is allowed; it runs its time without changing the picture.
    if (frame < 0 || frame >= static_cast<int>(sprites.size())) return;
    const engine::SpriteRef& sprite = sprites[frame];
    if (spRenderer_) spRenderer_->SetSprite(sprite.name());
    if (imageRenderer_) imageRenderer_->SetSprite(sprite.name());
}

void SmartAnimator::Update() {
    if (ended_ || !HasTarget() || ID < 0 || ID >= static_cast<int>(animations.size())) return;
    const SmartAnimation& clip = animations[ID];
    timeLeft_ -= (unscaledTimeUpdate ? engine::Time::unscaledDeltaTime : engine::Time::deltaTime) * speed;
    if (timeLeft_ > 0) return;
    timeLeft_ = clip.frameTime;
    int count = static_cast<int>(clip.sprites.size());
    // Zero means the clip has run out: with three sprites, frame 2 leads to 0. A clip with one
    // sprite or none gets here after a single frame time.
    int next = count > 0 ? (frame_ + 1) % count : 0;
    if (next == 0 && !clip.circled) {
        // Must be set before SetAnimation, which clears it for the exit clip; the other order
        // would freeze that clip. If the exit index is rejected, the flag stays and the last
        // sprite holds.
        ended_ = true;
        if (clip.exitAnimation) {
            SetAnimation(clip.exitAnimationID);
        } else if (destroyAfterPlay) {
            engine::Transform* parent = transform()->parent();
            engine::Destroy(destroyParent && parent ? parent->gameObject() : gameObject());
        }
        return;
    }
    Show(next);
}

}  // namespace game
