#include "fx/SmartAnimator.h"

#include "engine/anim/Animator.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(SmartAnimator)

void SmartAnimator::SetAnimation(int id) {
    ID = id;
    engine::Animator* anim = GetComponent<engine::Animator>();
    if (!anim) return;
    const engine::AnimationSet* set = engine::AnimationSets::Find(anim->controller);
    if (id < 0 || id >= static_cast<int>(set->clips.size())) return;
    anim->speed = speed;
    anim->Play(set->clips[static_cast<std::size_t>(id)].name, 0);
}

}  // namespace game
