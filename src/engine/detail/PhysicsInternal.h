// Engine-private: the Box2D side of the physics layer, shared by its .cpp files. Game code never includes this.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Object.h"
#include "engine/physics/Affine2D.h"
#include "engine/physics/Bounds.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
class Tilemap;
class Transform;
}  // namespace engine

namespace engine::detail {

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// One Box2D body: a Rigidbody2D's, or the own static body of a collider that has none.
struct PhysicsBody {
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    std::vector<Collider2D*> colliders;
    uint64_t chainHash = 0;  // of the rigidbody's transform chain when the body last matched it
    bool hasMove = false;
    b2Vec2 moveTarget{0, 0};
    bool hasRotate = false;
    float rotateTarget = 0;  // radians
    b2Vec2 before{0, 0};     // pose at the start of the step
    float beforeAngle = 0;
    bool restore = false;    // a MovePosition velocity to take back after the step
    b2Vec2 savedVelocity{0, 0};
    float savedAngular = 0;
};

// What the world keeps for one registered collider.
struct ColliderState {
    PhysicsBody* body = nullptr;  // bound body, nullptr until built
    bool ownBody = false;         // `body` is this collider's own static body
    std::vector<b2Fixture*> fixtures;
    uint64_t chainHash = 0;  // of the collider's transform chain at the last check
    bool chainKnown = false;
    Affine2D toBody;     // object space -> body frame at the last build
    Affine2D cellToBody; // tile-map colliders: cell units -> body frame
    const Tilemap* tilemap = nullptr;
    uint32_t tilemapVersion = 0;
    bool isTilemap = false;
    bool dirty = true;
    int layer = 0;
};

// A current trigger overlap or solid contact between two colliders; `a` has the lower serial.
struct ContactPair {
    Ref<Collider2D> a, b;
    uint64_t seen = 0;     // the last step that found it
    uint64_t entered = 0;  // the step that found it first
    bool deliveredA = false, deliveredB = false;  // enter reached that side, so exit will too
    bool awake = true;                            // solid contacts: a body of the pair is awake
    std::vector<ContactPoint2D> points;           // normals from a towards b
    Vector2 relativeVelocity;                     // b's velocity minus a's
};

struct PhysicsSettings {
    Vector2 gravity{0, -9.81f};
    uint32_t matrix[32];
    bool loaded = false;
    PhysicsSettings() {
        for (auto& m : matrix) m = 0xffffffffu;
    }
};
PhysicsSettings& Settings();
// Loads assets/physics.json once.
void EnsureSettingsLoaded();

class PhysicsImpl final : public b2ContactFilter, public b2ContactListener {
public:
    // The one world; starts the subsystem on first use.
    static PhysicsImpl& Get();
    static bool Exists();

    void Register(Rigidbody2D* rb);
    void Unregister(Rigidbody2D* rb, bool notify);
    void Register(Collider2D* c);
    // Removes the collider's shapes; with `notify`, its current contacts end with exits delivered now.
    void Unregister(Collider2D* c, bool notify);
    void ShapeChanged(Collider2D* c);
    void BodyChanged(Rigidbody2D* rb);  // type, mass or flags changed

    // Applies transform changes, new bodies and shape changes.
    void Sync();
    void Step(float dt);

    // The matrix or the ignored pairs changed: contacts are filtered again.
    void FilterChanged() { filterDirty_ = true; }
    void RefilterPair(Collider2D* a, Collider2D* b);
    std::unordered_set<uint64_t> ignoredPairs;
    void ForgetIgnores(const Collider2D* c);

    bool LayersMeet(int a, int b) const;
    bool ShouldInteract(const Collider2D* a, const Collider2D* b) const;
    static uint64_t PairKey(const Collider2D* a, const Collider2D* b);

    // Queries.
    std::vector<RaycastHit2D> Ray(Vector2 origin, Vector2 direction, float distance, uint32_t mask, bool all);
    std::vector<Collider2D*> PointQuery(Vector2 p, uint32_t mask);
    std::vector<Collider2D*> ShapeQuery(const b2Shape& shape, uint32_t mask);
    Bounds BoundsOf(const Collider2D* c);
    bool ContainsPoint(const Collider2D* c, Vector2 p);
    bool IsTouching(const Collider2D* a, const Collider2D* b) const;
    bool IsTouchingLayers(const Collider2D* c, uint32_t mask) const;
    Rigidbody2D* BoundRigidbody(const Collider2D* c) const;

    // Where the last step took a body's transform from and to; none for bodies that did not move in it.
    struct Motion {
        Vector2 from, to;
    };
    const Motion* LastMotion(const Transform* t) const {
        if (motions_.empty()) return nullptr;
        auto it = motions_.find(t);
        return it == motions_.end() ? nullptr : &it->second;
    }
    bool HasMotions() const { return !motions_.empty(); }

    b2World& world() { return world_; }
    std::size_t BodyCount() const { return static_cast<std::size_t>(world_.GetBodyCount()); }
    std::size_t ContactCount() const { return collisionPairs_.size(); }
    std::size_t TriggerPairCount() const { return triggerPairs_.size(); }

    // b2ContactFilter / b2ContactListener
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
    void BeginContact(b2Contact* contact) override;

private:
    PhysicsImpl();
    enum class Kind { TriggerEnter, TriggerStay, TriggerExit, CollisionEnter, CollisionStay, CollisionExit };
    struct Event {
        Kind kind;
        uint64_t key;
        std::size_t exit = 0;  // exits: the index of the record's copy, which outlives the record
    };
    struct Impact {
        uint64_t key;
        Vector2 relativeVelocity;
    };

    void CreateBody(Rigidbody2D* rb);
    void ApplyBodySettings(Rigidbody2D* rb);
    void ApplyMass(PhysicsBody* pb);
    void Teleport(b2Body* b, Vector2 p, float radians);
    void SyncCollider(Collider2D* c);
    void Build(Collider2D* c);
    void DestroyFixtures(Collider2D* c);
    Rigidbody2D* FindAttached(const Collider2D* c) const;
    void WakeTouching(b2Body* b);
    void WakeIn(const b2AABB& box);
    void WriteBack();
    void ComputeTriggers();
    void ComputeCollisions();
    void CollectEvents();
    void Dispatch(const std::vector<Event>& events, const std::vector<ContactPair>& exits);
    void DeliverTrigger(Kind kind, Collider2D* self, Collider2D* other);
    void DeliverCollision(Kind kind, const ContactPair& pair, bool sideA);
    void Touch(std::unordered_map<uint64_t, ContactPair>& map, uint64_t key, Collider2D* x, Collider2D* y);
    bool ShapeOverlapsFixture(const b2Shape* s, int child, const b2Transform& xf, const b2AABB& box, b2Fixture* g) const;
    bool ShapeOverlapsTilemap(const b2Shape* s, int child, const b2Transform& xf, const Collider2D* m) const;
    bool ColliderOverlapsTilemap(const Collider2D* c, const Collider2D* m) const;
    bool TilemapHasPoint(const Collider2D* m, Vector2 p) const;
    void QueryFixtures(const b2AABB& box, std::vector<b2Fixture*>& out) const;
    std::vector<Collider2D*> PointQueryNow(Vector2 p, uint32_t mask) const;
    bool Countable(const Collider2D* c, uint32_t mask) const;

    b2World world_;
    std::vector<Rigidbody2D*> rigidbodies_;
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> tilemaps_;
    std::unordered_map<uint64_t, ContactPair> triggerPairs_, collisionPairs_;
    std::vector<Impact> impacts_;
    std::unordered_map<const Transform*, Motion> motions_;
    std::vector<Event> events_;
    std::vector<ContactPair> exits_;
    uint64_t erasures_ = 0;  // pair records removed outside the passes; pointers into the maps stay good until then
    uint64_t step_ = 0;
    bool bindingsDirty_ = true;
    bool filterDirty_ = false;
    bool syncing_ = false;
};

}  // namespace engine::detail
