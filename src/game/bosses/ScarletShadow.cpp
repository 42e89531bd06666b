/*
 * Runs a boss fight as coroutines over two bodies, the idle one parked far below the room, and
 * drives the boss's projectiles and a sprite's drop shadow. While the boss is undefeated, an
 * update that finds no routine running starts one: the next run pattern, or the archer form once
 * enough hits on the runner have built up. The patterns are put together from dashes, casts and
 * throws, and end by clearing the routine handle, which lets the next update choose again. When
 * the shadow body's health reaches zero during a routine, all routines are stopped and the death
 * sequence takes the handle over.
 */
#include "game/bosses/ScarletShadow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/DopplerEffect.h"
#include "audio/SoundObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/ColorEffects.h"
#include "fx/SmartAnimator.h"
#include "game/bosses/BossMotion.h"
#include "game/bosses/BossPart.h"
#include "game/bosses/BossRoom.h"
#include "game/character/Character.h"
#include "game/character/GroundCheck.h"
#include "game/world/SmallPlatform.h"
#include "game/world/TrapParts.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(ScarletShadowSplash)
BRAZIER_REGISTER_COMPONENT(ScarletShadowArrow)
BRAZIER_REGISTER_COMPONENT(SpriteMimic)
BRAZIER_REGISTER_COMPONENT(ScarletShadow)

using engine::Vector2;
using engine::Vector3;

using boss::Flat;

// ---- projectiles

void ScarletShadowSplash::Describe(engine::Describer& d) {
    Bullet::Describe(d);
    d.Field("time", time);
}

void ScarletShadowSplash::UpdateBullet() {
    // The step is scaled by the frame time, so the homing is equally slow at any frame rate.
    boss::TurnTowards(this, boss::KnightPoint(1, transform()->position()), 0.5f * engine::Time::deltaTime);
    if (!boss::Expire(this, time, "ScarletSplashMiss")) Bullet::UpdateBullet();
}

void ScarletShadowSplash::OnTrigger(engine::GameObject* other) {
    // Anything but the knight is flown through, because the base handler that destroys the bullet
    // is not reached. The destroy check keeps a second contact before the removal from sounding
    // and hurting twice.
    if (!IsKnight(other) || gameObject()->IsDestroyRequested()) return;
    SoundObject::SingletonPlay("ScarletSplash", transform()->position());
    Bullet::OnTrigger(other);
}

void ScarletShadowArrow::Describe(engine::Describer& d) {
    Bullet::Describe(d);
    d.Field("time", time);
}

void ScarletShadowArrow::UpdateBullet() {
    if (!boss::Expire(this, time)) Bullet::UpdateBullet();
}

void ScarletShadowArrow::OnTrigger(engine::GameObject* other) {
    if (IsKnight(other) && !gameObject()->IsDestroyRequested()) Bullet::OnTrigger(other);
}

// ---- SpriteMimic

void SpriteMimic::Describe(engine::Describer& d) {
    d.Field("originalRenderer", originalRenderer);
    d.Field("isStatic", isStatic);
}

void SpriteMimic::Start() {
    if (!originalRenderer) originalRenderer = GetComponent<engine::SpriteRenderer>();
    engine::SpriteRenderer* source = originalRenderer.get();
    if (!source) return;
    engine::GameObject* child = engine::GameObject::Create("ShadowMimic", transform());
    // A live mimic has this offset only until its first LateUpdate, where Follow moves it to 0.18
    // left and 0.05 below.
    child->transform()->SetPosition(source->transform()->position() + Vector3(-0.085f, -0.085f, 0));
    child->transform()->SetLocalScale({0.95f, 0.95f, 1});
    child->transform()->SetLocalRotation(0);
    auto* r = child->AddComponent<engine::SpriteRenderer>();
    r->material = source->material;
    r->sortingLayerName = source->sortingLayerName;
    // Same sorting layer as the source but a very low order, so the copy is drawn behind it.
    r->sortingOrder = -1000;
    r->SetSprite(source->sprite.name());
    r->flipX = source->flipX;
    // The copy fades with its source: a source alpha of 0.5 gives 0.35 here.
    r->color = engine::Color(0, 0, 0, 0.7f * source->color.a);
    mimicRenderer_ = r;
    // Only this component goes; the child object stays and keeps drawing.
    if (isStatic) engine::Destroy(this);
}

void SpriteMimic::LateUpdate() {
    if (!isStatic) Follow();
}

void SpriteMimic::Follow() {
    engine::SpriteRenderer* source = originalRenderer.get();
    engine::SpriteRenderer* r = mimicRenderer_.get();
    if (!source || !r) return;
    r->color = engine::Color(0, 0, 0, 0.7f * source->color.a);
    // Compared by name first, so SetSprite is not called every frame for an unchanged picture.
    if (r->sprite.name() != source->sprite.name()) r->SetSprite(source->sprite.name());
    r->flipX = source->flipX;
    r->transform()->SetPosition(source->transform()->position() + Vector3(-0.18f, -0.05f, 0));
    // This is also false when the source's object is inactive, so the copy vanishes with a body
    // hidden either way.
    const bool shown = source->isActiveAndEnabled();
    if (r->enabled() != shown) r->SetEnabled(shown);
}

// ---- ScarletShadow

void ScarletShadow::Describe(engine::Describer& d) {
    Boss::Describe(d);
    d.Field("parts", parts);
    d.Field("runDeathZone", runDeathZone);
    d.Field("dopplerEffect", dopplerEffect);
    d.Field("metamorphoseEffect", metamorphoseEffect);
    d.Field("scarletSplashBulletPreff", scarletSplashBulletPreff);
    d.Field("scarletShadowBlackArrowPreff", scarletShadowBlackArrowPreff);
    d.Field("damageBlinks", damageBlinks);
    d.Field("deathColorAnimator", deathColorAnimator);
    d.Field("deathDebris", deathDebris);
    d.Field("scarletRunSound", scarletRunSound);
    d.Field("scarletSwingSound", scarletSwingSound);
    d.Field("scarletCastSound", scarletCastSound);
    d.Field("morphSound", morphSound);
    d.Field("damagedSound", damagedSound);
    d.Field("shadowArrowSound", shadowArrowSound);
}

// A missing body gives the boss's own position, so callers get a usable point without checking.
Vector3 ScarletShadow::pos(int i) const {
    BossPart* b = body(i);
    return b ? b->transform()->position() : transform()->position();
}

bool ScarletShadow::isParked(int i) const { return pos(i).y < -9000; }

void ScarletShadow::Park(int i) {
    if (BossPart* b = body(i)) b->Park(kPark);
}

void ScarletShadow::Look(int i, int animation) {
    if (BossPart* b = body(i)) trap::Animate(b->partAnimator.get(), animation);
}

// Gives -1 for a missing body or animator, which matches none of the animations asked for here.
int ScarletShadow::LookOf(int i) const {
    BossPart* b = body(i);
    SmartAnimator* a = b ? b->partAnimator.get() : nullptr;
    return a ? a->ID : -1;
}

bool ScarletShadow::FacingLeft(int i) const {
    BossPart* b = body(i);
    return b && b->currentModel && b->currentModel->flipX;
}

void ScarletShadow::Face(int i, float towardsX) {
    BossPart* b = body(i);
    if (!b || !b->currentModel) return;
    const float dx = towardsX - b->transform()->position().x;
    // With the target straight above or below, the facing stays as it was.
    if (dx != 0) b->currentModel->flipX = dx < 0;
}

void ScarletShadow::FaceKnight(int i) {
    if (Character* knight = Character::active.get()) Face(i, knight->transform()->position().x);
}

Vector3 ScarletShadow::Point(int id) const {
    BossRoom* room = parentBossRoom.get();
    return room ? room->GetPosition(id) : transform()->position();
}

void ScarletShadow::Trail(bool on) {
    if (DopplerEffect* d = dopplerEffect.get()) d->useEffect = on;
}

void ScarletShadow::Restart(SoundObject* sound, Vector3 at) {
    if (!sound) return;
    // Stopped first so that a sound still playing starts over at the new place.
    sound->Stop();
    sound->SetPointDependence(Vector2(at));
    sound->Play();
}

void ScarletShadow::Shoot(const engine::TemplateRef& t, Vector3 at, Vector3 velocity) {
    // An empty template costs the shot but not the phase that asked for it.
    if (t.empty()) return;
    if (engine::GameObject* go = engine::Spawn(t, Flat(at)))
        if (Bullet* b = go->GetComponent<Bullet>()) b->SetDirection(velocity);
}

float ScarletShadow::GetBossHealth() {
    BossPart* s = body(Shadow);
    // A missing shadow or a maximum of zero gives 0 instead of a division by zero; OnUpdate reads
    // an exact 0 as defeat.
    if (!s || s->maxHealth <= 0) return 0;
    return static_cast<float>(s->currentHealth()) / static_cast<float>(s->maxHealth);
}

bool ScarletShadow::KnightStandsStill() {
    Character* knight = Character::active.get();
    if (!knight || !knight->isGrounded() || std::fabs(knight->velocity().y) > 0.1f) return false;
    GroundCheck* ground = knight->groundCheck.get();
    // Without a ground checker there is no platform to tell, so being grounded and still is
    // enough.
    if (!ground) return true;
    // A conjured platform is told by its name and, as the knight's own jump platform is not named so, by what it is.
    engine::GameObject* under = ground->lastCollider.get();
    if (under && under->GetComponent<SmallPlatform>()) return false;
    return ground->colliderName.find("Small") == std::string::npos;
}

void ScarletShadow::TakeDamage(BossPart* source, int, Vector3 position, OrbElement element) {
    if (isDefeated_ || !source) return;
    Restart(damagedSound.get(), source->transform()->position());
    if (source == body(Runner)) {
        // The shadow takes this damage even while it is parked, since its health alone decides the
        // fight.
        if (BossPart* shadow = body(Shadow)) shadow->ReturnDamage(1, position, element);
        source->SetDamageTicks(0.35f);
        ++shadowCharge_;
    } else {
        source->ReturnDamage(2, position, element);
        source->SetDamageTicks(0.35f);
    }
}

void ScarletShadow::OnUpdate() {
    if (isDefeated_) return;
    if (GetBossHealth() == 0 && phaseRoutine_.IsRunning()) {
        // Must come before Death is started, or it would stop that routine too. The defeated flag
        // then makes later updates return at the top, so Death is neither restarted nor replaced
        // by a phase.
        StopAllRoutines();
        isDefeated_ = true;
        phaseRoutine_ = StartRoutine(Death());
        return;
    }
    if (phaseRoutine_.IsRunning()) return;
    // The eighth hit on the runner opens the change of form, but only between patterns. Hits
    // beyond the eighth that land before the running pattern ends are dropped by the reset.
    if (shadowCharge_ > 7) {
        shadowCharge_ = 0;
        runningPhase_ = kShadowPhase;
        phaseRoutine_ = StartRoutine(ShadowPhase());
    } else {
        runningPhase_ = currentPhase_;
        phaseRoutine_ = StartRoutine(Phase(currentPhase_));
    }
}

engine::Routine ScarletShadow::Dash(Vector3 target) {
    target = Flat(target);
    // Starts at the largest float so that the distance left from the previous dash has no bearing
    // on this one.
    lastDistance_ = std::numeric_limits<float>::max();
    // The glide waits until the animator has moved on from 3 to 4 by itself; no call here sets 4.
    // A missing runner ends the wait as well.
    Look(Runner, 3);
    while (LookOf(Runner) != 4 && body(Runner)) co_await engine::NextFrame();
    trap::Play(scarletRunSound.get());
    Trail(true);
    trap::Show(runDeathZone.get(), true);
    // The runner is fetched anew after each wait, so the dash ends if he disappears on the way.
    while (BossPart* runner = body(Runner)) {
        Face(Runner, target.x);
        if (boss::GlideStep(runner->transform(), target, 12.5f, lastDistance_)) break;
        co_await engine::NextFrame();
    }
    FaceKnight(Runner);
    Trail(false);
    Look(Runner, 5);
    co_await engine::WaitForSeconds(0.3f);
    // The zone stays on through the 0.3 seconds after arrival, longer than the trail.
    trap::Show(runDeathZone.get(), false);
}

// Only the pose, the sound and the wait; the caller throws once this is done.
engine::Routine ScarletShadow::Cast() {
    Look(Runner, 6);
    trap::Play(scarletCastSound.get());
    co_await engine::WaitForSeconds(0.85f);
}

void ScarletShadow::SplashThrow() {
    // The side comes from the runner's facing, which Dash has just turned to the knight. Facing
    // left, the splash starts 1 to the left and flies at (-2, -2), down at 45 degrees.
    const float side = FacingLeft(Runner) ? -1.0f : 1.0f;
    // From the middle of his body: at his feet the splash would start inside the floor.
    Shoot(scarletSplashBulletPreff, pos(Runner) + Vector3(side, 0.8f, 0), Vector3(2 * side, -2, 0));
}

void ScarletShadow::TotalBlast(Vector3 center) {
    for (Vector3 d : {Vector3(1, 0, 0), Vector3(0, 1, 0), Vector3(-1, 0, 0), Vector3(0, -1, 0)})
        Shoot(scarletSplashBulletPreff, center, d * 4);
}

void ScarletShadow::Change(int from, int to) {
    // Read before Park sends this body away, because the effect, the new body and the blast are
    // all placed from it.
    const Vector3 at = pos(from);
    Restart(morphSound.get(), at);
    if (!metamorphoseEffect.empty()) engine::Spawn(metamorphoseEffect, at + Vector3(0, 1, 0));
    if (BossPart* b = body(to)) b->transform()->SetPosition(Flat(at));
    Park(from);
    TotalBlast(at + Vector3(0, 1.25f, 0));
}

// Each pattern names its successor: 0 leads to 1, 1 to 2, 2 to 3 and 3 back to 1. Pattern 0 does
// not come round again unless OnBossIntroduction resets the counter.
engine::Routine ScarletShadow::Phase(int phase) {
    Park(Shadow);
    switch (phase) {
        case 0:
            co_await Dash(Point(0));
            co_await Dash(Point(3));
            currentPhase_ = 1;
            break;
        case 1:
            FaceKnight(Runner);
            co_await Dash(Point(0));
            co_await Cast();
            SplashThrow();
            co_await Dash(Point(3));
            co_await Cast();
            SplashThrow();
            co_await Dash(Point(4));
            Look(Runner, 1);
            co_await engine::WaitForSeconds(1.5f);
            currentPhase_ = 2;
            break;
        case 2:
            for (int p = 0; p < 4; ++p) co_await Dash(Point(p));
            currentPhase_ = 3;
            break;
        default:
            for (int k = 0; k < 5; ++k) {
                Look(Runner, 1);
                // There is no time limit. A missing knight counts as not standing still, so the
                // hunt also pauses while there is none.
                while (!KnightStandsStill()) {
                    FaceKnight(Runner);
                    co_await engine::NextFrame();
                }
                Character* knight = Character::active.get();
                // The target is fixed as the dash begins, so the knight can leave the spot before
                // the slash.
                co_await Dash(knight ? knight->transform()->position() : pos(Runner));
                trap::Play(scarletSwingSound.get());
                Look(Runner, 2);
                co_await engine::WaitForSeconds(0.16f);
                // The knight is looked up again after the waits, and his distance is measured 0.16
                // seconds into the swing, not at its start.
                if (Character* k2 = Character::active.get())
                    if (Vector3::Distance(Flat(k2->transform()->position()), Flat(pos(Runner))) < 1.5f)
                        k2->TakeDamage(pos(Runner));
                co_await engine::WaitForSeconds(0.16f);
                Look(Runner, 1);
                co_await engine::WaitForSeconds(0.16f);
            }
            currentPhase_ = 1;
            break;
    }
    // Clearing the handle hands control back: OnUpdate starts no further phase while it runs.
    phaseRoutine_ = {};
}

// The pattern counter is left alone, so the run pattern that was due before the change follows
// afterwards.
engine::Routine ScarletShadow::ShadowPhase() {
    Park(Shadow);
    co_await Dash(Point(4));
    Change(Runner, Shadow);
    for (int k = 0; k < 4; ++k) {
        trap::Play(shadowArrowSound.get());
        FaceKnight(Shadow);
        Look(Shadow, 1);
        co_await engine::WaitForSeconds(0.23f);
        const Vector3 from = pos(Shadow) + Vector3(0, 1, 0);
        // Aimed after the 0.23 second draw, so at where the knight is on release. With the target
        // 3 right and 4 below, d is (0.6, -0.8) and the velocity (3.9, -5.2).
        const Vector3 d = Flat(boss::KnightPoint(1, from) - from).normalized();
        Shoot(scarletShadowBlackArrowPreff, from + d * 0.5f, d * 6.5f);
        Look(Shadow, 0);
        co_await engine::WaitForSeconds(1.5f);
    }
    Change(Shadow, Runner);
    phaseRoutine_ = {};
}

engine::Routine ScarletShadow::Death() {
    // The last hit may fall on the runner while the shadow is parked. The shadow then takes his
    // place, which has to be read before he is parked himself.
    if (isParked(Shadow)) {
        if (BossPart* s = body(Shadow)) s->transform()->SetPosition(Flat(pos(Runner)));
        Park(Runner);
    }
    const Vector3 at = pos(Shadow);
    Restart(morphSound.get(), at);
    if (engine::SpriteRenderer* blink = damageBlinks.get()) blink->SetEnabled(false);
    if (!metamorphoseEffect.empty()) engine::Spawn(metamorphoseEffect, at + Vector3(0, 1, 0));
    TotalBlast(at + Vector3(0, 1.25f, 0));
    Look(Shadow, 2);
    co_await engine::WaitForSeconds(0.2f);
    if (AnimateColor* c = deathColorAnimator.get()) c->SetEnabled(true);
    co_await engine::WaitForSeconds(0.4f);
    if (!deathDebris.empty()) engine::Spawn(deathDebris, pos(Shadow));
    TotalBlast(pos(Shadow) + Vector3(0, 1.25f, 0));
    // Stored before OnDefeat, so that GetBossDeathPoint already answers correctly for whatever the
    // defeat sets off.
    deathPoint_ = pos(Shadow);
    OnDefeat();
}

}  // namespace game
