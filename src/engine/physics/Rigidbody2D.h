// Rigidbody2D: puts its object (and the colliders on it and below it) under the physics simulation.
//
// Dynamic bodies fall and are pushed; kinematic ones move only by velocity or MovePosition; static ones stay
// where their transform puts them. Before each step the world takes the transform of every body whose
// transform changed (a script moved it, or a parent moved) as a teleport, keeping its velocity: so a body whose
// parent is moved by a script rides along with it. After the step the poses of moving bodies are written back
// to their transforms, parents first. When a parent was moved by the simulation itself, a kinematic child rides
// along (plus its own motion), while a dynamic child stays where the simulation put it: what stands on a
// moving body is carried by contact, as any body is. Angles are degrees, angular velocities degrees per second.
#pragma once

#include "engine/Describe.h"
#include "engine/Enum.h"
#include "engine/Math.h"

namespace engine {

namespace detail {
struct PhysicsBody;
class PhysicsImpl;
}  // namespace detail

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class ForceMode2D { Force, Impulse };
enum class CollisionDetectionMode2D { Discrete, Continuous };

template <>
struct EnumTraits<RigidbodyType2D> {
    static constexpr EnumEntry<RigidbodyType2D> entries[] = {
        {RigidbodyType2D::Dynamic, "Dynamic"}, {RigidbodyType2D::Kinematic, "Kinematic"}, {RigidbodyType2D::Static, "Static"}};
};
template <>
struct EnumTraits<CollisionDetectionMode2D> {
    static constexpr EnumEntry<CollisionDetectionMode2D> entries[] = {
        {CollisionDetectionMode2D::Discrete, "Discrete"}, {CollisionDetectionMode2D::Continuous, "Continuous"}};
};

class Rigidbody2D final : public Component {
    BRAZIER_COMPONENT(Rigidbody2D)
public:
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return bodyType_; }
    void SetBodyType(RigidbodyType2D type);
    bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }

    Vector2 velocity() const;
    void SetVelocity(Vector2 v);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float scale);
    // The body's mass whatever the size of its colliders (1 by default).
    float mass() const { return mass_; }
    void SetMass(float mass);
    // Linear and angular damping.
    float drag() const { return drag_; }
    void SetDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void SetAngularDrag(float drag);
    bool freezeRotation() const { return freezeRotation_; }
    void SetFreezeRotation(bool freeze);
    // An unsimulated body takes part in nothing: no contacts, no queries.
    bool simulated() const { return simulated_; }
    void SetSimulated(bool simulated);
    // Continuous detection keeps fast bodies from tunnelling through thin walls.
    CollisionDetectionMode2D collisionDetectionMode() const { return collisionDetection_; }
    void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

    // The body's pose (the transform's until the body exists).
    Vector2 position() const;
    float rotation() const;
    // Teleports: sets the transform, which the world applies before the next step or query.
    void SetPosition(Vector2 p);
    void SetRotation(float degrees);
    // Moves through the next step, pushing what is in the way, as if by velocity; too far a move teleports.
    void MovePosition(Vector2 p);
    void MoveRotation(float degrees);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddImpulse(Vector2 impulse) { AddForce(impulse, ForceMode2D::Impulse); }
    void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    Vector2 GetPointVelocity(Vector2 worldPoint) const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const { return !IsAwake(); }
    bool IsAwake() const;

    void Describe(Describer& d) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnFieldsChanged() override;

private:
    friend class detail::PhysicsImpl;
    RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
    float mass_ = 1;
    float gravityScale_ = 1;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    bool freezeRotation_ = false;
    bool simulated_ = true;
    CollisionDetectionMode2D collisionDetection_ = CollisionDetectionMode2D::Discrete;
    // Used until the body exists, then only mirrored.
    Vector2 velocity_;
    float angularVelocity_ = 0;
    Vector2 pendingForce_;
    float pendingTorque_ = 0;
    float pendingAngularImpulse_ = 0;
    detail::PhysicsBody* body_ = nullptr;
    bool registered_ = false;
};

}  // namespace engine
