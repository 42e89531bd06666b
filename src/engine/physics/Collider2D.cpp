/*
 * Holds the settings that all colliders share and ties each collider to the physics world.
 * OnEnable registers it and OnDisable takes it out again; in between, state_ is set and questions
 * go to the world. Without state_, setters only store their value and the queries give a plain
 * answer of their own.
 */
#include "engine/physics/Collider2D.h"

#include "engine/Describe.h"
#include "engine/detail/PhysicsInternal.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

namespace {
uint32_t nextSerial = 1;
}

Collider2D::Collider2D() : serial_(nextSerial++) {}

Collider2D::~Collider2D() {
    // Get() starts a world when there is none, so a collider destroyed after the world has to ask
    // first.
    if (!detail::PhysicsImpl::Exists()) return;
    auto& physics = detail::PhysicsImpl::Get();
    // Normally gone with OnDisable already; without hooks (shutdown) nothing may be called back any more.
    physics.Unregister(this, false);
    physics.ForgetIgnores(this);
}

void Collider2D::SetIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    ShapeChanged();
}

void Collider2D::SetOffset(Vector2 offset) {
    if (offset_ == offset) return;
    offset_ = offset;
    ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
    if (friction_ == friction) return;
    friction_ = friction;
    ShapeChanged();
}

void Collider2D::SetBounciness(float bounciness) {
    if (bounciness_ == bounciness) return;
    bounciness_ = bounciness;
    ShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (state_) return detail::PhysicsImpl::Get().BoundRigidbody(this);
    // Not registered yet: search from the own object upwards. A disabled body is passed over, so
    // one higher up can still be found.
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody2D>(); rb && rb->isActiveAndEnabled()) return rb;
    return nullptr;
}

// A collider without an object counts as layer 0.
int Collider2D::layer() const { return gameObject() ? gameObject()->layer : 0; }

Bounds Collider2D::bounds() const {
    if (!state_) {
        Vector3 p = transform() ? transform()->position() : Vector3();
        return Bounds({p.x, p.y}, {});
    }
    return detail::PhysicsImpl::Get().BoundsOf(this);
}

bool Collider2D::OverlapPoint(Vector2 point) const {
    return state_ && detail::PhysicsImpl::Get().ContainsPoint(this, point);
}

bool Collider2D::IsTouching(const Collider2D* other) const {
    return state_ && other && detail::PhysicsImpl::Get().IsTouching(this, other);
}

bool Collider2D::IsTouchingLayers(uint32_t layerMask) const {
    return state_ && detail::PhysicsImpl::Get().IsTouchingLayers(this, layerMask);
}

// The derived colliders call this first and then add their own fields.
void Collider2D::Describe(Describer& d) {
    d.Field("isTrigger", isTrigger_);
    d.Field("offset", offset_);
    d.Field("friction", friction_);
    d.Field("bounciness", bounciness_);
}

void Collider2D::OnEnable() { detail::PhysicsImpl::Get().Register(this); }

void Collider2D::OnDisable() {
    // With true the exits reach the scripts now, while the objects are still whole; the destructor
    // passes false.
    if (state_) detail::PhysicsImpl::Get().Unregister(this, true);
}

void Collider2D::ShapeChanged() {
    if (state_) detail::PhysicsImpl::Get().ShapeChanged(this);
}

}  // namespace engine
