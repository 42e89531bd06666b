/*
 * Moves, turns and scales objects by writing their transform, either once at the start or on every
 * frame or physics step; DebrisSimulation and RandomPhysics kick a rigid body instead. Several
 * components add their random part in Awake or Start to the setting itself, so from then on the
 * field holds the varied value. Eased moves cover a fraction of the remaining distance per frame,
 * clamped to 1 so that a long frame can't overshoot. DebrisSimulation also depends on the current
 * room.
 */
#include "fx/MotionEffects.h"

#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "fx/LogicArea.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(AnimateLocalPosition)
BRAZIER_REGISTER_COMPONENT(AnimateRotate)
BRAZIER_REGISTER_COMPONENT(FakeRotation)
BRAZIER_REGISTER_COMPONENT(AnimateScale)
BRAZIER_REGISTER_COMPONENT(FakeGravity)
BRAZIER_REGISTER_COMPONENT(DebrisSimulation)
BRAZIER_REGISTER_COMPONENT(RandomPhysics)
BRAZIER_REGISTER_COMPONENT(RandomPosition)
BRAZIER_REGISTER_COMPONENT(RandomRotation)
BRAZIER_REGISTER_COMPONENT(RandomScale)
BRAZIER_REGISTER_COMPONENT(MoveInLocalTransform)
BRAZIER_REGISTER_COMPONENT(OrbitalRotator)
BRAZIER_REGISTER_COMPONENT(FollowingLerping)
BRAZIER_REGISTER_COMPONENT(FreezePosition)
BRAZIER_REGISTER_COMPONENT(FreezeRotation)
BRAZIER_REGISTER_COMPONENT(FreezeScale)

using engine::Mathf::Clamp01;
using engine::Random::Range;
using engine::Time;
using engine::Vector2;
using engine::Vector3;

void AnimateLocalPosition::Describe(engine::Describer& d) {
    d.Field("localOffset", localOffset);
    d.Field("animationSpeed", animationSpeed);
    d.Field("usePingPong", usePingPong);
    d.Field("slowSpeedFactor", slowSpeedFactor);
    d.Field("randomSpeedMultiply", randomSpeedMultiply);
}
void AnimateLocalPosition::Awake() {
    animationSpeed += Range(-randomSpeedMultiply, randomSpeedMultiply);
    start_ = transform()->localPosition();
}
void AnimateLocalPosition::Update() {
    engine::Transform* t = transform();
    Vector3 p;
    // In both branches localOffset is the local position to reach, not an amount added to the
    // start. Ping-pong runs 0 to 10 and back, scaled to 0 to 1: at speed 0.25 one way takes 40
    // seconds. The other branch starts from the current position each frame, so it slows as it
    // gets near.
    if (usePingPong)
        p = Vector3::Lerp(start_, localOffset, engine::Mathf::PingPong(Time::time * animationSpeed, 10) * 0.1f);
    else
        p = Vector3::Lerp(t->localPosition(), localOffset, Clamp01(animationSpeed * Time::deltaTime));
    p.z = 0;
    t->SetLocalPosition(p);
    // The floor at zero stops the motion; a negative speed would turn it round. Easing may
    // therefore halt short of its goal.
    animationSpeed = std::max(0.0f, animationSpeed - slowSpeedFactor * Time::deltaTime);
}

void AnimateRotate::Describe(engine::Describer& d) {
    d.Field("angleAnimationSpeed", angleAnimationSpeed);
    d.Field("useRandom", useRandom);
    d.Field("randomOffset", randomOffset);
}
void AnimateRotate::Awake() {
    if (useRandom) angleAnimationSpeed += Range(-randomOffset, randomOffset);
}
void AnimateRotate::Update() {
    // The speed is subtracted, so a positive value lowers the angle, opposite to FakeRotation.
    transform()->SetLocalRotation(transform()->localRotation() - angleAnimationSpeed * Time::deltaTime);
}

void FakeRotation::Describe(engine::Describer& d) {
    d.Field("stepAngle", stepAngle);
    d.Field("randomFactor", randomFactor);
}
// With the defaults the result lies between -130 and 70 degrees a second, so pieces may spin
// either way.
void FakeRotation::Awake() { stepAngle += Range(-randomFactor, randomFactor); }
void FakeRotation::Update() {
    transform()->SetLocalRotation(transform()->localRotation() + stepAngle * Time::deltaTime);
}

void AnimateScale::Describe(engine::Describer& d) {
    d.Field("step", step);
    d.Field("scale", scale);
}
void AnimateScale::FixedUpdate() {
    Vector3 s = transform()->localScale();
    const float grow = step * Time::fixedDeltaTime;
    // The test is made per axis and per step. A negative step shrinks an axis until it is no
    // longer above scale, then leaves it; a positive step keeps it above scale, so growth doesn't
    // end by itself.
    if (s.x > scale) s.x += grow;
    if (s.y > scale) s.y += grow;
    if (s.z > scale) s.z += grow;
    transform()->SetLocalScale(s);
}

void FakeGravity::Describe(engine::Describer& d) {
    d.Field("physicsSpeed", physicsSpeed);
    d.Field("impulse", impulse);
    d.Field("randomFactor", randomFactor);
    d.Field("isInverseGravity", isInverseGravity);
    d.Field("lockGravity", lockGravity);
}
void FakeGravity::Start() {
    impulse += Vector3(Range(-randomFactor.x, randomFactor.x), Range(-randomFactor.y, randomFactor.y), 0);
    // With lockGravity the field changes meaning: from an offset, random part included, it becomes
    // the world point that Update eases to. Adding the position a second time would shift that
    // point.
    if (lockGravity) impulse += transform()->position();
}
void FakeGravity::Update() {
    engine::Transform* t = transform();
    const float k = Clamp01(Time::deltaTime * physicsSpeed);
    if (lockGravity) {
        t->SetPosition(Vector3::Lerp(t->position(), impulse, k));
        return;
    }
    t->Translate(impulse * Time::deltaTime);
    // The velocity eases towards a unit vector, so the fall settles near one unit a second instead
    // of speeding up without end. From y = 2 with k = 0.1 the next value is 2 + (-1 - 2) * 0.1 =
    // 1.7.
    impulse = Vector3::Lerp(impulse, isInverseGravity ? Vector3::up() : Vector3::down(), k);
}

void DebrisSimulation::Describe(engine::Describer& d) {
    d.Field("debrisPhysics", debrisPhysics);
    d.Field("randomMinForce", randomMinForce);
    d.Field("randomMaxForce", randomMaxForce);
    d.Field("angleForce", angleForce);
    d.Field("angle", angle);
    d.Field("checkLogicOrDestroy", checkLogicOrDestroy);
}
void DebrisSimulation::Awake() {
    if (!debrisPhysics) debrisPhysics = GetComponent<engine::Rigidbody2D>();
    // One draw drives both the push and the spin, so a piece thrown harder also turns harder.
    speed_ = Range(randomMinForce, randomMaxForce);
    // The raw offset from the parent, not normalised: pieces farther out fly faster.
    direction_ = Vector2(transform()->localPosition());
}
void DebrisSimulation::Start() {
    // The room test comes first, so a rejected piece gets no impulse. Without a current room each
    // piece that asks for the test is removed.
    if (checkLogicOrDestroy && !IsInsideCurrentRoom(transform()->position())) {
        engine::Destroy(gameObject());
        return;
    }
    engine::Rigidbody2D* body = debrisPhysics.get();
    if (!body) return;
    // At speed 2 a piece 0.5 from the parent gets an impulse of 1, and one 2 away gets 4.
    body->AddImpulse(direction_ * speed_);
    if (angleForce) {
        const float sign = Range(0, 100) <= 50 ? -1.0f : 1.0f;
        // The sign is random and the size is not: speed 1.5 with angle 15 gives 22.5 one way or
        // the other.
        body->AddTorque(sign * speed_ * angle, engine::ForceMode2D::Impulse);
    }
}

void RandomPhysics::Describe(engine::Describer& d) {
    d.Field("rb", rb);
    d.Field("randomForce", randomForce);
    d.Field("randomTorque", randomTorque);
}
void RandomPhysics::OnEnable() {
    if (!rb) rb = GetComponent<engine::Rigidbody2D>();
    engine::Rigidbody2D* body = rb.get();
    if (!body) return;
    body->AddTorque(Range(-randomTorque, randomTorque), engine::ForceMode2D::Impulse);
    // One factor scales both axes, so the kick stays on the line of randomForce, forwards or
    // backwards: (2, 4) with -0.5 gives (-1, -2). It is repeated on each enable.
    body->AddImpulse(randomForce * Range(-1.0f, 1.0f));
}

void RandomPosition::Describe(engine::Describer& d) {
    d.Field("randomX", randomX);
    d.Field("randomY", randomY);
    d.Field("randomZ", randomZ);
    d.Field("fromPosition", fromPosition);
    d.Field("ToPosition", ToPosition);
    d.Field("isLocal", isLocal);
}
void RandomPosition::Start() {
    engine::Transform* t = transform();
    // Read and written in the same space, so axes that aren't randomised keep their value.
    Vector3 p = isLocal ? t->localPosition() : t->position();
    if (randomX) p.x = Range(fromPosition.x, ToPosition.x);
    if (randomY) p.y = Range(fromPosition.y, ToPosition.y);
    if (randomZ) p.z = Range(fromPosition.z, ToPosition.z);
    if (isLocal) t->SetLocalPosition(p);
    else t->SetPosition(p);
}

void RandomRotation::Describe(engine::Describer& d) {
    d.Field("randomX", randomX);
    d.Field("randomY", randomY);
    d.Field("randomZ", randomZ);
    d.Field("fromRotation", fromRotation);
    d.Field("ToRotation", ToRotation);
}
void RandomRotation::Start() {
    if (randomZ) transform()->SetLocalRotation(Range(fromRotation.z, ToRotation.z));
}

void RandomScale::Describe(engine::Describer& d) {
    d.Field("chain", chain);
    d.Field("randomX", randomX);
    d.Field("randomY", randomY);
    d.Field("randomZ", randomZ);
    d.Field("fromScale", fromScale);
    d.Field("ToScale", ToScale);
}
void RandomScale::Start() {
    Vector3 s = transform()->localScale();
    if (randomX) s.x = Range(fromScale.x, ToScale.x);
    // Chaining keeps the scale uniform and ignores randomY and randomZ. Without randomX the
    // present x scale is copied to the other axes.
    if (chain) {
        s.y = s.z = s.x;
    } else {
        if (randomY) s.y = Range(fromScale.y, ToScale.y);
        if (randomZ) s.z = Range(fromScale.z, ToScale.z);
    }
    transform()->SetLocalScale(s);
}

void MoveInLocalTransform::Describe(engine::Describer& d) {
    d.Field("moveDelay", moveDelay);
    d.Field("position", position);
}
void MoveInLocalTransform::FixedUpdate() {
    timer_ += Time::fixedDeltaTime;
    // The small tolerance absorbs rounding in the summed steps: five steps of 0.02 could fall just
    // short of 0.1 and cost a whole extra step. A zero delay moves on every step.
    if (timer_ + 1e-5f < moveDelay) return;
    timer_ = 0;
    transform()->SetLocalPosition(transform()->localPosition() + position);
}

void OrbitalRotator::Describe(engine::Describer& d) {
    d.Field("radius", radius);
    d.Field("offset", offset);
    d.Field("parts", parts);
}
void OrbitalRotator::Update() {
    angle_ += 50 * Time::deltaTime;
    if (angle_ >= 360) angle_ = 0;
    if (parts.empty()) return;
    const Vector3 centre = transform()->position() + offset;
    // The empty list has returned above, so there is no division by zero. Three parts stand 120
    // degrees apart.
    const float spread = 360.0f / static_cast<float>(parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        engine::GameObject* part = parts[i].get();
        // A missing part still holds its slot, so the others keep their angles and a gap remains.
        if (!part) continue;
        const float a = (angle_ + static_cast<float>(i) * spread) * engine::Mathf::Deg2Rad;
        const float r = 1.2f * radius;
        part->transform()->SetPosition(centre + Vector3(r * std::cos(a), r * std::sin(a), 0));
    }
}

void FollowingLerping::Update() {
    engine::GameObject* target = targetObject.get();
    if (!target) return;
    engine::Transform* t = transform();
    Vector3 to = target->transform()->position();
    // Beyond this distance the follower jumps, since easing covers only about deltaTime of the gap
    // per frame: 0.2 units for a gap of 10 at 0.02 s.
    if (Vector3::Distance(t->position(), to) > kSnapDistance) {
        t->SetPosition(to);
        return;
    }
    Vector3 p = Vector3::Lerp(t->position(), to, Clamp01(Time::deltaTime));
    p.z = 0;
    t->SetPosition(p);
}

void FreezePosition::Describe(engine::Describer& d) {
    d.Field("prolongedAction", prolongedAction);
    d.Field("freezeX", freezeX);
    d.Field("freezeY", freezeY);
    d.Field("freezeZ", freezeZ);
    d.Field("position", position);
}
void FreezePosition::Apply() {
    Vector3 p = transform()->position();
    if (freezeX) p.x = position.x;
    if (freezeY) p.y = position.y;
    if (freezeZ) p.z = position.z;
    transform()->SetPosition(p);
}
void FreezePosition::FixedUpdate() {
    // Start has already applied the lock once, so a one-shot lock removes just this component and
    // leaves the object in place.
    if (prolongedAction) Apply();
    else engine::Destroy(this);
}

void FreezeRotation::Describe(engine::Describer& d) {
    d.Field("prolongedAction", prolongedAction);
    d.Field("freezeX", freezeX);
    d.Field("freezeY", freezeY);
    d.Field("freezeZ", freezeZ);
    d.Field("rotation", rotation);
}
void FreezeRotation::Apply() {
    if (freezeZ) transform()->SetRotation(rotation.z);
}
// Unlike FreezePosition, a lasting lock is renewed per frame, not per physics step.
void FreezeRotation::Update() {
    if (prolongedAction) Apply();
    else engine::Destroy(this);
}

}  // namespace game
