#include "fx/SmartAnimator.h"

#include "engine/anim/Animator.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(SmartAnimator)

void SmartAnimator::SetAnimation(int id) {
    ID = id;
    engine::Animator* animator = GetComponent<engine::Animator>();
    if (!animator) return;
    const engine::AnimationSet* set = engine::AnimationSets::Find(animator->controller);
    if (id >= 0 && id < static_cast<int>(set->clips.size())) animator->Play(set->clips[id].name, 0);
}

}  // namespace game
