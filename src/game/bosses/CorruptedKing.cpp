/*
 * Runs a boss fight as a loop of routines. OnUpdate starts a phase picked from the head's health
 * whenever phaseRoutine_ is idle; the phase awaits its attacks one after another, raises the
 * columns, waits until they are broken and only then empties the handle for the next phase. Hits
 * on the head go through CorruptedKing::TakeDamage, which refuses them while a column stands,
 * whereas columns and shields lose their own health. Projectiles steer and expire by themselves
 * once spawned. When the head's health reads zero, the update stops all routines and starts Death.
 */
#include "game/bosses/CorruptedKing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "audio/DopplerEffect.h"
#include "audio/SoundObject.h"
#include "core/MathPlus.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "fx/SmartAnimator.h"
#include "game/bosses/BossMotion.h"
#include "game/bosses/BossRoom.h"
#include "game/character/Character.h"
#include "game/world/Interactable.h"
#include "game/world/RayTraps.h"
#include "game/world/TrapParts.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(CorruptedKingHead)
BRAZIER_REGISTER_COMPONENT(CorruptedKingColumn)
BRAZIER_REGISTER_COMPONENT(CorruptedKingShield)
BRAZIER_REGISTER_COMPONENT(CorruptedKingEye)
BRAZIER_REGISTER_COMPONENT(KingFireBullet)
BRAZIER_REGISTER_COMPONENT(KingWaterBullet)
BRAZIER_REGISTER_COMPONENT(KingStormStrike)
BRAZIER_REGISTER_COMPONENT(CorruptedKing)

using engine::Vector2;
using engine::Vector3;

using boss::Flat;

namespace {
// The point 1 above the knight, where the king's shots aim.
Vector3 KnightAim(Vector3 fallback) { return boss::KnightPoint(1, fallback); }
}  // namespace

// ---- CorruptedKingColumn

void CorruptedKingColumn::Describe(engine::Describer& d) {
    BossPart::Describe(d);
    d.Field("despawnEffect", despawnEffect);
    d.Field("destroyEffect", destroyEffect);
    d.Field("orbSpawnEffect", orbSpawnEffect);
    d.Field("orbs", orbs);
    d.Field("spawnSound", spawnSound);
    d.Field("loopSound", loopSound);
}

// Puts the column back into play with full health. The king is immune from this call on, because
// isDestroyed turns false at once, while the orb follows 0.4 s later. An orb left from the last
// time is destroyed first, so the column holds at most one.
void CorruptedKingColumn::AwakeColumn(Vector3 point) {
    transform()->SetPosition(Flat(point));
    trap::Play(spawnSound.get());
    trap::Mute(loopSound.get(), false);
    isDestroyed = false;
    SetCurrentHealth(maxHealth);
    trap::Animate(partAnimator.get(), 0);
    SoundObject::SingletonPlay("OrbCatch", transform()->position());
    if (engine::GameObject* orb = currentOrb.get()) engine::Destroy(orb);
    currentOrb.reset();
    // A delayed call of this part: a column destroyed meanwhile never grows its orb.
    Invoke([this] { SpawnWithDelay(); }, 0.4f);
}

void CorruptedKingColumn::SpawnWithDelay() {
    const Vector3 at = transform()->position();
    if (!orbSpawnEffect.empty()) engine::Spawn(orbSpawnEffect, at);
    if (orbs.empty()) return;
    const auto& pick = orbs[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(orbs.size())))];
    if (engine::GameObject* orb = engine::Spawn(pick, at - Vector3(0, 0.25f, 0), 0, transform())) currentOrb = orb;
}

void CorruptedKingColumn::ShowDespawnEffect() {
    if (!despawnEffect.empty()) engine::Spawn(despawnEffect, transform()->position());
}

void CorruptedKingColumn::TakeDamage(int damage, Vector3, OrbElement) {
    if (isDestroyed) return;
    SetCurrentHealth(currentHealth_ - damage);
    SetDamageTicks(0.1f);
    trap::Play(damagedSound.get());
    if (currentHealth_ > 0) return;
    // The place is read before Park, so that the effect and the debris appear where the column
    // stood.
    const Vector3 at = transform()->position();
    if (!destroyEffect.empty()) engine::Spawn(destroyEffect, at);
    trap::Mute(loopSound.get(), true);
    // From here on the column no longer counts in anyColumnStanding, which ends the king's
    // immunity and lets RegenerateColumns finish once no other column stands.
    isDestroyed = true;
    if (!deathDebris.empty()) engine::Spawn(deathDebris, at);
    Park(CorruptedKing::kPark);
}

// ---- CorruptedKingShield

void CorruptedKingShield::Describe(engine::Describer& d) {
    BossPart::Describe(d);
    d.Field("headPart", headPart);
    d.Field("isLeftShield", isLeftShield);
    d.Field("spawnSound", spawnSound);
}

Vector3 CorruptedKingShield::Station() const {
    const Vector3 at = headPart ? headPart->transform()->position() : transform()->position();
    return Flat(at + Vector3(isLeftShield ? -3.0f : 3.0f, 0, 0));
}

void CorruptedKingShield::AwakeShield() {
    transform()->SetPosition(Station());
    trap::Play(spawnSound.get());
    SetCurrentHealth(maxHealth);
    trap::Animate(partAnimator.get(), 0);
    isDestroyed = false;
}

void CorruptedKingShield::OnUpdate() {
    if (isDestroyed) return;
    const Vector3 at = transform()->position();
    // Covers a tenth of the gap in a frame of 1/60 s. The clamp matters on long frames: 0.25 s
    // would give 1.5 and throw the shield past its station.
    const float k = std::clamp(6 * engine::Time::deltaTime, 0.0f, 1.0f);
    transform()->SetPosition(Flat(at + (Station() - Flat(at)) * k));
}

void CorruptedKingShield::TakeDamage(int damage, Vector3, OrbElement) {
    if (isDestroyed) return;
    SetCurrentHealth(currentHealth_ - damage);
    SetDamageTicks(0.1f);
    trap::Play(damagedSound.get());
    if (currentHealth_ > 0) return;
    isDestroyed = true;
    if (!deathDebris.empty())
        engine::Spawn(deathDebris, transform()->position() + Vector3(isLeftShield ? 0.0f : -1.0f, 0, 0));
    Park(CorruptedKing::kPark);
}

// ---- CorruptedKingEye

void CorruptedKingEye::Update() {
    engine::GameObject* pupil = kingEye.get();
    Character* knight = Character::active.get();
    if (!pupil || !knight) return;
    const Vector3 centre = transform()->position();
    const Vector3 to = Flat(knight->transform()->position() - centre);
    const float distance = to.magnitude();
    // Cuts the offset to radius_: at a distance of 5 the factor is 0.1 / 5 = 0.02, which leaves
    // 0.1. A knight nearer than that would give a factor above 1, so the clamp puts the goal on
    // him. Zero distance must not be divided by.
    const Vector3 goal = centre + to * std::clamp(distance > 0 ? radius_ / distance : 0.0f, 0.0f, 1.0f);
    const Vector3 at = pupil->transform()->position();
    pupil->transform()->SetPosition(at + (goal - at) * std::clamp(engine::Time::deltaTime, 0.0f, 1.0f));
}

// ---- the king's projectiles

void KingFireBullet::Describe(engine::Describer& d) {
    Bullet::Describe(d);
    d.Field("time", time);
    d.Op("OnWaterContact", &KingFireBullet::OnWaterContact);
}

// Turns the flight direction a little towards the knight each frame and flies at a steady 3.5,
// which replaces the speed of 5 that Fire gives at launch. At 1/60 s the turn covers 1/15 of the
// angle.
void KingFireBullet::UpdateBullet() {
    const float dt = engine::Time::deltaTime;
    const Vector3 at = transform()->position();
    Vector2 dir = velocity().normalized();
    const Vector2 to = Vector2(KnightAim(at) - at).normalized();
    if (dir.sqrMagnitude() == 0) dir = to;
    dir = Vector2::Slerp(dir, to, std::clamp(4 * dt, 0.0f, 1.0f)).normalized();
    SetDirection(Vector3(dir * 3.5f));
    if (!boss::Expire(this, time)) Bullet::UpdateBullet();
}

void KingFireBullet::OnTrigger(engine::GameObject* other) {
    if (IsKnight(other) && !gameObject()->IsDestroyRequested()) Bullet::OnTrigger(other);
}

void KingFireBullet::OnWaterContact() {
    if (gameObject()->IsDestroyRequested()) return;
    SpawnDestroyEffect();
    engine::Destroy(gameObject());
}

void KingWaterBullet::Describe(engine::Describer& d) {
    Bullet::Describe(d);
    d.Op("OnFireContact", &KingWaterBullet::OnFireContact);
}

// Stores a unit direction, not the point: from (0, 0) towards (3, 4) target becomes (0.6, 0.8),
// and UpdateBullet makes that a velocity of (0.9, 1.2). The sphere therefore does not stop at the
// point but flies on past it.
void KingWaterBullet::SetTarget(Vector3 point) {
    target = Flat(point - transform()->position()).normalized();
    isTargetLocked_ = true;
}

void KingWaterBullet::Puff() {
    SoundObject::SingletonPlay("KingWaterSpherePuff", transform()->position());
}

void KingWaterBullet::UpdateBullet() {
    if (isTargetLocked_) SetDirection(target * 1.5f);
    if (!boss::Expire(this, time_, "KingWaterSpherePuff")) Bullet::UpdateBullet();
}

void KingWaterBullet::OnTrigger(engine::GameObject* other) {
    if (!IsKnight(other) || gameObject()->IsDestroyRequested()) return;
    Puff();
    Bullet::OnTrigger(other);
}

void KingWaterBullet::OnFireContact() {
    if (gameObject()->IsDestroyRequested()) return;
    Puff();
    SpawnDestroyEffect();
    engine::Destroy(gameObject());
}

void KingStormStrike::Describe(engine::Describer& d) {
    Bullet::Describe(d);
    d.Field("deathRay", deathRay);
    d.Field("edgeCollider", edgeCollider);
    d.Field("stormCollider", stormCollider);
    trap::LayerMaskField(d, "groundLayer", "groundLayers", groundLayer);
    d.Field("strikeSound", strikeSound);
}

void KingStormStrike::Start() {
    const Vector3 at = transform()->position();
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast({at.x, at.y + 0.1f}, {0, 1}, 50, groundLayer);
    if (!hit) {
        engine::Destroy(gameObject());
        return;
    }
    // The top reaches 0.03 into the ceiling; under an Interactable it is drawn back by 0.35. A
    // ceiling at 10 thus gives 10.03 or 9.68.
    Vector3 top(hit.point.x, hit.point.y + 0.03f, at.z);
    if (hit.collider && hit.collider->GetComponent<Interactable>()) top.y -= 0.35f;
    // Point 0 is the top, point 1 the strike's foot.
    LayRay(deathRay.get(), {edgeCollider.get(), stormCollider.get()}, top, at);
    if (engine::LineRenderer* line = deathRay.get()) line->gameObject()->SetActive(true);
    if (engine::EdgeCollider2D* edge = edgeCollider.get()) edge->SetEnabled(true);
    trap::Play(strikeSound.get());
}

void KingStormStrike::UpdateBullet() {
    if (!boss::Expire(this, time_, "ScarletSplashMiss")) Bullet::UpdateBullet();
}

// Does not hand the contact to Bullet::OnTrigger as the king's other projectiles do, so the strike
// stays for its full time and a new contact can reach the knight's TakeDamage again.
void KingStormStrike::OnTrigger(engine::GameObject* other) {
    if (!IsKnight(other)) return;
    SoundObject::SingletonPlay("ScarletSplash", transform()->position());
    Character* knight = Character::active.get();
    knight->TakeDamage(knight->transform()->position());
}

// ---- CorruptedKing

void CorruptedKing::Describe(engine::Describer& d) {
    Boss::Describe(d);
    d.Field("headAnimator", headAnimator);
    d.Field("fireBulletSpawnEffect", fireBulletSpawnEffect);
    d.Field("fireBulletSpawnPoint", fireBulletSpawnPoint);
    d.Field("fireBulletPreff", fireBulletPreff);
    d.Field("waterSphereBulletPreff", waterSphereBulletPreff);
    d.Field("waterSpherePoints", waterSpherePoints);
    d.Field("stormStrikeBulletPreff", stormStrikeBulletPreff);
    d.Field("lightningEye", lightningEye);
    d.Field("lightningEyeAnimator", lightningEyeAnimator);
    d.Field("dopplerEffect", dopplerEffect);
    d.Field("head", head);
    d.Field("columns", columns);
    d.Field("shields", shields);
    d.Field("damagedSound", damagedSound);
    d.Field("damageIgnoredSound", damageIgnoredSound);
    d.Field("motionSwitchSound", motionSwitchSound);
    d.Field("lightningCastSound", lightningCastSound);
    d.Field("waterSphereCastSound", waterSphereCastSound);
    d.Field("shieldCastSound", shieldCastSound);
}

int CorruptedKing::PhaseFor(float h) { return h > 0.75f ? 0 : (h > 0.45f ? 1 : 2); }

bool CorruptedKing::anyColumnStanding() const {
    return std::any_of(columns.begin(), columns.end(), [](auto& c) { return c && !c->isDestroyed; });
}

// Also 0 when the head is missing, which OnUpdate takes for a defeat.
float CorruptedKing::GetBossHealth() {
    CorruptedKingHead* h = head.get();
    if (!h || h->maxHealth <= 0) return 0;
    return static_cast<float>(h->currentHealth()) / static_cast<float>(h->maxHealth);
}

// The numbers are positions in the room's roomPoints: 0 is the resting place, 0 to 2 the fire
// stations, 3 onward the water targets, 13 to 18 the column places and 19 to 26 the lightning
// places. Reordering that list moves the attacks.
Vector3 CorruptedKing::Point(int id) const {
    BossRoom* room = parentBossRoom.get();
    return room ? room->GetPosition(id) : transform()->position();
}

void CorruptedKing::HeadLook(int id) { trap::Animate(headAnimator.get(), id); }

void CorruptedKing::Trail(bool on) {
    if (DopplerEffect* d = dopplerEffect.get()) d->useEffect = on;
}

engine::GameObject* CorruptedKing::SpawnAttached(const engine::TemplateRef& t, Vector3 at) {
    if (t.empty()) return nullptr;
    return engine::Spawn(t, Flat(at), 0, transform());
}

// Columns and shields begin broken and out of the way. The opening glide fills phaseRoutine_, so
// no attack can start before the head has reached point 0.
void CorruptedKing::OnStart() {
    for (auto& c : columns)
        if (c) c->Park(kPark);
    for (auto& s : shields)
        if (s) s->Park(kPark);
    phaseRoutine_ = StartRoutine(MoveSelfAction(Point(0), true, 8));
}

engine::Routine CorruptedKing::MoveSelfAction(Vector3 target, bool endPhase, float speed) {
    trap::Play(motionSwitchSound.get());
    Trail(true);
    target = Flat(target);
    float last = std::numeric_limits<float>::max();
    while (CorruptedKingHead* h = head.get()) {
        if (boss::GlideStep(h->transform(), target, speed, last)) break;
        co_await engine::WaitForEndOfFrame();
    }
    // Only the opening glide, which stands in for a phase, empties the handle. Fire passes false:
    // clearing it there would let OnUpdate start a second phase beside the running one.
    if (endPhase) phaseRoutine_ = {};
    Trail(false);
}

void CorruptedKing::OnUpdate() {
    const float dt = engine::Time::deltaTime;
    idleSoundDelay_ -= dt;
    damageTime_ -= dt;
    if (isDefeated_) return;
    healTime_ -= dt;
    // Every 6 s the head regains 1 health for each standing column, so two columns give 2 and none
    // gives nothing.
    if (healTime_ <= 0) {
        healTime_ = 6;
        if (CorruptedKingHead* h = head.get()) {
            int standing = 0;
            for (auto& c : columns) standing += c && !c->isDestroyed;
            h->SetCurrentHealth(h->currentHealth() + standing);
        }
    }
    if (idleSoundDelay_ < 0) {
        idleSoundDelay_ = 3.5f;
        if (CorruptedKingHead* h = head.get()) SoundObject::SingletonPlay("CorruptedKingIdle", h->transform()->position());
    }
    const float h = GetBossHealth();
    // Zero health while no routine runs falls through to the code below, which starts a phase; the
    // next update then finds that one running and ends it here.
    if (h == 0 && phaseRoutine_.IsRunning()) {
        // The stop has to come before Death is started, or it would end Death too. isDefeated_
        // keeps this branch from being entered again.
        StopAllRoutines();
        isDefeated_ = true;
        phaseRoutine_ = StartRoutine(Death());
        return;
    }
    if (phaseRoutine_.IsRunning()) return;
    currentPhase_ = PhaseFor(h);
    phaseRoutine_ = StartRoutine(Phase(currentPhase_));
}

engine::Routine CorruptedKing::Phase(int phase) {
    if (phase == 0) {
        co_await Stone();
        co_await engine::WaitForSeconds(0.35f);
        co_await Fire();
        co_await engine::WaitForSeconds(0.35f);
        co_await Fire();
        co_await engine::WaitForSeconds(3.35f);
    } else if (phase == 1) {
        co_await Stone();
        co_await engine::WaitForSeconds(0.05f);
        co_await Water();
        co_await engine::WaitForSeconds(0.05f);
        co_await Fire();
        co_await engine::WaitForSeconds(0.05f);
    } else {
        co_await Stone();
        co_await engine::WaitForSeconds(0.05f);
        co_await Water();
        co_await engine::WaitForSeconds(0.05f);
        co_await Storm();
        co_await engine::WaitForSeconds(0.05f);
        co_await Storm();
        co_await engine::WaitForSeconds(0.75f);
        co_await Storm();
        co_await engine::WaitForSeconds(0.75f);
        co_await Storm();
        co_await engine::WaitForSeconds(0.05f);
        co_await Fire();
        co_await engine::WaitForSeconds(0.05f);
    }
    // Returns only once the columns are broken, so the king casts nothing new while they make him
    // immune. He can be hurt from then until the next columns rise, at the end of the following
    // phase.
    co_await RegenerateColumns();
    co_await engine::WaitForSeconds(1);
    phaseRoutine_ = {};
}

// Swaps sides on each call. isLeftShield_ starts true and is flipped first, so the first shield
// raised is the one at index 1. Index 0 is taken for the left side, yet a shield's own
// isLeftShield places it: list order and flags must agree.
engine::Routine CorruptedKing::Stone() {
    trap::Play(shieldCastSound.get());
    isLeftShield_ = !isLeftShield_;
    HeadLook(1);
    co_await engine::WaitForSeconds(1);
    auto raise = [this](std::size_t i) {
        if (i < shields.size())
            if (CorruptedKingShield* s = shields[i].get(); s && s->isDestroyed) s->AwakeShield();
    };
    raise(isLeftShield_ ? 0 : 1);
    if (GetBossHealth() <= 0.66f) raise(isLeftShield_ ? 1 : 0);
}

engine::Routine CorruptedKing::Fire() {
    static constexpr std::array<int, 3> kStations{0, 1, 2};
    co_await MoveSelfAction(Point(MathPlus::GetRandomNumber(kStations)), false, 6);
    HeadLook(0);
    const Vector3 at = fireBulletSpawnPoint ? fireBulletSpawnPoint->transform()->position()
                                            : (head ? head->transform()->position() : transform()->position());
    if (!fireBulletSpawnEffect.empty()) engine::Spawn(fireBulletSpawnEffect, Flat(at));
    if (engine::GameObject* go = SpawnAttached(fireBulletPreff, at)) {
        if (auto* b = go->GetComponent<KingFireBullet>()) {
            b->SetDirection(Flat(KnightAim(at) - at).normalized() * 5);
            currentFireBullet = b;
        }
    }
    co_await MoveSelfAction(Point(0), false, 6);
}

engine::Routine CorruptedKing::Water() {
    trap::Play(waterSphereCastSound.get());
    HeadLook(2);
    co_await engine::WaitForSeconds(2);
    // Held as references, because a sphere can burst during the 0.6 s of hovering. A failed spawn
    // still takes a slot, so sphere i keeps point 3 + i: if the second is gone, the third still
    // flies to point 5.
    std::vector<engine::Ref<KingWaterBullet>> spheres;
    for (auto& p : waterSpherePoints) {
        engine::GameObject* go = p ? SpawnAttached(waterSphereBulletPreff, p->transform()->position()) : nullptr;
        spheres.emplace_back(go ? go->GetComponent<KingWaterBullet>() : nullptr);
    }
    co_await engine::WaitForSeconds(0.6f);
    for (std::size_t i = 0; i < spheres.size(); ++i)
        if (KingWaterBullet* s = spheres[i].get(); s && !s->gameObject()->IsDestroyRequested())
            s->SetTarget(Point(3 + static_cast<int>(i)));
}

engine::Routine CorruptedKing::Storm() {
    static constexpr std::array<int, 8> kStrikes{19, 20, 21, 22, 23, 24, 25, 26};
    trap::Play(lightningCastSound.get());
    HeadLook(1);
    trap::Show(lightningEye.get(), true);
    trap::Animate(lightningEyeAnimator.get(), 0);
    co_await engine::WaitForSeconds(0.5f);
    const Vector3 at = Point(MathPlus::GetRandomNumber(kStrikes));
    if (!stormStrikeBulletPreff.empty()) engine::Spawn(stormStrikeBulletPreff, Flat(at));
}

// The two columns draw from separate groups of points, so they cannot be given the same number.
// The second joins at a health fraction of 0.33 or less. The closing loop looks four times a
// second and holds the phase open until no column stands.
engine::Routine CorruptedKing::RegenerateColumns() {
    static constexpr std::array<int, 3> kFirst{13, 14, 15}, kSecond{16, 17, 18};
    HeadLook(3);
    co_await engine::WaitForSeconds(1);
    if (!columns.empty() && columns[0]) columns[0]->AwakeColumn(Point(MathPlus::GetRandomNumber(kFirst)));
    if (GetBossHealth() <= 0.33f && columns.size() > 1 && columns[1])
        columns[1]->AwakeColumn(Point(MathPlus::GetRandomNumber(kSecond)));
    while (anyColumnStanding()) co_await engine::WaitForSeconds(0.25f);
}

// Accepts one hit in 0.35 s and takes 1 for it whatever the damage passed in, so a head of 20
// health needs 20 hits if it never heals. A hit refused because of a column uses up the 0.35 s
// too, as the timer is set before that check.
void CorruptedKing::TakeDamage(BossPart* source, int, Vector3 position, OrbElement element) {
    if (isDefeated_ || damageTime_ > 0 || !source) return;
    damageTime_ = 0.35f;
    idleSoundDelay_ = 1;
    if (anyColumnStanding()) {
        trap::Play(damageIgnoredSound.get());
        return;
    }
    trap::Play(damagedSound.get());
    source->ReturnDamage(1, position, element);
    source->SetDamageTicks(0.35f);
}

// The place is stored before the head is parked, and OnDefeat comes last, so that
// GetBossDeathPoint already has it to return.
engine::Routine CorruptedKing::Death() {
    if (CorruptedKingHead* h = head.get()) {
        deathPoint_ = h->transform()->position();
        h->DestroyPart();
        h->Park(kPark);
    }
    SoundObject::SingletonPlay("KingDefeated", deathPoint_);
    OnDefeat();
    co_return;
}

}  // namespace game
