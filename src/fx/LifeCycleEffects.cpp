/*
 * Timers switch an object off or a collider on, destruction hooks leave pieces behind, and start
 * hooks remove or animate an object. Both destruction hooks pass dying pieces to Leave, which
 * copies them and does nothing while a scene unloads. AwakeAnimator and RandomlyAnimator look for
 * an animator on their own object when none is assigned.
 */
#include "fx/LifeCycleEffects.h"

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "fx/LogicArea.h"
#include "fx/SmartAnimator.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(HideAfterSeconds)
BRAZIER_REGISTER_COMPONENT(ColliderAfterTime)
BRAZIER_REGISTER_COMPONENT(ActiveOnDestroy)
BRAZIER_REGISTER_COMPONENT(SetActiveWhenDestroy)
BRAZIER_REGISTER_COMPONENT(BlackareaRemover)
BRAZIER_REGISTER_COMPONENT(AwakeAnimator)
BRAZIER_REGISTER_COMPONENT(RandomlyAnimator)
BRAZIER_REGISTER_COMPONENT(RandomSmartAnimator)

void HideAfterSeconds::Update() {
    countdown_ -= engine::Time::deltaTime;
    // Each enable refills the countdown, so an object shown again hides again; zero seconds hides
    // it on the first update.
    if (countdown_ <= 0) gameObject()->SetActive(false);
}

void ColliderAfterTime::Describe(engine::Describer& d) {
    d.Field("timeAwake", timeAwake);
    d.Field("targetCollider", targetCollider);
}
void ColliderAfterTime::Update() {
    // A negative countdown means the job is done, so the collider is enabled once. With 0.1 s and
    // frames of 0.04 s, the third update reaches -0.02 and enables it.
    if (countdown_ < 0) return;
    countdown_ -= engine::Time::deltaTime;
    if (countdown_ >= 0) return;
    if (auto* c = targetCollider.get()) c->SetEnabled(true);
}

namespace {
// Leaves a free, active copy of a piece that belongs to a dying object. The piece itself goes with its owner:
// the copy is what stays.
void Leave(engine::GameObject* piece, bool detach) {
    if (!piece || engine::World::Get().isUnloadingScene()) return;
    engine::Transform* t = piece->transform();
    engine::Transform* parent = detach ? nullptr : t->parent();
    // A parent that is being destroyed would take the copy with it, so the copy then stays at the
    // root.
    if (parent && parent->gameObject()->IsDestroyRequested()) parent = nullptr;
    engine::GameObject* copy = engine::Instantiate(piece, t->position(), t->rotation(), nullptr);
    if (!copy) return;
    // Must come before reparenting: only at the root is the local scale equal to the world scale.
    copy->transform()->SetLocalScale(t->lossyScale());
    if (parent) copy->transform()->SetParent(parent, true);
    copy->SetActive(true);
}
}  // namespace

void ActiveOnDestroy::OnDestroy() { Leave(debris.get(), true); }

void SetActiveWhenDestroy::Describe(engine::Describer& d) {
    d.Field("detachParent", detachParent);
    d.Field("objects", objects);
}
void SetActiveWhenDestroy::OnDestroy() {
    for (auto& o : objects) {
        engine::GameObject* g = o.get();
        if (!g) continue;
        if (g->IsDestroyRequested()) Leave(g, detachParent);
        else if (!engine::World::Get().isUnloadingScene()) {
            if (detachParent) g->transform()->SetParent(nullptr, true);
            g->SetActive(true);
        }
    }
}

void BlackareaRemover::Start() {
    engine::Vector3 p = transform()->position();
    engine::Vector3 cell(engine::Mathf::Round(p.x), engine::Mathf::Round(p.y), engine::Mathf::Round(p.z));
    // Without a current room every cell counts as outside, and the object goes too.
    if (!IsInsideCurrentRoom(cell)) engine::Destroy(gameObject());
}

void AwakeAnimator::Describe(engine::Describer& d) {
    d.Field("anim", anim);
    d.Field("animationName", animationName);
}
void AwakeAnimator::OnEnable() {
    if (!anim) anim = GetComponent<engine::Animator>();
    if (auto* a = anim.get()) a->Play(animationName, 0);
}

void RandomlyAnimator::Describe(engine::Describer& d) {
    d.Field("anim", anim);
    d.Field("speedRandomly", speedRandomly);
}
void RandomlyAnimator::Awake() {
    if (!anim) anim = GetComponent<engine::Animator>();
    if (auto* a = anim.get()) a->speed = 1 + engine::Random::Range(-speedRandomly, speedRandomly);
}

void RandomSmartAnimator::Describe(engine::Describer& d) {
    d.Field("smartAnimator", smartAnimator);
    d.Field("animationsRange", animationsRange);
}
void RandomSmartAnimator::FixedUpdate() {
    SmartAnimator* a = smartAnimator.get();
    // A successful pick makes ID non-zero, which blocks further picks until the animator returns
    // to clip 0. A range of 4 picks 1, 2 or 3; a range of 1 leaves nothing to pick.
    if (!a || a->ID != 0 || animationsRange <= 1) return;
    a->SetAnimation(engine::Random::Range(1, animationsRange));
}

}  // namespace game
