// Collider2D: the base of every 2D collider. A collider belongs to the nearest enabled Rigidbody2D on its object
// or above it; without one it is a static body of its own, moved with its transform.
//
// Triggers (isTrigger) report OnTriggerEnter2D/Stay2D/Exit2D against every other collider they overlap, whatever
// the kinds of the two bodies (static with static too); solid colliders report OnCollisionEnter2D/Stay2D/Exit2D
// where Box2D makes them touch. Both kinds are filtered by the layer matrix (assets/physics.json) and
// Physics2D::IgnoreCollision. Events are queued during the step and delivered after it, exits first, then
// enters, then stays, to every component of the collider's object and of its rigidbody's object (disabled
// components too, as the usual engine does). A pair reports stay from the step after its enter on; trigger stays
// come every step, solid stays only while one of the two bodies is awake. Each side hears an exit only if it
// heard the enter, and an object being destroyed hears none. Disabling or destroying a collider, or
// deactivating its object, delivers the exits of its contacts at once.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/physics/Affine2D.h"
#include "engine/physics/Bounds.h"

namespace engine {

class Rigidbody2D;
namespace detail {
struct ColliderState;
class PhysicsImpl;
}  // namespace detail

// Geometry in a body's frame, as each collider type describes it; the physics world turns it into Box2D shapes.
struct ColliderShape {
    enum class Kind {
        Circle,   // center, radius
        Polygon,  // convex, 3 to 8 points
        Edge,     // 2 points, solid from both sides
        Chain,    // open, solid on the right of the point order; ghostPrev/ghostNext smooth the ends
        Loop,     // closed, solid on the right of the point order
    };
    Kind kind = Kind::Polygon;
    std::vector<Vector2> points;
    Vector2 ghostPrev, ghostNext;
    Vector2 center;
    float radius = 0;  // circles; for the other kinds an extra skin (0 for none)
};

class Collider2D : public Component {
public:
    Collider2D();
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger);
    // Shift of the shape in the object's own space.
    Vector2 offset() const { return offset_; }
    void SetOffset(Vector2 offset);
    // Surface material: friction mixes as sqrt(a b), bounciness as max(a, b).
    float friction() const { return friction_; }
    void SetFriction(float friction);
    float bounciness() const { return bounciness_; }
    void SetBounciness(float bounciness);

    // The body this collider moves with: the nearest enabled Rigidbody2D on its object or above; nullptr when static.
    Rigidbody2D* attachedRigidbody() const;
    // The object's layer; the collision matrix reads it live.
    int layer() const;
    // World-space box around the shapes; empty (size 0 at the object) while the collider is not in the world.
    Bounds bounds() const;
    // Whether the world point lies inside the collider's area (never for edges).
    bool OverlapPoint(Vector2 point) const;
    // Whether a trigger overlap or a solid contact with `other` is current.
    bool IsTouching(const Collider2D* other) const;
    bool IsTouchingLayers(uint32_t layerMask = 0xffffffffu) const;
    // Creation order; breaks ties in queries and orders the events of one step.
    uint32_t serial() const { return serial_; }

    void Describe(Describer& d) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFieldsChanged() override { ShapeChanged(); }

    // The shapes, mapped by `toBody` from this object's space into the body's frame.
    virtual void BuildShapes(const Affine2D& toBody, std::vector<ColliderShape>& out) const = 0;

protected:
    // The geometry changed: it is rebuilt before the next step or query.
    void ShapeChanged();

private:
    friend class detail::PhysicsImpl;
    bool isTrigger_ = false;
    Vector2 offset_;
    float friction_ = 0.4f;
    float bounciness_ = 0;
    uint32_t serial_;
    detail::ColliderState* state_ = nullptr;
};

}  // namespace engine
