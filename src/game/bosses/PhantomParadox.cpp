/*
 * Runs the boss fight from OnUpdate, which starts one phase routine at a time, and only when no
 * routine runs and the active bodies are idle. Casting and Rays alternate through currentPhase_,
 * while a hit or a change in the number of bodies sets needShuffle_ and puts Shuffle first. A
 * phase routine gives the bodies their moves and rays, then polls AllIdle, which reads the handle
 * each body clears when its action ends. Clearing phaseRoutine_ at the end of a phase is what lets
 * OnUpdate choose the next one. Death interrupts a running phase once the health reads zero.
 */
#include "game/bosses/PhantomParadox.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "audio/DopplerEffect.h"
#include "audio/SoundObject.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "fx/SmartAnimator.h"
#include "game/bosses/BossMotion.h"
#include "game/bosses/BossRoom.h"
#include "game/character/Character.h"
#include "game/world/TrapParts.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(PhantomParadoxPart)
BRAZIER_REGISTER_COMPONENT(PhantomParadoxBullet)
BRAZIER_REGISTER_COMPONENT(PhantomParadox)

using engine::Vector2;
using engine::Vector3;

using boss::Flat;

namespace {
// Degrees run counter-clockwise from the positive x axis, and the centre's z is kept: radius 5 at
// 90 degrees gives the point 5 above the centre.
Vector3 OnCircle(Vector3 centre, float radius, float degrees) {
    const float r = degrees * engine::Mathf::Deg2Rad;
    return centre + Vector3(std::cos(r), std::sin(r), 0) * radius;
}
// Rotates counter-clockwise and keeps the length, so speed survives a turn: (4, 0) turned by 10
// degrees becomes about (3.94, 0.69).
Vector2 Turn(Vector2 v, float degrees) {
    const float r = degrees * engine::Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// ---- PhantomParadoxPart

void PhantomParadoxPart::Describe(engine::Describer& d) {
    BossPart::Describe(d);
    d.Field("deathRayOrb", deathRayOrb);
    d.Field("deathRayLine", deathRayLine);
    d.Field("dopplerEffect", dopplerEffect);
    d.Field("motionSwitchSound", motionSwitchSound);
    d.Field("deathRaySound", deathRaySound);
    d.Field("deathRayStartSound", deathRayStartSound);
    d.Field("deathRayEndSound", deathRayEndSound);
    d.Field("isActive", isActive);
}

void PhantomParadoxPart::Look(int animation) { trap::Animate(partAnimator.get(), animation); }

void PhantomParadoxPart::Trail(bool on) {
    if (DopplerEffect* d = dopplerEffect.get()) d->useEffect = on;
}

void PhantomParadoxPart::RayAngle(float degrees) {
    if (engine::GameObject* line = deathRayLine.get()) line->transform()->SetRotation(degrees);
}

// Clears the handle as well as stopping the routines, so the body counts as idle at once. The
// trail, sound and ray must be switched off here because a stopped routine never reaches its own
// closing steps.
void PhantomParadoxPart::StopAction() {
    StopAllRoutines();
    paradoxPhantomAction = {};
    Trail(false);
    trap::Mute(deathRaySound.get(), true);
    trap::Show(deathRayLine.get(), false);
    if (deathRayOrb) trap::Show(deathRayOrb->gameObject(), false);
}

// Glides one step a frame until GlideStep reports arrival. With `settle` the move is a whole
// action: it rests 0.3 seconds and then clears the handle. RayAction passes false because the
// handle is then its own, and clearing it on arrival would make the body look idle while its ray
// is still to come.
engine::Routine PhantomParadoxPart::Move(Vector3 point, float speed, bool settle) {
    trap::Play(motionSwitchSound.get());
    Trail(true);
    float last = std::numeric_limits<float>::max();
    while (!boss::GlideStep(transform(), point, speed, last)) co_await engine::NextFrame();
    Trail(false);
    if (settle) {
        co_await engine::WaitForSeconds(0.3f);
        paradoxPhantomAction = {};
    }
}

// Replaces the stored handle without stopping an action already under way, so call it on an idle
// body or after StopAction; otherwise two routines would move the same transform.
void PhantomParadoxPart::MoveSelf(Vector3 point) {
    trap::Mute(deathRaySound.get(), true);
    paradoxPhantomAction = StartRoutine(Move(point, 8, true));
}

void PhantomParadoxPart::MoveDeathRayCircle(Vector3 point) {
    paradoxPhantomAction = StartRoutine(RayAction(Ray::Circle, point, point, 0));
}

void PhantomParadoxPart::MoveDeathRayLine(Vector3 a, Vector3 b, float angle) {
    paradoxPhantomAction = StartRoutine(RayAction(Ray::Line, a, b, angle));
}

void PhantomParadoxPart::MoveDeathRaySolid(Vector3 point, float angle) {
    paradoxPhantomAction = StartRoutine(RayAction(Ray::Solid, point, point, angle));
}

// Shared course of the three rays: glide to `a`, charge, sweep or hold, fade out. The handle stays
// set throughout, so the phase routines wait for the fade as well as the ray.
engine::Routine PhantomParadoxPart::RayAction(Ray kind, Vector3 a, Vector3 b, float angle) {
    Look(0);
    co_await Move(a, 12.5f, false);
    trap::Play(deathRayStartSound.get());
    Look(1);
    co_await engine::WaitForSeconds(0.1f);
    trap::Mute(deathRaySound.get(), false);
    float rayAngle = kind == Ray::Circle ? 0 : angle;
    // The angle is set while the line is still hidden, so the ray does not appear at the angle
    // left by an earlier one. The line, and with it the hazard, follows 0.3 seconds later.
    RayAngle(rayAngle);
    trap::Show(deathRayLine.get(), false);
    if (SmartAnimator* orb = deathRayOrb.get()) {
        orb->gameObject()->SetActive(true);
        orb->SetAnimation(0);
    }
    co_await engine::WaitForSeconds(0.3f);
    trap::Show(deathRayLine.get(), true);
    if (kind == Ray::Circle) {
        // One full clockwise turn at 17.5 degrees a second takes about 20.6 seconds. `turned`
        // measures the sweep apart from the angle itself.
        float turned = 0;
        while (turned > -360) {
            const float step = 17.5f * engine::Time::deltaTime;
            turned -= step;
            rayAngle -= step;
            RayAngle(rayAngle);
            co_await engine::NextFrame();
        }
    } else {
        // t grows by 0.25 a second, so this part lasts 8 seconds. For a line, PingPong takes the
        // body from a to b in the first 4 seconds and back in the next 4: at t = 1.5 it is halfway
        // home. A solid ray only holds its place for that time.
        float t = 0;
        while (t < 2) {
            t += 0.25f * engine::Time::deltaTime;
            if (kind == Ray::Line) transform()->SetPosition(Flat(a + (b - a) * engine::Mathf::PingPong(t, 1)));
            co_await engine::NextFrame();
        }
    }
    trap::Play(deathRayEndSound.get());
    Look(3);
    trap::Animate(deathRayOrb.get(), 2);
    trap::Mute(deathRaySound.get(), true);
    trap::Show(deathRayLine.get(), false);
    // The hazard is already gone; this leaves the orb time for its closing animation before it is
    // hidden, and only then is the body idle.
    co_await engine::WaitForSeconds(0.3f);
    if (deathRayOrb) trap::Show(deathRayOrb->gameObject(), false);
    paradoxPhantomAction = {};
}

// ---- PhantomParadoxBullet

void PhantomParadoxBullet::Describe(engine::Describer& d) {
    Bullet::Describe(d);
    d.Field("time", time);
    d.Field("paradoxBulletPreff", paradoxBulletPreff);
    d.Field("duplicatesTime", duplicatesTime);
}

void PhantomParadoxBullet::UpdateBullet() {
    const float dt = engine::Time::deltaTime;
    duplicateTime_ -= dt;
    time -= dt;
    // An empty template means no split, and the count is not spent either.
    if (duplicateTime_ <= 0 && duplicatesTime > 0 && !paradoxBulletPreff.empty()) {
        --duplicatesTime;
        // The velocity is read before this bullet turns, so both halves branch from the same
        // course.
        const Vector2 v = velocity();
        engine::Transform* parent = transform()->parent();
        const Vector3 at = transform()->position();
        const Vector3 scale = transform()->localScale() * (1 / 1.5f);
        engine::GameObject* go = engine::Spawn(paradoxBulletPreff, at, 0, parent);
        if (auto* copy = go ? go->GetComponent<PhantomParadoxBullet>() : nullptr) {
            // The copy starts at this bullet's size, so that each split is smaller than the last.
            copy->transform()->SetLocalScale(scale);
            // The copy gets the count already lowered and the time left, not fresh values, so the
            // splitting ends and the whole family expires together. Six rounds turn one bullet
            // into up to 64, each about 0.09 of the first one's scale.
            copy->duplicatesTime = duplicatesTime;
            copy->time = time;
            copy->SetDirection(Vector3(Turn(v, 10)));
        }
        transform()->SetLocalScale(scale);
        SetDirection(Vector3(Turn(v, -10)));
        duplicateTime_ = 0.5f;
    }
    // Returns before the base update, so an expired bullet does not move on after its destroy
    // effect.
    if (time <= 0) {
        SoundObject::SingletonPlay("PhantomBulletMiss", transform()->position());
        SpawnDestroyEffect();
        engine::Destroy(gameObject());
        return;
    }
    Bullet::UpdateBullet();
}

// Other objects are ignored, and so is a bullet already due for destruction, so one that has
// expired or hit cannot strike again before it is removed.
void PhantomParadoxBullet::OnTrigger(engine::GameObject* other) {
    if (!IsKnight(other) || gameObject()->IsDestroyRequested()) return;
    SoundObject::SingletonPlay("PhantomBullet", transform()->position());
    Bullet::OnTrigger(other);
}

// ---- PhantomParadox

void PhantomParadox::Describe(engine::Describer& d) {
    Boss::Describe(d);
    d.Field("parts", parts);
    d.Field("bullet", bullet);
    d.Field("damagedSound", damagedSound);
    d.Field("ignoredSound", ignoredSound);
    d.Field("bulletCastSound", bulletCastSound);
}

// The real body counts as active whenever it exists, whatever its flag says; phantoms go by
// isActive, which Shuffle sets.
bool PhantomParadox::active(int i) const {
    PhantomParadoxPart* b = body(i);
    return b && (i == 0 || b->isActive);
}

int PhantomParadox::ActiveCount() const {
    int n = 1;
    for (int i = 1; i < static_cast<int>(parts.size()); ++i) n += active(i);
    return n;
}

// The comparisons are strict: exactly 0.8 still gives one body, 0.79 gives two and 0.5 gives
// three.
int PhantomParadox::WantedFor(float h) { return 1 + (h < 0.8f) + (h < 0.6f) + (h < 0.4f) + (h < 0.2f); }

// Capped by the bodies in the list, so ActiveCount can reach this number and OnUpdate does not ask
// for shuffles without end.
int PhantomParadox::WantedCount() const {
    return std::min(WantedFor(Health()), static_cast<int>(parts.size()));
}

// Inactive bodies are skipped, so a parked phantom cannot hold up a phase.
bool PhantomParadox::AllIdle() const {
    for (int i = 0; i < static_cast<int>(parts.size()); ++i)
        if (active(i) && !body(i)->isIdle()) return false;
    return true;
}

float PhantomParadox::GetBossHealth() { return Health(); }

// A missing real body or a maximum of zero or less reads as 0, which also avoids dividing by zero.
float PhantomParadox::Health() const {
    PhantomParadoxPart* real = body(0);
    if (!real || real->maxHealth <= 0) return 0;
    return static_cast<float>(real->currentHealth()) / static_cast<float>(real->maxHealth);
}

Vector3 PhantomParadox::Point(int id) const {
    BossRoom* room = parentBossRoom.get();
    return room ? room->GetPosition(id) : transform()->position();
}

// Stops the sound first so that a repeat starts from the beginning, and places it before it plays.
void PhantomParadox::Restart(SoundObject* sound, Vector3 at) {
    if (!sound) return;
    sound->Stop();
    sound->SetPointDependence(Vector2(at));
    sound->Play();
}

void PhantomParadox::TakeDamage(BossPart* source, int damage, Vector3 position, OrbElement element) {
    if (isDefeated_ || !source) return;
    // A hit on a phantom gives only a sound and the hit ticks: no damage, no shuffle, and no pause
    // that would shield the real body.
    if (source != body(0)) {
        Restart(ignoredSound.get(), source->transform()->position() + Vector3(0, 1.5f, 0));
        source->SetDamageTicks(0.35f);
        return;
    }
    // Hits on the real body within 0.35 seconds of the last counted one are dropped. One that
    // counts is limited to 5, so a blow of 12 passes on 5.
    if (damageTime_ > 0) return;
    idleSoundDelay_ = 1;
    damageTime_ = 0.35f;
    trap::Play(damagedSound.get());
    needShuffle_ = true;
    source->ReturnDamage(std::clamp(damage, 0, 5), position, element);
    source->SetDamageTicks(0.35f);
}

void PhantomParadox::OnBossIntroduction() {
    for (int i = 1; i < static_cast<int>(parts.size()); ++i)
        if (PhantomParadoxPart* p = body(i)) p->Park(kPark);
    currentPhase_ = 0;
    if (PhantomParadoxPart* real = body(0)) real->MoveSelf(Point(0));
}

void PhantomParadox::OnUpdate() {
    const float dt = engine::Time::deltaTime;
    idleSoundDelay_ -= dt;
    damageTime_ -= dt;
    if (isDefeated_) return;
    // The source is drawn from all active bodies, phantoms included, so the sound does not give
    // away the real one.
    if (idleSoundDelay_ < 0) {
        idleSoundDelay_ = 3.5f;
        std::vector<int> bodies;
        for (int i = 0; i < static_cast<int>(parts.size()); ++i)
            if (active(i)) bodies.push_back(i);
        const int pick = bodies[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(bodies.size())))];
        SoundObject::SingletonPlay("PhantomParadoxIdle", body(pick)->transform()->position() + Vector3(0, 2, 0));
    }
    // Death takes over only from a running phase. If the health reaches zero between phases, the
    // code below starts one as soon as the bodies are idle, and the next frame ends it here. The
    // flag is set first so that later updates and hits are ignored.
    if (GetBossHealth() == 0 && phaseRoutine_.IsRunning()) {
        StopAllRoutines();
        isDefeated_ = true;
        phaseRoutine_ = StartRoutine(Death());
        return;
    }
    if (ActiveCount() != WantedCount()) needShuffle_ = true;
    if (!AllIdle() || phaseRoutine_.IsRunning()) return;
    // With one body wanted, the flag stays set until a phantom is due. It is cleared before the
    // routine starts, so a hit during the shuffle asks for another.
    if (WantedCount() > 1 && needShuffle_) {
        needShuffle_ = false;
        phaseRoutine_ = StartRoutine(Shuffle());
    } else {
        phaseRoutine_ = StartRoutine(currentPhase_ == 0 ? Casting() : Rays());
    }
}

// The bullet starts 3 above the body and aims 1 above the knight's position, with a direction of
// length 4. An attached bullet becomes a child of the boss object, and its copies inherit that
// parent.
void PhantomParadox::ShootFrom(PhantomParadoxPart* from, bool attached) {
    if (!from || bullet.empty()) return;
    const Vector3 at = Flat(from->transform()->position() + Vector3(0, 3, 0));
    Character* knight = Character::active.get();
    const Vector3 aim = knight ? knight->transform()->position() + Vector3(0, 1, 0) : at;
    engine::GameObject* go = engine::Spawn(bullet, at, 0, attached ? transform() : nullptr);
    if (Bullet* b = go ? go->GetComponent<Bullet>() : nullptr) b->SetDirection(Flat(aim - at).normalized() * 4);
}

engine::Routine PhantomParadox::WaitAllIdle() {
    while (!AllIdle()) co_await engine::NextFrame();
}

// Bodies cast in turn, about 2.25 seconds each, so five take a little over 11 seconds. The body is
// fetched again after the wait because it may be gone by then.
engine::Routine PhantomParadox::Casting() {
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
        PhantomParadoxPart* p = body(i);
        if (!active(i)) continue;
        Restart(bulletCastSound.get(), p->transform()->position() + Vector3(0, 1.5f, 0));
        p->Look(4);
        co_await engine::WaitForSeconds(0.9f);
        if ((p = body(i))) ShootFrom(p, false);
        co_await engine::WaitForSeconds(1.35f);
    }
    currentPhase_ = WantedCount() > 1 ? 1 : 0;
    phaseRoutine_ = {};
}

// Never clears phaseRoutine_ itself: each way out ends in Shuffle, which does. Nothing that relies
// on the phase still being held may follow that call.
engine::Routine PhantomParadox::Rays() {
    currentPhase_ = 0;
    const int n = ActiveCount();
    PhantomParadoxPart* real = body(0);
    if (n == 1 || !real) {
        co_await Shuffle();
        co_return;
    }
    const Vector3 middle = Point(0);
    // The active phantoms are taken to be indices 1 to n - 1, which holds because Shuffle
    // activates bodies from the front of the list.
    if (n == 2) {
        body(1)->MoveDeathRayCircle(middle);
    } else if (n == 3) {
        real->MoveSelf(middle);
        body(1)->MoveDeathRayLine(Point(4), Point(3), 90);
        body(2)->MoveDeathRayLine(Point(1), Point(2), -90);
    } else {
        const int a = engine::Random::Range(0, 360);
        // The phantoms share the circle evenly from a random start: with n = 4 they stand 120
        // degrees apart, with n = 5, 90. Each ray is set at a right angle to its body's direction
        // from the middle.
        const int s = 360 / (n - 1);
        real->MoveSelf(middle);
        for (int i = 1; i < n; ++i) {
            const float theta = static_cast<float>(s * (i - 1) + a);
            if (PhantomParadoxPart* p = body(i)) p->MoveDeathRaySolid(OnCircle(middle, 3, theta), theta + 90);
        }
    }
    // The real body casts and moves while the rays sweep; every pass waits at least a frame.
    while (!AllIdle()) {
        real = body(0);
        if (real && real->isIdle()) {
            Restart(bulletCastSound.get(), real->transform()->position() + Vector3(0, 1.5f, 0));
            real->Look(4);
            co_await engine::WaitForSeconds(0.9f);
            ShootFrom(body(0), true);
            co_await engine::WaitForSeconds(1.35f);
            // The move is not awaited. If it outlasts the pause below, the next pass finds the
            // real body busy and just waits a frame.
            if ((real = body(0))) real->MoveSelf(OnCircle(middle, 5, static_cast<float>(engine::Random::Range(0, 360))));
            co_await engine::WaitForSeconds(1.35f);
        } else {
            co_await engine::NextFrame();
        }
    }
    co_await Shuffle();
}

engine::Routine PhantomParadox::Shuffle() {
    const Vector3 p = Point(0);
    auto lookAll = [this] {
        for (int i = 0; i < static_cast<int>(parts.size()); ++i)
            if (active(i)) {
                body(i)->Look(0);
                body(i)->Look(5);
            }
    };
    lookAll();
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
        if (!active(i)) continue;
        body(i)->MoveSelf(p);
        co_await engine::WaitForSeconds(0.2f);
    }
    co_await WaitAllIdle();
    // Read after the gathering, so health lost meanwhile already counts. New phantoms become
    // active at the shared middle point, where they overlap the others before the spread.
    const int wanted = WantedCount();
    for (int i = 0; i < wanted; ++i)
        if (PhantomParadoxPart* b = body(i)) {
            b->isActive = true;
            b->transform()->SetPosition(Flat(p));
        }
    const int count = ActiveCount();
    const int s = 360 / count;
    // Turns the ring by a whole number of slots: with three bodies the first goes to 0, 120 or 240
    // degrees. The places stay the same, but which body takes which one changes.
    const int r0 = s * engine::Random::Range(0, count);
    lookAll();
    for (int j = 0; j < count; ++j) {
        if (PhantomParadoxPart* b = body(j)) b->MoveSelf(OnCircle(p, 5, static_cast<float>(s * j + r0)));
        co_await engine::WaitForSeconds(0.2f);
    }
    co_await WaitAllIdle();
    phaseRoutine_ = {};
}

engine::Routine PhantomParadox::Death() {
    deathPoint_ = Point(0);
    for (int i = 0; i < static_cast<int>(parts.size()); ++i) {
        if (!active(i)) continue;
        PhantomParadoxPart* b = body(i);
        // Stopping the phase did not end the bodies' own actions, so each is stopped before its
        // new move; an old glide or ray would otherwise fight it for the transform.
        b->StopAction();
        b->Look(0);
        b->MoveSelf(deathPoint_);
    }
    co_await WaitAllIdle();
    // Phantoms are parked only after everyone has gathered, leaving the real body alone at the
    // death point when it is destroyed and the defeat is reported.
    for (int i = 1; i < static_cast<int>(parts.size()); ++i)
        if (PhantomParadoxPart* b = body(i)) b->Park(kPark);
    if (PhantomParadoxPart* real = body(0)) real->DestroyPart();
    OnDefeat();
}

}  // namespace game
