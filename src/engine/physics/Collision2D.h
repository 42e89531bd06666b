// What a solid contact tells each of the two objects. Everything is seen from the receiving object: `collider`
// is the OTHER object's collider and `otherCollider` the receiver's own one (the usual engine's naming).
#pragma once

#include <vector>

#include "engine/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Transform;

struct ContactPoint2D {
    Vector2 point;
    // Points away from the other collider, towards the receiver: (0, 1) for a body landing on the floor.
    Vector2 normal;
    // Negative while the shapes overlap.
    float separation = 0;
};

struct Collision2D {
    Collider2D* collider = nullptr;        // the other object's collider
    Collider2D* otherCollider = nullptr;   // the receiver's own collider
    Rigidbody2D* rigidbody = nullptr;      // the other collider's body; nullptr for a static collider
    Rigidbody2D* otherRigidbody = nullptr; // the receiver's body
    GameObject* gameObject = nullptr;      // the other object
    Transform* transform = nullptr;        // its transform
    // The other body's velocity minus the receiver's at the contact; on enter, as it was just before impact.
    Vector2 relativeVelocity;
    // Empty on exit.
    std::vector<ContactPoint2D> contacts;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    const ContactPoint2D& GetContact(int i) const { return contacts.at(i); }
};

}  // namespace engine
