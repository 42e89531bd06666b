/*
 * Gives a component's motion settings to a Box2D body and reads the live state back. While body_
 * is null the fields hold the values and pushes are stored up; once it is set, setters write to
 * the body too, either directly or by having PhysicsImpl refresh it through BodyChanged. Angles
 * are degrees in this interface and radians in Box2D, so they are converted at each crossing.
 * Velocities and poses are read from the body when there is one, because the simulation changes
 * them there.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/detail/PhysicsInternal.h"

namespace engine {

BRAZIER_REGISTER_COMPONENT(Rigidbody2D)

namespace {
bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
// Returns true when the caller must give up, having logged the reason, so callers test it before
// changing anything.
bool Refuse(const Rigidbody2D* rb, const char* what, bool ok) {
    if (!ok) Log::Error(std::string("[Physics] ") + what + " of '" + rb->name() + "' is not finite; ignored");
    return !ok;
}
}  // namespace

// Exists is asked first so that a component destroyed without any physics state does not call Get.
Rigidbody2D::~Rigidbody2D() {
    if (detail::PhysicsImpl::Exists()) detail::PhysicsImpl::Get().Unregister(this, false);
}

void Rigidbody2D::OnEnable() { detail::PhysicsImpl::Get().Register(this); }

void Rigidbody2D::OnDisable() {
    if (registered_) detail::PhysicsImpl::Get().Unregister(this, true);
}

// Velocities are pushed here because Describe copies the body's values over the fields when
// writing, which would undo an edit that never reached the body.
void Rigidbody2D::OnFieldsChanged() {
    if (!body_) return;
    body_->body->SetLinearVelocity(detail::ToB2(velocity_));
    body_->body->SetAngularVelocity(angularVelocity_ * Mathf::Deg2Rad);
    detail::PhysicsImpl::Get().BodyChanged(this);
}

void Rigidbody2D::Describe(Describer& d) {
    // The body's velocity moves on with each step while the fields keep the last value set, so
    // they are refreshed before being written out. When reading, the fields are the destination
    // and are left alone.
    if (!d.reading() && body_) {
        velocity_ = velocity();
        angularVelocity_ = angularVelocity();
    }
    d.Field("bodyType", bodyType_);
    d.Field("mass", mass_);
    d.Field("gravityScale", gravityScale_);
    d.Field("drag", drag_);
    d.Field("angularDrag", angularDrag_);
    d.Field("freezeRotation", freezeRotation_);
    d.Field("simulated", simulated_);
    d.Field("collisionDetectionMode", collisionDetection_);
    d.Field("velocity", velocity_);
    d.Field("angularVelocity", angularVelocity_);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    // Setting the same type again must not remake the fixtures.
    if (bodyType_ == type) return;
    bodyType_ = type;
    // A dynamic body's shapes carry density; the fixtures are remade for the new kind.
    if (body_) {
        detail::PhysicsImpl::Get().BodyChanged(this);
        for (Collider2D* c : body_->colliders) detail::PhysicsImpl::Get().ShapeChanged(c);
    }
}

Vector2 Rigidbody2D::velocity() const { return body_ ? detail::FromB2(body_->body->GetLinearVelocity()) : velocity_; }

// Box2D wakes a sleeping body for a non-zero velocity and ignores the call on a static one.
void Rigidbody2D::SetVelocity(Vector2 v) {
    if (Refuse(this, "the velocity", Finite(v))) return;
    velocity_ = v;
    if (body_) body_->body->SetLinearVelocity(detail::ToB2(v));
}

float Rigidbody2D::angularVelocity() const {
    return body_ ? body_->body->GetAngularVelocity() * Mathf::Rad2Deg : angularVelocity_;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (Refuse(this, "the angular velocity", std::isfinite(degreesPerSecond))) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
}

void Rigidbody2D::SetGravityScale(float scale) {
    if (Refuse(this, "the gravity scale", std::isfinite(scale))) return;
    gravityScale_ = scale;
    if (body_) {
        body_->body->SetGravityScale(scale);
        // Box2D does not wake a body when its gravity scale changes, so a sleeping one would hang
        // where it is.
        body_->body->SetAwake(true);
    }
}

// Zero and negative masses are stored as given; only non-finite ones are refused.
void Rigidbody2D::SetMass(float mass) {
    if (Refuse(this, "the mass", std::isfinite(mass))) return;
    mass_ = mass;
    if (body_) detail::PhysicsImpl::Get().BodyChanged(this);
}

// Box2D applies damping during the step: a drag of 1 over 0.02 s leaves about 0.98 of the
// velocity.
void Rigidbody2D::SetDrag(float drag) {
    drag_ = drag;
    if (body_) body_->body->SetLinearDamping(drag);
}

void Rigidbody2D::SetAngularDrag(float drag) {
    angularDrag_ = drag;
    if (body_) body_->body->SetAngularDamping(drag);
}

void Rigidbody2D::SetFreezeRotation(bool freeze) {
    freezeRotation_ = freeze;
    if (body_) detail::PhysicsImpl::Get().BodyChanged(this);
}

void Rigidbody2D::SetSimulated(bool simulated) {
    simulated_ = simulated;
    if (body_) detail::PhysicsImpl::Get().BodyChanged(this);
}

void Rigidbody2D::SetCollisionDetectionMode(CollisionDetectionMode2D mode) {
    collisionDetection_ = mode;
    // A bullet is also swept against other moving bodies, so a fast one does not pass through them
    // between steps.
    if (body_) body_->body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

Vector2 Rigidbody2D::position() const {
    if (body_) return detail::FromB2(body_->body->GetPosition());
    Vector3 p = transform() ? transform()->position() : Vector3();
    return {p.x, p.y};
}

// Box2D does not wrap its angle, so a body that has turned 7 radians reads as about 401 degrees.
float Rigidbody2D::rotation() const {
    if (body_) return body_->body->GetAngle() * Mathf::Rad2Deg;
    return transform() ? transform()->rotation() : 0.0f;
}

// Moves the transform only, keeping its z. With a body present, position() reads Box2D and shows
// the new place once the body has been synced.
void Rigidbody2D::SetPosition(Vector2 p) {
    if (Refuse(this, "the position", Finite(p)) || !transform()) return;
    Vector3 cur = transform()->position();
    transform()->SetPosition({p.x, p.y, cur.z});
}

void Rigidbody2D::SetRotation(float degrees) {
    if (Refuse(this, "the rotation", std::isfinite(degrees)) || !transform()) return;
    transform()->SetRotation(degrees);
}

// With a body this only records a target for the step to act on; a second call before then
// replaces the first.
void Rigidbody2D::MovePosition(Vector2 p) {
    if (Refuse(this, "the target position", Finite(p))) return;
    if (!body_) {
        SetPosition(p);  // no body yet: it will start there
        return;
    }
    body_->hasMove = true;
    body_->moveTarget = detail::ToB2(p);
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (Refuse(this, "the target rotation", std::isfinite(degrees))) return;
    if (!body_) {
        SetRotation(degrees);
        return;
    }
    body_->hasRotate = true;
    // The stored target is in radians, unlike the argument.
    body_->rotateTarget = degrees * Mathf::Deg2Rad;
}

// Bodies that are not dynamic ignore forces without a log line.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (Refuse(this, "the force", Finite(force)) || bodyType_ != RigidbodyType2D::Dynamic) return;
    if (!body_) {
        // An impulse can become velocity at once: (0, 6) on a mass of 2 adds (0, 3). The floor of
        // 1e-4 prevents division by zero. A force needs a time step to act over, so it is summed
        // instead.
        if (mode == ForceMode2D::Impulse) velocity_ += force / std::max(mass_, 1e-4f);
        else pendingForce_ += force;
        return;
    }
    // The true argument wakes a sleeping body, which would otherwise not respond.
    if (mode == ForceMode2D::Impulse) body_->body->ApplyLinearImpulseToCenter(detail::ToB2(force), true);
    else body_->body->ApplyForceToCenter(detail::ToB2(force), true);
}

void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
    if (Refuse(this, "the force", Finite(force) && Finite(worldPoint)) || bodyType_ != RigidbodyType2D::Dynamic) return;
    if (!body_) {
        // Without a body there is no centre of mass to measure a lever arm from, so the point is
        // dropped and no spin results.
        AddForce(force, mode);
        return;
    }
    if (mode == ForceMode2D::Impulse)
        body_->body->ApplyLinearImpulse(detail::ToB2(force), detail::ToB2(worldPoint), true);
    else
        body_->body->ApplyForce(detail::ToB2(force), detail::ToB2(worldPoint), true);
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (Refuse(this, "the torque", std::isfinite(torque)) || bodyType_ != RigidbodyType2D::Dynamic) return;
    if (!body_) {
        // The inertia is known only once the body exists: keep an angular impulse until then.
        if (mode == ForceMode2D::Force) pendingTorque_ += torque;
        else pendingAngularImpulse_ += torque;
        return;
    }
    if (mode == ForceMode2D::Impulse) body_->body->ApplyAngularImpulse(torque, true);
    else body_->body->ApplyTorque(torque, true);
}

// Adds the part due to spin: at 1 radian per second about a resting centre at the origin, the
// point (2, 0) moves at (0, 2). Without a body the spin is left out.
Vector2 Rigidbody2D::GetPointVelocity(Vector2 worldPoint) const {
    if (!body_) return velocity_;
    return detail::FromB2(body_->body->GetLinearVelocityFromWorldPoint(detail::ToB2(worldPoint)));
}

// Box2D also clears the velocities and pending forces of a body put to sleep, so velocity() then
// reads zero.
void Rigidbody2D::Sleep() {
    if (body_) body_->body->SetAwake(false);
}

void Rigidbody2D::WakeUp() {
    if (body_) body_->body->SetAwake(true);
}

bool Rigidbody2D::IsAwake() const { return body_ ? body_->body->IsAwake() : true; }

}  // namespace engine
