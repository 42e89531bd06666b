/*
 * Runs 2D physics for the engine on top of Box2D and turns its contacts into enter, stay and exit
 * callbacks on components. Components only register or mark themselves changed; Sync later creates
 * bodies and fixtures, rebuilds stale ones and carries transform changes into Box2D. Step syncs,
 * applies pending moves, advances the world, writes poses back to the transforms, recomputes the
 * trigger and collision pairs, and dispatches events last, when the world is unlocked and handlers
 * may change things. Pairs live in two maps keyed by the serials of both colliders and are stamped
 * with the step counter, which is how a new, continuing or ended contact is told apart. Scene
 * queries such as PointQuery, ShapeQuery and Ray sync first, so they see what scripts moved since
 * the last step.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Tilemap.h"
#include "engine/World.h"
#include "engine/detail/PhysicsInternal.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/TilemapCollider2D.h"

namespace engine {

PhysicsWorld& PhysicsWorld::Get() {
    // Never destroyed: components may still unregister while statics are torn down at exit.
    static PhysicsWorld* w = [] {
        // The function-local static runs this lambda once, so the subsystem is added to the engine
        // a single time however often Get is called.
        auto* p = new PhysicsWorld();
        Engine::Get().AddSubsystem(p);
        return p;
    }();
    return *w;
}

void PhysicsWorld::PhysicsStep(float dt) { detail::PhysicsImpl::Get().Step(dt); }
std::size_t PhysicsWorld::BodyCount() const { return detail::PhysicsImpl::Get().BodyCount(); }
std::size_t PhysicsWorld::ContactCount() const { return detail::PhysicsImpl::Get().ContactCount(); }
std::size_t PhysicsWorld::TriggerPairCount() const { return detail::PhysicsImpl::Get().TriggerPairCount(); }

}  // namespace engine

namespace engine::detail {

namespace {

// Box2D moves a body at most 2 units per step; farther MovePosition targets are teleports.
constexpr float kMaxMoveDistance = 1.5f;
// Points closer than this are one point (Box2D asserts below 0.005).
constexpr float kWeld = 0.01f;

// Set by the first PhysicsImpl::Get and not reset here; Exists reads it without creating anything.
PhysicsImpl* instance = nullptr;

// Build stores the owning collider in each fixture's user data. A body's user data holds a
// PhysicsBody instead, so the two must not be read through the same cast.
Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

bool Finite(Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// The tight box of one child. Fixtures of disabled bodies have no broad-phase proxies, so no fat boxes either.
b2AABB ExactAABB(const b2Fixture* f, int child) {
    b2AABB box;
    f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), child);
    return box;
}

// Folds the address and version of the transform and of each ancestor into one number. Sync and
// SyncCollider compare it with the stored value: a different hash means that something in the
// chain changed or was reparented, an equal one lets them skip the work.
uint64_t ChainHash(const Transform* t) {
    uint64_t h = 1469598103934665603ull;
    for (; t; t = t->parent()) {
        h ^= reinterpret_cast<uintptr_t>(t);
        h *= 1099511628211ull;
        h ^= t->version();
        h *= 1099511628211ull;
    }
    return h;
}

// A root has depth 0, its child 1. WriteBack sorts by this to handle parents before children.
int Depth(const Transform* t) {
    int d = 0;
    for (t = t->parent(); t; t = t->parent()) ++d;
    return d;
}

// The frame holds position and rotation only. A transform's scale therefore stays in
// ColliderState::toBody and is baked into the shapes.
Affine2D BodyFrame(const b2Body* b) { return Affine2D::Pose(FromB2(b->GetPosition()), b->GetAngle()); }

b2BodyType ToB2Type(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
        default: return b2_dynamicBody;
    }
}

// Removes points closer than kWeld to their predecessor (and the last to the first in loops).
std::vector<b2Vec2> Welded(const std::vector<Vector2>& pts, bool loop) {
    std::vector<b2Vec2> out;
    for (Vector2 p : pts) {
        // One point that is not finite rejects the whole shape: the empty list fails the point
        // count check of each caller in MakeShape.
        if (!Finite(p)) return {};
        // The distance is taken to the last point kept, not to the last one read. With x at 0,
        // 0.006 and 0.012, the second is dropped but the third stays, being 0.012 away from the
        // first.
        if (!out.empty() && b2DistanceSquared(out.back(), ToB2(p)) < kWeld * kWeld) continue;
        out.push_back(ToB2(p));
    }
    // A loop closes itself, so trailing points that repeat the first one would make an edge of
    // almost no length.
    if (loop)
        while (out.size() > 1 && b2DistanceSquared(out.back(), out.front()) < kWeld * kWeld) out.pop_back();
    return out;
}

// Builds the convex hull with the monotone chain method, then takes its area by the shoelace
// formula. Points are passed by value because they get sorted. At least three points are expected,
// which MakeShape checks first.
float HullArea(std::vector<b2Vec2> p) {
    std::sort(p.begin(), p.end(), [](const b2Vec2& a, const b2Vec2& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    // Positive when o, a, b turn left. The loops below pop on zero too, so collinear points do not
    // stay on the hull.
    auto cross = [](b2Vec2 o, b2Vec2 a, b2Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    // Lower and upper hull together never need more than twice the number of input points.
    std::vector<b2Vec2> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    // The upper hull walks back from the second-last point. The bound t keeps it from popping
    // points of the finished lower hull. Three collinear points end with k == 3 (first, last,
    // first again), which gives area 0 below.
    for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && cross(h[k - 2], h[k - 1], p[i]) <= 0) --k;
        h[k++] = p[i];
    }
    if (k < 4) return 0;  // fewer than 3 distinct hull points (the first repeats at the end)
    float area = 0;
    // The first point is repeated at the end, so the closing edge is part of the sum. For a unit
    // square the terms add up to 2, halved to an area of 1.
    for (std::size_t i = 0; i + 1 < k; ++i) area += h[i].x * h[i + 1].y - h[i + 1].x * h[i].y;
    return std::fabs(area) * 0.5f;
}

// Box2D asserts on degenerate input, and its asserts are live: every shape is checked here first.
std::unique_ptr<b2Shape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Circle: {
            if (!Finite(s.center) || !std::isfinite(s.radius) || s.radius <= 1e-4f) return nullptr;
            auto c = std::make_unique<b2CircleShape>();
            c->m_p = ToB2(s.center);
            c->m_radius = s.radius;
            return c;
        }
        case ColliderShape::Kind::Polygon: {
            auto pts = Welded(s.points, true);
            // Box2D welds closer points itself; keep every pair well apart so its hull matches ours.
            std::vector<b2Vec2> unique;
            // Welded compares neighbours only; here each point is held against all those kept,
            // since two points far apart in the list can still lie on the same spot.
            for (auto& p : pts) {
                bool dup = false;
                for (auto& q : unique) dup |= b2DistanceSquared(p, q) < kWeld * kWeld;
                if (!dup) unique.push_back(p);
            }
            if (unique.size() < 3 || unique.size() > static_cast<std::size_t>(b2_maxPolygonVertices)) return nullptr;
            // Enough distinct points can still lie on a line or form a sliver, from which Box2D
            // cannot build a polygon.
            if (HullArea(unique) < 1e-5f) return nullptr;
            auto p = std::make_unique<b2PolygonShape>();
            p->Set(unique.data(), static_cast<int32>(unique.size()));
            // The radius rounds the hull outwards, on top of the thin skin Box2D gives each
            // polygon. A negative radius counts as zero.
            p->m_radius = b2_polygonRadius + std::max(0.0f, s.radius);
            return p;
        }
        case ColliderShape::Kind::Edge: {
            auto pts = Welded(s.points, false);
            // An edge whose ends were welded together has one point left and is refused.
            if (pts.size() != 2) return nullptr;
            auto e = std::make_unique<b2EdgeShape>();
            // Two-sided edges have no ghost vertices and stop bodies coming from either side.
            e->SetTwoSided(pts[0], pts[1]);
            e->m_radius = b2_polygonRadius + std::max(0.0f, s.radius);
            return e;
        }
        case ColliderShape::Kind::Chain: {
            auto pts = Welded(s.points, false);
            if (pts.size() < 2 || !Finite(s.ghostPrev) || !Finite(s.ghostNext)) return nullptr;
            auto c = std::make_unique<b2ChainShape>();
            // The ghost points stand for the neighbours beyond both ends, so that bodies slide
            // over the joint without catching. Box2D copies the vertices, so pts may go out of
            // scope.
            c->CreateChain(pts.data(), static_cast<int32>(pts.size()), ToB2(s.ghostPrev), ToB2(s.ghostNext));
            c->m_radius = b2_polygonRadius + std::max(0.0f, s.radius);
            return c;
        }
        case ColliderShape::Kind::Loop: {
            auto pts = Welded(s.points, true);
            if (pts.size() < 3) return nullptr;
            auto c = std::make_unique<b2ChainShape>();
            // CreateLoop joins the last point to the first by itself, which is why Welded was
            // asked to drop a repeated closing point.
            c->CreateLoop(pts.data(), static_cast<int32>(pts.size()));
            c->m_radius = b2_polygonRadius + std::max(0.0f, s.radius);
            return c;
        }
    }
    return nullptr;
}

// Gathers what a broad-phase query reports into the caller's vector, which must outlive the
// collector. Returning true asks Box2D to go on to the next fixture.
class FixtureCollector final : public b2QueryCallback {
public:
    explicit FixtureCollector(std::vector<b2Fixture*>& out) : out_(out) {}
    bool ReportFixture(b2Fixture* f) override {
        out_.push_back(f);
        return true;
    }

private:
    std::vector<b2Fixture*>& out_;
};

}  // namespace

// ---- life

PhysicsImpl::PhysicsImpl() : world_(b2Vec2(0, -9.81f)) {
    // The settings have to be loaded before gravity is read from them; the value given to the
    // world in the initializer list is replaced right away.
    EnsureSettingsLoaded();
    world_.SetGravity(ToB2(Settings().gravity));
    // This object is both filter and listener: Box2D calls ShouldCollide before it makes a contact
    // and BeginContact when one starts to touch.
    world_.SetContactFilter(this);
    world_.SetContactListener(this);
}

PhysicsImpl& PhysicsImpl::Get() {
    if (!instance) {
        instance = new PhysicsImpl();  // lives for the process, like the subsystem
        // Whoever reaches physics first, even through a component, also gets the subsystem added
        // to the engine. The instance is stored before this call, so a nested Get finds it instead
        // of building a second one.
        PhysicsWorld::Get();
    }
    return *instance;
}

bool PhysicsImpl::Exists() { return instance != nullptr; }

// Gives the same key for both argument orders, with the lower serial in the upper half: serials 7
// and 3 give 0x0000000300000007. Sorting by key thus orders pairs by their lower serial first,
// then by the higher one.
uint64_t PhysicsImpl::PairKey(const Collider2D* a, const Collider2D* b) {
    uint32_t x = a->serial(), y = b->serial();
    if (x > y) std::swap(x, y);
    return (static_cast<uint64_t>(x) << 32) | y;
}

// Reads bit b of row a, so layers 2 and 5 test bit 5 of matrix[2]. Layers outside 0 to 31 count as
// layer 0, which keeps both the index and the shift in range. Only one row is read, so the matrix
// must be symmetric for the argument order not to matter.
bool PhysicsImpl::LayersMeet(int a, int b) const {
    if (a < 0 || a >= 32) a = 0;
    if (b < 0 || b >= 32) b = 0;
    return (Settings().matrix[a] >> b) & 1u;
}

// The one rule for both solid contacts (through ShouldCollide) and trigger overlaps (through
// ComputeTriggers). The test for an empty set spares a key and a lookup in the usual case.
bool PhysicsImpl::ShouldInteract(const Collider2D* a, const Collider2D* b) const {
    if (!LayersMeet(a->layer(), b->layer())) return false;
    return ignoredPairs.empty() || !ignoredPairs.count(PairKey(a, b));
}

void PhysicsImpl::ForgetIgnores(const Collider2D* c) {
    if (ignoredPairs.empty()) return;
    uint32_t s = c->serial();
    // The collider's serial can sit in either half of a key, depending on which of the two serials
    // was lower.
    std::erase_if(ignoredPairs, [s](uint64_t k) { return (k >> 32) == s || (k & 0xffffffffu) == s; });
}

// Makes Box2D ask ShouldCollide again for existing contacts and look for new ones. Either collider
// may be null or not registered, and is then passed over.
void PhysicsImpl::RefilterPair(Collider2D* a, Collider2D* b) {
    for (Collider2D* c : {a, b})
        if (c && c->state_)
            for (b2Fixture* f : c->state_->fixtures) f->Refilter();
}

bool PhysicsImpl::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    // Trigger overlaps are computed by the engine for every pair of body kinds; Box2D makes only solid contacts.
    if (a->IsSensor() || b->IsSensor()) return false;
    Collider2D* ca = ColliderOf(a);
    Collider2D* cb = ColliderOf(b);
    return ca && cb && ShouldInteract(ca, cb);
}

// Called by Box2D inside world_.Step. It only records; ComputeCollisions picks the entries up
// after the step and gives them to pairs that are new.
void PhysicsImpl::BeginContact(b2Contact* contact) {
    // Keep the velocities of the moment of impact; the step resolves them away before the callbacks run.
    Collider2D* a = ColliderOf(contact->GetFixtureA());
    Collider2D* b = ColliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    b2WorldManifold wm;
    contact->GetWorldManifold(&wm);
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    // Without manifold points the world manifold has no valid points either, so the middle between
    // the two bodies stands in.
    b2Vec2 p = contact->GetManifold()->pointCount > 0 ? wm.points[0] : 0.5f * (ba->GetPosition() + bb->GetPosition());
    b2Vec2 rel = bb->GetLinearVelocityFromWorldPoint(p) - ba->GetLinearVelocityFromWorldPoint(p);
    // Contact order is up to Box2D, while pairs store the velocity of the higher serial relative
    // to the lower. If fixture A belongs to serial 9 and B to 4, rel is v4 - v9 and is turned into
    // v9 - v4.
    if (a->serial() > b->serial()) rel = -rel;
    impacts_.push_back({PairKey(a, b), FromB2(rel)});
}

// ---- registration

void PhysicsImpl::Register(Rigidbody2D* rb) {
    // Registering twice is harmless. No Box2D body is made here; the next Sync does that, and
    // bindingsDirty_ makes the colliders ask again which rigidbody they belong to.
    if (rb->registered_) return;
    rb->registered_ = true;
    rigidbodies_.push_back(rb);
    bindingsDirty_ = true;
}

void PhysicsImpl::Unregister(Rigidbody2D* rb, bool /*notify*/) {
    if (!rb->registered_) return;
    rb->registered_ = false;
    std::erase(rigidbodies_, rb);
    // The map is keyed by the transform's address, so an entry left behind would outlive the
    // component.
    motions_.erase(rb->transform());
    if (PhysicsBody* pb = rb->body_) {
        b2Body* b = pb->body;
        // The live velocities go back into the component, in degrees for the angular one, so that
        // CreateBody can carry on with them if it is registered again.
        rb->velocity_ = FromB2(b->GetLinearVelocity());
        rb->angularVelocity_ = b->GetAngularVelocity() * Mathf::Rad2Deg;
        // The colliders stay and become static (or join another body) at the next sync; their contacts are
        // checked again then, so nothing ends here that still touches.
        for (Collider2D* c : pb->colliders)
            if (ColliderState* st = c->state_) {
                // DestroyBody below frees the fixtures along with the body, so the pointers must
                // be dropped here. With body null, DestroyFixtures will not touch them again.
                st->fixtures.clear();
                st->body = nullptr;
                st->dirty = true;
            }
        // Must come before DestroyBody, since the contact list that names the neighbours goes away
        // with the body. A sleeping body resting on this one would otherwise keep hanging in the
        // air.
        WakeTouching(b);
        world_.DestroyBody(b);
        delete pb;
        rb->body_ = nullptr;
    }
    bindingsDirty_ = true;
}

// Only the bookkeeping is created. The state has no body yet, and SyncCollider takes that as a
// reason to build the fixtures.
void PhysicsImpl::Register(Collider2D* c) {
    if (c->state_) return;
    c->state_ = new ColliderState();
    // The type is tested once here; later code relies on this flag to use a plain static_cast.
    c->state_->isTilemap = dynamic_cast<TilemapCollider2D*>(c) != nullptr;
    colliders_.push_back(c);
    if (c->state_->isTilemap) tilemaps_.push_back(c);
}

// Order matters: the fixtures go first, while the state is still there to name them, then the
// state, then the pairs. Handlers run at the very end, when no list holds the collider any more.
void PhysicsImpl::Unregister(Collider2D* c, bool notify) {
    if (!c->state_) return;
    DestroyFixtures(c);
    std::erase(colliders_, c);
    std::erase(tilemaps_, c);
    delete c->state_;
    c->state_ = nullptr;

    // Its contacts end now, so no event ever names a collider that is gone.
    std::vector<Event> ends;
    std::vector<ContactPair> pairs;
    for (auto* map : {&triggerPairs_, &collisionPairs_}) {
        bool trigger = map == &triggerPairs_;
        for (auto it = map->begin(); it != map->end();) {
            if (it->second.a.get() == c || it->second.b.get() == c) {
                if (notify) {
                    // The last field is the index the pair is about to get in pairs, so it is read
                    // before the push. Dispatch finds the record through it, as the map entry is
                    // gone by then.
                    ends.push_back({trigger ? Kind::TriggerExit : Kind::CollisionExit, it->first, pairs.size()});
                    pairs.push_back(std::move(it->second));
                }
                it = map->erase(it);
                // Tells a Dispatch that may be running further up the call stack that its pointer
                // into the map can be dead and must be looked up again.
                ++erasures_;
            } else {
                ++it;
            }
        }
    }
    if (ends.empty()) return;
    // The maps have no defined order; sorting by kind and key makes the sequence of callbacks
    // repeatable.
    std::sort(ends.begin(), ends.end(), [](const Event& x, const Event& y) {
        return x.kind != y.kind ? x.kind < y.kind : x.key < y.key;
    });
    Dispatch(ends, pairs);
}

// Only marks the shape. Several changes between two syncs cost one rebuild.
void PhysicsImpl::ShapeChanged(Collider2D* c) {
    if (c->state_) c->state_->dirty = true;
}

// With a body the settings apply at once; without one nothing is lost, since CreateBody reads the
// same fields.
void PhysicsImpl::BodyChanged(Rigidbody2D* rb) {
    if (rb->body_) ApplyBodySettings(rb);
}

// ---- bodies

void PhysicsImpl::CreateBody(Rigidbody2D* rb) {
    Transform* t = rb->transform();
    Vector3 p = t->position();
    float angle = t->rotation() * Mathf::Deg2Rad;
    // Box2D asserts on positions that are not finite, so a broken transform is replaced by the
    // origin and angle 0.
    if (!Finite({p.x, p.y}) || !std::isfinite(angle)) {
        Log::Error("[Physics] '" + rb->name() + "' has no finite position; its body starts at the origin");
        p = {};
        angle = 0;
    }
    b2BodyDef def;
    def.type = ToB2Type(rb->bodyType_);
    def.position = {p.x, p.y};
    def.angle = angle;
    def.linearVelocity = ToB2(rb->velocity_);
    def.angularVelocity = rb->angularVelocity_ * Mathf::Deg2Rad;
    def.linearDamping = rb->drag_;
    def.angularDamping = rb->angularDrag_;
    def.gravityScale = rb->gravityScale_;
    def.fixedRotation = rb->freezeRotation_;
    def.bullet = rb->collisionDetection_ == CollisionDetectionMode2D::Continuous;
    def.enabled = rb->simulated_;
    auto* pb = new PhysicsBody();
    pb->rigidbody = rb;
    def.userData.pointer = reinterpret_cast<uintptr_t>(pb);
    pb->body = world_.CreateBody(&def);
    // Remembering the current chain keeps the next Sync from taking the starting pose for a move.
    pb->chainHash = ChainHash(t);
    rb->body_ = pb;
    // No fixtures exist yet, so this sets the authored mass without any inertia. Build calls
    // ApplyMass again once the shapes are on.
    ApplyMass(pb);
    if (rb->bodyType_ == RigidbodyType2D::Dynamic) {
        // Forces given before the body existed are handed over now, to dynamic bodies only, and
        // forgotten for the others. Pending angular impulses are left for Sync, because they need
        // the inertia.
        if (rb->pendingForce_ != Vector2()) pb->body->ApplyForceToCenter(ToB2(rb->pendingForce_), true);
        if (rb->pendingTorque_ != 0) pb->body->ApplyTorque(rb->pendingTorque_, true);
    }
    rb->pendingForce_ = {};
    rb->pendingTorque_ = 0;
}

// The body must exist. Box2D refuses changes of type, mass or enabled state while it is stepping,
// hence the check for a locked world.
void PhysicsImpl::ApplyBodySettings(Rigidbody2D* rb) {
    b2Body* b = rb->body_->body;
    if (world_.IsLocked()) return;
    b2BodyType type = ToB2Type(rb->bodyType_);
    if (b->GetType() != type) {
        // Changing the type destroys the contacts, so the neighbours are woken while the list can
        // still be walked.
        WakeTouching(b);
        b->SetType(type);
    }
    b->SetGravityScale(rb->gravityScale_);
    b->SetLinearDamping(rb->drag_);
    b->SetAngularDamping(rb->angularDrag_);
    if (b->IsFixedRotation() != rb->freezeRotation_) b->SetFixedRotation(rb->freezeRotation_);
    b->SetBullet(rb->collisionDetection_ == CollisionDetectionMode2D::Continuous);
    if (b->IsEnabled() != rb->simulated_) {
        if (rb->simulated_) WakeTouching(b);
        b->SetEnabled(rb->simulated_);
    }
    // Has to be last: changing the type or fixed rotation makes Box2D compute the mass from the
    // densities again, which would replace the authored one.
    ApplyMass(rb->body_);
}

void PhysicsImpl::ApplyMass(PhysicsBody* pb) {
    b2Body* b = pb->body;
    // Static bodies that Build makes for lone colliders have no rigidbody and so no authored mass.
    if (!pb->rigidbody || b->GetType() != b2_dynamicBody) return;
    // The mass is the authored one whatever the collider sizes; the shapes give only its distribution.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    float m = std::max(pb->rigidbody->mass_, 1e-4f);
    // The inertia is taken about the body's origin and grows in step with mass. Shapes giving mass
    // 4 and inertia 2 with an authored mass of 10 yield an inertia of 5; the centre of mass stays
    // where the shapes put it.
    if (md.mass > 0) {
        md.I *= m / md.mass;
    } else {
        // No shape contributed mass: the body becomes a point mass at its origin, and zero inertia
        // means that torques do not turn it.
        md.center.SetZero();
        md.I = 0;
    }
    md.mass = m;
    b->SetMassData(&md);
}

// Must run before anything that destroys the contacts of this body, such as DestroyFixture,
// DestroyBody or SetType.
void PhysicsImpl::WakeTouching(b2Body* b) {
    for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) e->other->SetAwake(true);
}

// The query works on broad-phase boxes, so bodies that are merely close may be woken as well. That
// costs a little time but changes no result.
void PhysicsImpl::WakeIn(const b2AABB& box) {
    std::vector<b2Fixture*> found;
    QueryFixtures(box, found);
    for (b2Fixture* f : found) f->GetBody()->SetAwake(true);
}

// Moves the body without sweeping through what lies between, and leaves its velocity alone.
// Neighbours at the old place are woken first, while the contacts still name them.
void PhysicsImpl::Teleport(b2Body* b, Vector2 p, float radians) {
    WakeTouching(b);
    b->SetTransform(ToB2(p), radians);
    b->SetAwake(true);
    // Whatever it lands on or in wakes up too.
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
        for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) WakeIn(ExactAABB(f, i));
}

// Starts at the collider's own object and goes up, so the nearest registered rigidbody wins. One
// that is not registered is passed over and the search goes on above it.
Rigidbody2D* PhysicsImpl::FindAttached(const Collider2D* c) const {
    for (const Transform* t = c->transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody2D>(); rb && rb->registered_) return rb;
    return nullptr;
}

// While fixtures exist, the answer is the body they are really on, even if the hierarchy has
// changed since the sync; it is null for a lone static collider. Without a body the hierarchy
// decides, which is the case in exit events sent by Unregister.
Rigidbody2D* PhysicsImpl::BoundRigidbody(const Collider2D* c) const {
    if (c->state_ && c->state_->body) return c->state_->body->rigidbody;
    return FindAttached(c);
}

// ---- colliders

void PhysicsImpl::DestroyFixtures(Collider2D* c) {
    ColliderState* st = c->state_;
    // Nothing to do before the first build, or after the rigidbody was unregistered and took the
    // fixtures with it.
    if (!st->body) return;
    b2Body* b = st->body->body;
    WakeTouching(b);
    for (b2Fixture* f : st->fixtures) b->DestroyFixture(f);
    st->fixtures.clear();
    std::erase(st->body->colliders, c);
    // A body made for this collider alone goes away with it. A rigidbody's body stays, but its
    // centre of mass and inertia must be worked out again without these shapes.
    if (st->ownBody) {
        world_.DestroyBody(b);
        delete st->body;
    } else {
        ApplyMass(st->body);
    }
    st->body = nullptr;
    st->ownBody = false;
}

void PhysicsImpl::Build(Collider2D* c) {
    ColliderState* st = c->state_;
    DestroyFixtures(c);
    st->dirty = false;
    st->layer = c->layer();
    Transform* t = c->transform();
    Affine2D world = Affine2D::World(t);
    // Returning here leaves the collider without a body, so the next Sync tries to build it again.
    if (!world.Finite()) {
        Log::Error("[Physics] '" + c->name() + "' has no finite transform; its collider is left out");
        return;
    }
    PhysicsBody* pb = nullptr;
    // Sync creates the bodies of all registered rigidbodies before it visits the colliders, so a
    // rigidbody found here normally has one to attach to.
    if (Rigidbody2D* rb = FindAttached(c); rb && rb->body_) {
        pb = rb->body_;
    } else {
        b2BodyDef def;
        def.type = b2_staticBody;
        // A collider without a rigidbody gets a static body of its own, placed at its pose.
        // SyncCollider can then move the body instead of rebuilding the shapes.
        def.position = {world.tx, world.ty};
        def.angle = t->rotation() * Mathf::Deg2Rad;
        pb = new PhysicsBody();
        def.userData.pointer = reinterpret_cast<uintptr_t>(pb);
        pb->body = world_.CreateBody(&def);
        st->ownBody = true;
    }
    st->body = pb;
    pb->colliders.push_back(c);
    // The collider's transform as seen from the body, scale included. With the body unrotated at
    // (10, 0) and the collider at (12, 1) scaled by 2, it shifts by (2, 1) and scales by 2.
    // SyncCollider compares against it to see whether the shapes still fit.
    st->toBody = BodyFrame(pb->body).Inverse() * world;

    if (st->isTilemap) {
        auto* tc = static_cast<TilemapCollider2D*>(c);
        const Tilemap* map = tc->tilemap();
        st->tilemap = map;
        // Map and version are noted so that SyncCollider can see a swapped map or edited tiles.
        st->tilemapVersion = map ? map->version() : 0;
        if (map) {
            // Maps cell coordinates to the collider's local space. With a cell size of 0.5, origin
            // (1, 0) and no offset, the corner of cell (3, 2) lands at (2.5, 1).
            Affine2D cells =
                Affine2D::Translation(map->origin + tc->offset()) * Affine2D::Scale(map->cellSize, map->cellSize);
            st->cellToBody = st->toBody * cells;
        }
    }

    std::vector<ColliderShape> shapes;
    c->BuildShapes(st->toBody, shapes);
    bool dynamic = pb->body->GetType() == b2_dynamicBody;
    for (const ColliderShape& s : shapes) {
        // A degenerate shape is left out on its own; the others of the collider are still built.
        auto shape = MakeShape(s);
        if (!shape) continue;
        b2FixtureDef def;
        // CreateFixture clones the shape, so the local one may be freed at the end of each round.
        def.shape = shape.get();
        // Any equal density will do, because ApplyMass scales the total to the authored mass. Only
        // the share of each shape matters.
        def.density = dynamic ? 1.0f : 0.0f;
        def.friction = std::max(0.0f, c->friction_);
        def.restitution = std::max(0.0f, c->bounciness_);
        def.isSensor = c->isTrigger_;
        def.userData.pointer = reinterpret_cast<uintptr_t>(c);
        b2Fixture* f = pb->body->CreateFixture(&def);
        st->fixtures.push_back(f);
        // A new fixture may appear on or inside sleeping bodies, which would not notice it by
        // themselves.
        for (int i = 0; i < shape->GetChildCount(); ++i) WakeIn(ExactAABB(f, i));
    }
    ApplyMass(pb);
}

// Picks the cheapest update that is enough: nothing, a new filter pass, a teleport of the
// collider's own body, or a full rebuild.
void PhysicsImpl::SyncCollider(Collider2D* c) {
    ColliderState* st = c->state_;
    Transform* t = c->transform();
    uint64_t h = ChainHash(t);
    bool moved = !st->chainKnown || h != st->chainHash;
    // Stored before the checks below, so a move that gets refused for not being finite is not
    // tried again until the chain changes once more.
    st->chainHash = h;
    st->chainKnown = true;
    bool rebuild = st->dirty || !st->body;
    // The walk up the hierarchy is done only when a rigidbody came or went, or when the chain
    // changed, since the owner can differ only then.
    if (!rebuild && (bindingsDirty_ || moved)) {
        Rigidbody2D* want = FindAttached(c);
        PhysicsBody* wantBody = want ? want->body_ : nullptr;
        // A body of its own counts as having no rigidbody. If a rigidbody is added to a parent,
        // wantBody is set while the current side is null, and the collider is rebuilt onto it.
        rebuild = wantBody != (st->ownBody ? nullptr : st->body);
    }
    if (!rebuild && st->isTilemap) {
        const Tilemap* map = static_cast<TilemapCollider2D*>(c)->tilemap();
        rebuild = map != st->tilemap || (map && map->version() != st->tilemapVersion);
    }
    if (!rebuild && moved) {
        Affine2D world = Affine2D::World(t);
        if (!world.Finite()) {
            Log::Error("[Physics] '" + c->name() + "' was moved to a pose that is not finite; its collider stays");
            return;
        }
        b2Body* b = st->body->body;
        if (st->ownBody) {
            // The new pose is taken out of the world transform and the rest compared with toBody.
            // Pure movement and rotation leave the rest unchanged and the body is just moved; a
            // new scale shows up as a difference and needs new shapes.
            float angle = t->rotation() * Mathf::Deg2Rad;
            Affine2D frame = Affine2D::Pose({world.tx, world.ty}, angle);
            if (!(frame.Inverse() * world).NearlyEquals(st->toBody, 1e-4f)) {
                rebuild = true;
            } else if (b->GetPosition().x != world.tx || b->GetPosition().y != world.ty || b->GetAngle() != angle) {
                Teleport(b, {world.tx, world.ty}, angle);
            }
        } else if (!(BodyFrame(b).Inverse() * world).NearlyEquals(st->toBody, 1e-4f)) {
            // On a shared body, riding along keeps the relative transform equal and costs nothing.
            // Only a collider that moved or was scaled against its rigidbody gets here.
            rebuild = true;
        }
    }
    if (rebuild) {
        Build(c);
    } else if (st->layer != c->layer()) {
        // Fixtures read the layer through their collider, so a new layer needs no rebuild, just a
        // fresh look at the contacts. Build stores the layer itself.
        st->layer = c->layer();
        for (b2Fixture* f : st->fixtures) f->Refilter();
    }
}

// Brings Box2D in line with the components: rigidbodies first, then colliders, then impulses and
// filters that need both. Called by the step and by queries.
void PhysicsImpl::Sync() {
    // Keeps a query made while syncing from starting a second sync on half-updated lists, and
    // stays out of the world while Box2D is stepping.
    if (syncing_ || world_.IsLocked()) return;
    syncing_ = true;
    for (Rigidbody2D* rb : rigidbodies_) {
        if (!rb->body_) {
            CreateBody(rb);
            // Colliders that sat on a body of their own must now look for this one.
            bindingsDirty_ = true;
            continue;
        }
        PhysicsBody* pb = rb->body_;
        Transform* t = rb->transform();
        uint64_t h = ChainHash(t);
        // An unchanged chain also covers motion from the simulation, because WriteBack refreshes
        // the hash after it writes a pose.
        if (h == pb->chainHash) continue;
        pb->chainHash = h;
        // A script moved it, or a parent moved: the transform wins, velocity stays.
        Vector3 p = t->position();
        float angle = t->rotation() * Mathf::Deg2Rad;
        if (!Finite({p.x, p.y}) || !std::isfinite(angle)) {
            Log::Error("[Physics] '" + rb->name() + "' was moved to a position that is not finite; ignored");
            // The new hash is already stored, so the error is logged once for each change rather
            // than on each sync.
            continue;
        }
        b2Body* b = pb->body;
        if (b->GetPosition().x != p.x || b->GetPosition().y != p.y || b->GetAngle() != angle)
            Teleport(b, {p.x, p.y}, angle);
    }
    for (std::size_t i = 0; i < colliders_.size(); ++i) SyncCollider(colliders_[i]);
    // Angular impulses given before the body existed need its inertia, known once its shapes are on.
    for (Rigidbody2D* rb : rigidbodies_)
        if (rb->pendingAngularImpulse_ != 0 && rb->body_) {
            // An impulse meant for a body that is not dynamic is dropped, as such a body cannot
            // respond to it.
            if (rb->body_->body->GetType() == b2_dynamicBody)
                rb->body_->body->ApplyAngularImpulse(rb->pendingAngularImpulse_, true);
            rb->pendingAngularImpulse_ = 0;
        }
    // Cleared only after the collider pass, which reads it to decide whether to search for the
    // owner again.
    bindingsDirty_ = false;
    if (filterDirty_) {
        filterDirty_ = false;
        for (b2Body* b = world_.GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
    }
    syncing_ = false;
}

// ---- the step

void PhysicsImpl::Step(float dt) {
    // Besides a paused game this guards the divisions by dt below.
    if (dt <= 0 || world_.IsLocked()) return;
    Sync();
    // Moves asked for since the last step are carried out by velocity, so that the body pushes
    // what it meets on the way. Static bodies and far targets are teleported.
    for (Rigidbody2D* rb : rigidbodies_) {
        PhysicsBody* pb = rb->body_;
        if (!pb || (!pb->hasMove && !pb->hasRotate)) continue;
        b2Body* b = pb->body;
        b2Vec2 target = pb->hasMove ? pb->moveTarget : b->GetPosition();
        float angle = pb->hasRotate ? pb->rotateTarget : b->GetAngle();
        b2Vec2 delta = target - b->GetPosition();
        if (b->GetType() == b2_staticBody || delta.Length() > kMaxMoveDistance) {
            Teleport(b, FromB2(target), angle);
        } else {
            pb->restore = true;
            // The velocity for the move is borrowed for one step. The body's own is saved here and
            // put back after world_.Step.
            pb->savedVelocity = b->GetLinearVelocity();
            pb->savedAngular = b->GetAngularVelocity();
            // Covers the distance in exactly one step: 0.1 units at a dt of 0.02 give 5 units per
            // second.
            if (pb->hasMove) b->SetLinearVelocity((1.0f / dt) * delta);
            if (pb->hasRotate) b->SetAngularVelocity((angle - b->GetAngle()) / dt);
            b->SetAwake(true);
        }
        pb->hasMove = pb->hasRotate = false;
    }
    for (Rigidbody2D* rb : rigidbodies_)
        if (PhysicsBody* pb = rb->body_) {
            // Taken after the moves above, so a teleport does not count as motion of this step.
            // WriteBack needs both values.
            pb->before = pb->body->GetPosition();
            pb->beforeAngle = pb->body->GetAngle();
        }
    // Velocities of an earlier step must not be given to pairs that begin in this one.
    impacts_.clear();
    // The last two arguments are the velocity and position iterations of the solver.
    world_.Step(dt, 8, 3);
    for (Rigidbody2D* rb : rigidbodies_)
        if (PhysicsBody* pb = rb->body_; pb && pb->restore) {
            pb->restore = false;
            pb->body->SetLinearVelocity(pb->savedVelocity);
            pb->body->SetAngularVelocity(pb->savedAngular);
        }
    WriteBack();
    // Raised before the pairs are computed: a pair with entered == step_ is new, and one whose
    // seen lags behind has ended.
    ++step_;
    ComputeTriggers();
    ComputeCollisions();
    CollectEvents();
    // Handlers may step nothing, but they may query, which must not see these lists change under them.
    auto events = std::move(events_);
    // With the lists moved into locals, a handler that unregisters a collider can run a nested
    // Dispatch with lists of its own.
    auto exits = std::move(exits_);
    events_.clear();
    exits_.clear();
    Dispatch(events, exits);
}

// Copies the simulated poses into the transforms and notes them as already known, so that Sync
// does not mistake them for script moves.
void PhysicsImpl::WriteBack() {
    struct Item {
        int depth;
        std::size_t order;
        Rigidbody2D* rb;
    };
    std::vector<Item> bodies;
    for (std::size_t i = 0; i < rigidbodies_.size(); ++i) {
        Rigidbody2D* rb = rigidbodies_[i];
        PhysicsBody* pb = rb->body_;
        // Static bodies do not move in a step, and disabled ones take no part in it; their
        // transforms stay in charge.
        if (!pb || pb->body->GetType() == b2_staticBody || !pb->body->IsEnabled()) continue;
        bodies.push_back({Depth(rb->transform()), i, rb});
    }
    // Parents first, so that a child's local pose is taken against its parent's new pose.
    std::sort(bodies.begin(), bodies.end(),
              [](const Item& x, const Item& y) { return x.depth != y.depth ? x.depth < y.depth : x.order < y.order; });
    std::vector<PhysicsBody*> written;
    motions_.clear();
    for (const Item& it : bodies) {
        Transform* t = it.rb->transform();
        PhysicsBody* pb = it.rb->body_;
        b2Body* b = pb->body;
        // No script ran since the sync: a changed chain means a parent was just written.
        bool parentMoved = ChainHash(t) != pb->chainHash;
        // A sleeping body whose parents stand still has nothing new to write. If a parent moved,
        // even a sleeping child must be handled, as its transform was dragged along.
        if (!parentMoved && !b->IsAwake()) continue;
        if (parentMoved && b->GetType() == b2_kinematicBody) {
            // Kinematic bodies ride their parents, whatever moved them, plus their own motion of this step.
            Vector3 hp = t->position();
            // The transform already shows where the parent carried it, and the motion of this step
            // comes on top: carried to x = 5 with 0.1 of its own, it ends at 5.1.
            b2Vec2 target = b2Vec2(hp.x, hp.y) + (b->GetPosition() - pb->before);
            float angle = t->rotation() * Mathf::Deg2Rad + (b->GetAngle() - pb->beforeAngle);
            if (std::isfinite(target.x) && std::isfinite(target.y) && std::isfinite(angle)) Teleport(b, FromB2(target), angle);
        }
        // Dynamic bodies go where the simulation put them, parent or not.
        b2Vec2 p = b->GetPosition();
        Vector3 cur = t->position();
        // Box2D knows no depth, so z is kept. Writing only on a difference leaves the transform
        // alone when nothing changed.
        if (cur.x != p.x || cur.y != p.y) t->SetPosition({p.x, p.y, cur.z});
        float deg = b->GetAngle() * Mathf::Rad2Deg;
        // Converting between radians and degrees rounds, so tiny differences do not count as
        // rotation.
        if (std::fabs(t->rotation() - deg) > 1e-4f) t->SetRotation(deg);
        written.push_back(pb);
        // Drawing places the body between the two poses, by how far the frame's time has gone past the step.
        if (pb->before.x != p.x || pb->before.y != p.y) motions_[t] = {FromB2(pb->before), FromB2(p)};
    }
    // What was just written is no move of the scripts: the next sync must not teleport it back.
    for (PhysicsBody* pb : written) {
        // The colliders moved with their body and still fit it, so their hashes are refreshed as
        // well; otherwise each would be checked as moved at the next sync.
        pb->chainHash = ChainHash(pb->rigidbody->transform());
        for (Collider2D* c : pb->colliders)
            if (c->state_) c->state_->chainHash = ChainHash(c->transform());
    }
}

// ---- contacts

void PhysicsImpl::QueryFixtures(const b2AABB& box, std::vector<b2Fixture*>& out) const {
    // Broad phase only: the boxes overlap, the shapes may not, so callers that need certainty test
    // again. The result is ordered by address, which is why queries sort theirs by serial.
    out.clear();
    FixtureCollector collector(out);
    world_.QueryAABB(&collector, box);
    // Chains report once per edge.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
}

bool PhysicsImpl::ShapeOverlapsFixture(const b2Shape* s, int child, const b2Transform& xf, const b2AABB& box,
                                       b2Fixture* g) const {
    const b2Shape* gs = g->GetShape();
    const b2Transform& gx = g->GetBody()->GetTransform();
    int n = gs->GetChildCount();
    for (int j = 0; j < n; ++j) {
        // For chains, a quick box test for each child spares the costlier exact test on edges that
        // are far away. A single child was already found through its box.
        if (n > 1) {
            b2AABB gb;
            gs->ComputeAABB(&gb, gx, j);
            if (!b2TestOverlap(box, gb)) continue;
        }
        if (b2TestOverlap(s, child, gs, j, xf, gx)) return true;
    }
    return false;
}

bool PhysicsImpl::TilemapHasPoint(const Collider2D* m, Vector2 p) const {
    const ColliderState* st = m->state_;
    if (!st || !st->body || !st->tilemap || !st->body->body->IsEnabled()) return false;
    // Goes from world to cells by undoing the body pose and the cell placement together, at the
    // body's current position.
    Affine2D toCells = (BodyFrame(st->body->body) * st->cellToBody).Inverse();
    Vector2 q = toCells.Apply(p);
    // Tile (x, y) covers x up to but not including x + 1. A point at (3.7, -0.2) in cell space
    // belongs to tile (3, -1).
    return st->tilemap->HasTile(Mathf::FloorToInt(q.x), Mathf::FloorToInt(q.y));
}

// Tests against the tiles themselves rather than the map's fixtures. The shape's box picks a range
// of cells, and each filled one is then tested exactly as a box.
bool PhysicsImpl::ShapeOverlapsTilemap(const b2Shape* s, int child, const b2Transform& xf, const Collider2D* m) const {
    const ColliderState* st = m->state_;
    if (!st || !st->body || !st->tilemap || !st->body->body->IsEnabled()) return false;
    const Tilemap* map = st->tilemap;
    b2Body* mb = st->body->body;
    b2AABB box;
    s->ComputeAABB(&box, xf, child);
    Affine2D toCells = (BodyFrame(mb) * st->cellToBody).Inverse();
    // All four corners are converted because the map may be rotated against the world; the lower
    // and upper corner alone would not span the right range.
    Vector2 corners[4] = {toCells.Apply({box.lowerBound.x, box.lowerBound.y}),
                          toCells.Apply({box.upperBound.x, box.lowerBound.y}),
                          toCells.Apply({box.lowerBound.x, box.upperBound.y}),
                          toCells.Apply({box.upperBound.x, box.upperBound.y})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (Vector2 q : corners) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    // Limits the range to the map: with cell coordinates from -1.3 to 2.4 and a width of 10,
    // columns 0 to 2 are visited. A shape fully outside gives an empty range and ends on the next
    // check.
    int cx0 = std::max(0, Mathf::FloorToInt(x0)), cx1 = std::min(map->width - 1, Mathf::FloorToInt(x1));
    int cy0 = std::max(0, Mathf::FloorToInt(y0)), cy1 = std::min(map->height - 1, Mathf::FloorToInt(y1));
    if (cx0 > cx1 || cy0 > cy1) return false;
    const Affine2D& cb = st->cellToBody;
    // A cell is one unit wide in cell space, so half the scale is its half extent on the body.
    float hx = cb.ScaleX() * 0.5f, hy = cb.ScaleY() * 0.5f, angle = cb.Angle();
    // Cells squashed to almost nothing would make an invalid box.
    if (hx <= 1e-4f || hy <= 1e-4f) return false;
    b2PolygonShape cell;
    for (int y = cy0; y <= cy1; ++y)
        for (int x = cx0; x <= cx1; ++x) {
            if (!map->HasTile(x, y)) continue;
            // The box is placed in the body's frame around the cell's centre, hence the added 0.5,
            // and tested under the body's transform.
            cell.SetAsBox(hx, hy, ToB2(cb.Apply({x + 0.5f, y + 0.5f})), angle);
            if (b2TestOverlap(s, child, &cell, 0, xf, mb->GetTransform())) return true;
        }
    return false;
}

bool PhysicsImpl::ColliderOverlapsTilemap(const Collider2D* c, const Collider2D* m) const {
    for (b2Fixture* f : c->state_->fixtures) {
        const b2Shape* s = f->GetShape();
        for (int i = 0; i < s->GetChildCount(); ++i)
            if (ShapeOverlapsTilemap(s, i, f->GetBody()->GetTransform(), m)) return true;
    }
    return false;
}

// Records that two colliders touch in the current step. A new pair also gets its sides, lower
// serial as a, and its entry step; an existing one only has seen renewed, which keeps it from
// ending in CollectEvents.
void PhysicsImpl::Touch(std::unordered_map<uint64_t, ContactPair>& map, uint64_t key, Collider2D* x, Collider2D* y) {
    auto [it, inserted] = map.try_emplace(key);
    ContactPair& p = it->second;
    if (inserted) {
        if (x->serial() > y->serial()) std::swap(x, y);
        p.a = x;
        p.b = y;
        p.entered = step_;
    }
    p.seen = step_;
}

// Finds all overlaps with triggers by asking the world for each of them, as Box2D makes no
// contacts for sensors. Pairs not touched again here end in CollectEvents.
void PhysicsImpl::ComputeTriggers() {
    std::vector<b2Fixture*> found;
    for (Collider2D* t : colliders_) {
        ColliderState* st = t->state_;
        // A trigger on a disabled body overlaps nothing, so its pairs run out and end.
        if (!t->isTrigger_ || !st->body || st->fixtures.empty() || !st->body->body->IsEnabled()) continue;
        b2Body* tb = st->body->body;
        if (st->isTilemap) {
            // A trigger made of tiles: the bodies near it are tested against its cells.
            b2AABB all;
            all.lowerBound.SetZero();
            all.upperBound.SetZero();
            bool any = false;
            for (b2Fixture* f : st->fixtures)
                for (int i = 0; i < f->GetShape()->GetChildCount(); ++i) {
                    // The first box replaces the zero box; combining with it would stretch the
                    // area to the world origin.
                    if (!any) all = ExactAABB(f, i);
                    else all.Combine(ExactAABB(f, i));
                    any = true;
                }
            if (!any) continue;
            QueryFixtures(all, found);
            for (b2Fixture* g : found) {
                Collider2D* o = ColliderOf(g);
                // Other triggers are left out because their own pass meets this map through
                // tilemaps_ below. Two tilemaps are not tested against each other, and neither are
                // colliders on the same body.
                if (!o || o == t || o->isTrigger_ || o->state_->isTilemap || g->GetBody() == tb) continue;
                uint64_t key = PairKey(t, o);
                // Another fixture of the same collider has already settled this pair in this step,
                // so the exact test can be skipped.
                if (auto it = triggerPairs_.find(key); it != triggerPairs_.end() && it->second.seen == step_) continue;
                if (ShouldInteract(t, o) && ColliderOverlapsTilemap(o, t)) Touch(triggerPairs_, key, t, o);
            }
            continue;
        }
        for (b2Fixture* f : st->fixtures) {
            const b2Shape* s = f->GetShape();
            for (int i = 0; i < s->GetChildCount(); ++i) {
                b2AABB box;
                s->ComputeAABB(&box, tb->GetTransform(), i);
                QueryFixtures(box, found);
                for (b2Fixture* g : found) {
                    Collider2D* o = ColliderOf(g);
                    // Colliders of one body do not trigger each other. Tilemaps are skipped here
                    // because the loop over tilemaps_ tests them by their filled cells.
                    if (!o || o == t || g->GetBody() == tb || o->state_->isTilemap) continue;
                    // Two triggers meet once: from the one created first.
                    if (o->isTrigger_ && o->serial() < t->serial()) continue;
                    uint64_t key = PairKey(t, o);
                    if (auto it = triggerPairs_.find(key); it != triggerPairs_.end() && it->second.seen == step_)
                        continue;
                    if (ShouldInteract(t, o) && ShapeOverlapsFixture(s, i, tb->GetTransform(), box, g))
                        Touch(triggerPairs_, key, t, o);
                }
            }
        }
        // Covers solid maps as well as maps that are triggers, since a trigger map passes over
        // other triggers in its own branch.
        for (Collider2D* m : tilemaps_) {
            ColliderState* ms = m->state_;
            if (m == t || !ms->body || ms->body->body == tb || !ms->body->body->IsEnabled()) continue;
            uint64_t key = PairKey(t, m);
            if (auto it = triggerPairs_.find(key); it != triggerPairs_.end() && it->second.seen == step_) continue;
            if (ShouldInteract(t, m) && ColliderOverlapsTilemap(t, m)) Touch(triggerPairs_, key, t, m);
        }
    }
}

void PhysicsImpl::ComputeCollisions() {
    for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext()) {
        // Box2D keeps a contact as soon as the boxes overlap; only those whose shapes really touch
        // count.
        if (!c->IsTouching() || !c->IsEnabled()) continue;
        b2Fixture* fa = c->GetFixtureA();
        b2Fixture* fb = c->GetFixtureB();
        Collider2D* a = ColliderOf(fa);
        Collider2D* b = ColliderOf(fb);
        if (!a || !b || a == b) continue;
        // Sides are stored by serial, not in the order Box2D chose, so normal and velocity must be
        // turned around when the two differ.
        bool flip = a->serial() > b->serial();
        uint64_t key = PairKey(a, b);
        auto [it, inserted] = collisionPairs_.try_emplace(key);
        ContactPair& p = it->second;
        if (inserted) {
            p.a = flip ? b : a;
            p.b = flip ? a : b;
            p.entered = step_;
        }
        bool first = p.seen != step_;  // chains and split polygons touch in several contacts
        p.seen = step_;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        int n = c->GetManifold()->pointCount;
        // Box2D's normal points from fixture A to fixture B; after the flip it points from p.a to
        // p.b.
        b2Vec2 normal = flip ? -wm.normal : wm.normal;
        // Points from the last step are dropped at the pair's first contact in this one. Further
        // contacts of the same pair only add theirs.
        if (first) {
            p.points.clear();
            // A pair counts as awake while at least one body is; CollectEvents uses this to keep
            // sleeping piles quiet.
            p.awake = fa->GetBody()->IsAwake() || fb->GetBody()->IsAwake();
            b2Body* ba = (flip ? fb : fa)->GetBody();
            b2Body* bb = (flip ? fa : fb)->GetBody();
            b2Vec2 at = n > 0 ? wm.points[0] : 0.5f * (ba->GetPosition() + bb->GetPosition());
            // The velocity of b relative to a, as the solver left it. For a new pair it is
            // replaced below where an impact was recorded.
            p.relativeVelocity = FromB2(bb->GetLinearVelocityFromWorldPoint(at) - ba->GetLinearVelocityFromWorldPoint(at));
        }
        for (int k = 0; k < n; ++k) p.points.push_back({FromB2(wm.points[k]), FromB2(normal), wm.separations[k]});
    }
    // At impact the solver has already taken away the approach speed, so a new pair gets the
    // velocity noted in BeginContact. Older pairs keep the current one.
    for (const Impact& im : impacts_)
        if (auto it = collisionPairs_.find(im.key); it != collisionPairs_.end() && it->second.entered == step_)
            it->second.relativeVelocity = im.relativeVelocity;
}

// Compares the stamps of each pair with the current step, turns them into events, and removes the
// pairs that ended.
void PhysicsImpl::CollectEvents() {
    events_.clear();
    exits_.clear();
    auto collect = [this](std::unordered_map<uint64_t, ContactPair>& map, Kind enter, Kind stay, Kind exit) {
        for (auto it = map.begin(); it != map.end();) {
            ContactPair& p = it->second;
            if (p.seen != step_) {
                // The record moves to exits_ at the index noted in the event, because both
                // colliders and the delivered flags are still needed after the map entry is
                // erased.
                events_.push_back({exit, it->first, exits_.size()});
                exits_.push_back(std::move(p));
                it = map.erase(it);
                continue;
            }
            // A resting pile says nothing while it sleeps, as in the usual engine; triggers always stay.
            if (p.entered == step_ || p.awake) events_.push_back({p.entered == step_ ? enter : stay, it->first, 0});
            ++it;
        }
    };
    collect(triggerPairs_, Kind::TriggerEnter, Kind::TriggerStay, Kind::TriggerExit);
    collect(collisionPairs_, Kind::CollisionEnter, Kind::CollisionStay, Kind::CollisionExit);
    // Exits first (a plate freed by one body can take the next), then enters, then stays; in creation order.
    auto rank = [](Kind k) {
        switch (k) {
            case Kind::TriggerExit: return 0;
            case Kind::CollisionExit: return 1;
            case Kind::TriggerEnter: return 2;
            case Kind::CollisionEnter: return 3;
            case Kind::TriggerStay: return 4;
            default: return 5;
        }
    };
    std::sort(events_.begin(), events_.end(), [&](const Event& x, const Event& y) {
        return rank(x.kind) != rank(y.kind) ? rank(x.kind) < rank(y.kind) : x.key < y.key;
    });
}

namespace {
// Every component of the object (disabled ones too, as the usual engine does), then of its rigidbody's object.
template <class Fn>
void CallReceivers(Collider2D* self, Rigidbody2D* rb, bool exit, const char* hook, Fn&& fn) {
    GameObject* targets[2] = {self->gameObject(), rb ? rb->gameObject() : nullptr};
    // With collider and rigidbody on the same object, its components would otherwise be called
    // twice.
    if (targets[1] == targets[0]) targets[1] = nullptr;
    for (GameObject* go : targets) {
        if (!go || !go->activeInHierarchy()) continue;
        // An object on its way out hears of no contact ending.
        if (exit && go->IsDestroyRequested()) continue;
        // Handlers may add or remove components: walk a snapshot of references, on the stack when small.
        const auto& all = go->components();
        Ref<Component> small[8];
        std::vector<Ref<Component>> large;
        Ref<Component>* comps = small;
        std::size_t n = 0;
        if (all.size() > 8) {
            large.resize(all.size());
            comps = large.data();
        }
        // The transform is left out of the snapshot and receives no callbacks.
        Component* transform = go->transform();
        for (auto& c : all)
            if (c.get() != transform) comps[n++] = c.get();
        for (std::size_t i = 0; i < n; ++i) {
            Component* c = comps[i].get();
            // An earlier handler in this round may have destroyed the component; the reference is
            // then empty or the component is marked for destruction.
            if (!c || c->IsDestroyRequested()) continue;
            World::SafeCall(c, hook, [&] { fn(c); });
        }
    }
}
}  // namespace

// Tells the receivers on the side of self about other. The rigidbody is looked up before the first
// handler runs, as handlers may change the hierarchy.
void PhysicsImpl::DeliverTrigger(Kind kind, Collider2D* self, Collider2D* other) {
    Rigidbody2D* rb = BoundRigidbody(self);
    switch (kind) {
        case Kind::TriggerEnter:
            CallReceivers(self, rb, false, "OnTriggerEnter2D", [other](Component* c) { c->OnTriggerEnter2D(other); });
            break;
        case Kind::TriggerStay:
            CallReceivers(self, rb, false, "OnTriggerStay2D", [other](Component* c) { c->OnTriggerStay2D(other); });
            break;
        default:
            CallReceivers(self, rb, true, "OnTriggerExit2D", [other](Component* c) { c->OnTriggerExit2D(other); });
            break;
    }
}

// Builds one Collision2D from the point of view of the chosen side. It copies all it needs from
// the pair before calling anyone, because a handler may erase that pair.
void PhysicsImpl::DeliverCollision(Kind kind, const ContactPair& pair, bool sideA) {
    Collider2D* self = sideA ? pair.a.get() : pair.b.get();
    Collider2D* other = sideA ? pair.b.get() : pair.a.get();
    if (!self || !other) return;
    Collision2D col;
    col.collider = other;
    col.otherCollider = self;
    col.rigidbody = BoundRigidbody(other);
    col.otherRigidbody = BoundRigidbody(self);
    col.gameObject = other->gameObject();
    col.transform = other->transform();
    // The pair stores b relative to a, which for side a is already the other collider relative to
    // itself. Negating it for side b gives the same meaning there.
    col.relativeVelocity = sideA ? pair.relativeVelocity : -pair.relativeVelocity;
    // An ended contact has no points, so exit callbacks get an empty list.
    if (kind != Kind::CollisionExit) {
        col.contacts = pair.points;
        // Stored from a towards b; each side sees the normal pointing at itself.
        if (sideA)
            for (auto& p : col.contacts) p.normal = -p.normal;
    }
    Rigidbody2D* rb = col.otherRigidbody;
    switch (kind) {
        case Kind::CollisionEnter:
            CallReceivers(self, rb, false, "OnCollisionEnter2D", [&col](Component* c) { c->OnCollisionEnter2D(col); });
            break;
        case Kind::CollisionStay:
            CallReceivers(self, rb, false, "OnCollisionStay2D", [&col](Component* c) { c->OnCollisionStay2D(col); });
            break;
        default:
            CallReceivers(self, rb, true, "OnCollisionExit2D", [&col](Component* c) { c->OnCollisionExit2D(col); });
            break;
    }
}

// Delivers each event to both sides, a first. Exits come from the saved records; enters and stays
// use the live maps, which handlers can change at any moment.
void PhysicsImpl::Dispatch(const std::vector<Event>& events, const std::vector<ContactPair>& exits) {
    for (const Event& e : events) {
        bool trigger = e.kind == Kind::TriggerEnter || e.kind == Kind::TriggerStay || e.kind == Kind::TriggerExit;
        if (e.kind == Kind::TriggerExit || e.kind == Kind::CollisionExit) {
            // The record is gone already; each side hears the end only if it heard the start.
            const ContactPair& pair = exits[e.exit];
            for (int side = 0; side < 2; ++side) {
                bool delivered = side == 0 ? pair.deliveredA : pair.deliveredB;
                Collider2D* self = side == 0 ? pair.a.get() : pair.b.get();
                Collider2D* other = side == 0 ? pair.b.get() : pair.a.get();
                if (!delivered || !self || !other) continue;
                if (trigger) DeliverTrigger(e.kind, self, other);
                else DeliverCollision(e.kind, pair, side == 0);
            }
            continue;
        }
        auto& map = trigger ? triggerPairs_ : collisionPairs_;
        bool enter = e.kind == Kind::TriggerEnter || e.kind == Kind::CollisionEnter;
        ContactPair* p = nullptr;
        // Cannot match a real count, so the first side looks the pair up. Adding to an
        // unordered_map leaves pointers to its elements valid, so a new lookup is needed only
        // after something was erased.
        uint64_t erasures = ~0ull;
        for (int side = 0; side < 2; ++side) {
            // Handlers may have ended this pair (a collider disabled, an object destroyed now): look it up anew.
            if (erasures != erasures_) {
                auto it = map.find(e.key);
                if (it == map.end()) break;
                p = &it->second;
                erasures = erasures_;
            }
            Collider2D* self = side == 0 ? p->a.get() : p->b.get();
            Collider2D* other = side == 0 ? p->b.get() : p->a.get();
            if (!self || !other) break;
            bool& delivered = side == 0 ? p->deliveredA : p->deliveredB;
            // Marked before the handler runs: if that handler ends the contact, this side still
            // hears the exit. A side that never got its enter hears neither stay nor exit.
            if (enter) delivered = true;
            else if (!delivered) continue;
            // Both build what they pass before any handler runs.
            if (trigger) DeliverTrigger(e.kind, self, other);
            else DeliverCollision(e.kind, *p, side == 0);
        }
    }
}

// ---- queries

bool PhysicsImpl::Countable(const Collider2D* c, uint32_t mask) const {
    int layer = c->layer();
    if (layer < 0 || layer >= 32) layer = 0;
    // Bit n of the mask admits layer n; the clamp above keeps the shift below 32.
    if (!((mask >> layer) & 1u)) return false;
    return !c->isTrigger_ || Physics2D::queriesHitTriggers;
}

std::vector<Collider2D*> PhysicsImpl::PointQuery(Vector2 p, uint32_t mask) {
    Sync();
    return PointQueryNow(p, mask);
}

// Expects a world that is already synced and does not sync itself, which lets Ray use it after its
// own Sync.
std::vector<Collider2D*> PhysicsImpl::PointQueryNow(Vector2 p, uint32_t mask) const {
    std::vector<Collider2D*> out;
    if (!Finite(p)) return out;
    std::vector<b2Fixture*> found;
    b2AABB box;
    // A tiny box serves to find candidates; the exact answer comes from TestPoint.
    box.lowerBound = {p.x - 1e-3f, p.y - 1e-3f};
    box.upperBound = {p.x + 1e-3f, p.y + 1e-3f};
    QueryFixtures(box, found);
    for (b2Fixture* f : found) {
        Collider2D* c = ColliderOf(f);
        // Maps are answered cell by cell in the loop over tilemaps_, so their fixtures are skipped
        // here.
        if (!c || c->state_->isTilemap || !Countable(c, mask)) continue;
        if (f->TestPoint(ToB2(p))) out.push_back(c);
    }
    for (Collider2D* m : tilemaps_)
        if (Countable(m, mask) && TilemapHasPoint(m, p)) out.push_back(m);
    // Sorting by serial gives a stable order and puts repeats from several fixtures side by side,
    // so that unique can remove them.
    std::sort(out.begin(), out.end(), [](Collider2D* x, Collider2D* y) { return x->serial() < y->serial(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

std::vector<Collider2D*> PhysicsImpl::ShapeQuery(const b2Shape& shape, uint32_t mask) {
    std::vector<Collider2D*> out;
    Sync();
    // The shape is already given in world coordinates, so it is tested under the identity
    // transform. Only child 0 is used, which suits shapes with a single child.
    b2Transform xf;
    xf.SetIdentity();
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    std::vector<b2Fixture*> found;
    QueryFixtures(box, found);
    for (b2Fixture* f : found) {
        Collider2D* c = ColliderOf(f);
        if (!c || c->state_->isTilemap || !Countable(c, mask)) continue;
        // Only a shortcut for fixtures of one collider that follow each other; the final unique
        // catches the rest.
        if (!out.empty() && out.back() == c) continue;
        if (ShapeOverlapsFixture(&shape, 0, xf, box, f)) out.push_back(c);
    }
    for (Collider2D* m : tilemaps_)
        if (Countable(m, mask) && ShapeOverlapsTilemap(&shape, 0, xf, m)) out.push_back(m);
    std::sort(out.begin(), out.end(), [](Collider2D* x, Collider2D* y) { return x->serial() < y->serial(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

namespace {
// Collects the fixtures a ray crosses. The return value steers Box2D: -1 ignores the fixture, 1
// goes on at full length, and the fraction cuts the ray at this hit so that farther ones drop out.
class RayCollector final : public b2RayCastCallback {
public:
    struct Hit {
        Collider2D* collider;
        b2Vec2 point, normal;
        float fraction;
    };
    std::function<bool(Collider2D*)> accept;
    std::vector<Hit> hits;
    bool all = false;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
        Collider2D* c = ColliderOf(f);
        if (!c || !accept(c)) return -1;  // filtered: go on as if it were not there
        hits.push_back({c, point, normal, fraction});
        return all ? 1.0f : fraction;
    }
};
}  // namespace

std::vector<RaycastHit2D> PhysicsImpl::Ray(Vector2 origin, Vector2 direction, float distance, uint32_t mask, bool all) {
    std::vector<RaycastHit2D> out;
    // Written as a negated comparison so that a distance that is not a number is refused too.
    if (!Finite(origin) || !Finite(direction) || !(distance >= 0)) return out;
    float len = direction.magnitude();
    if (len < 1e-6f) return out;
    // With a direction of length 1, distances and the end point are in world units whatever length
    // the caller passed.
    Vector2 dir = direction / len;
    // Box2D needs a finite segment; nothing in a level is this far away.
    float maxDist = std::min(distance, 1e5f);
    Sync();

    // Needed in both settings: these colliders are either reported at distance 0 or kept out of
    // the cast below.
    std::vector<Collider2D*> inside = PointQueryNow(origin, mask);
    struct Hit {
        Collider2D* collider;
        Vector2 point, normal;
        float dist;
    };
    std::vector<Hit> hits;
    if (Physics2D::queriesStartInColliders)
        for (Collider2D* c : inside) hits.push_back({c, origin, -dir, 0});

    if (maxDist > 0) {
        RayCollector cb;
        cb.all = all;
        cb.accept = [&](Collider2D* c) {
            if (!Countable(c, mask)) return false;
            // Met at the origin already, or skipped on purpose when rays may not start inside.
            return std::find(inside.begin(), inside.end(), c) == inside.end();
        };
        b2Vec2 p1 = ToB2(origin), p2 = ToB2(origin + dir * maxDist);
        // Far from the origin a short ray can vanish in rounding: at x = 1000000 adding 0.01
        // changes nothing in a float. Box2D does not accept a segment of zero length.
        if (b2DistanceSquared(p1, p2) > 0) world_.RayCast(&cb, p1, p2);
        for (auto& h : cb.hits) hits.push_back({h.collider, FromB2(h.point), FromB2(h.normal), h.fraction * maxDist});
    }
    // Box2D reports fixtures in no particular order. At equal distance the lower serial comes
    // first, so the result is repeatable.
    std::sort(hits.begin(), hits.end(), [](const Hit& x, const Hit& y) {
        return x.dist != y.dist ? x.dist < y.dist : x.collider->serial() < y.collider->serial();
    });
    std::vector<Collider2D*> seen;
    for (auto& h : hits) {
        // A collider with several shapes can be hit more than once; as the list is sorted, the
        // nearest hit is the one kept.
        if (std::find(seen.begin(), seen.end(), h.collider) != seen.end()) continue;
        seen.push_back(h.collider);
        RaycastHit2D r;
        r.collider = h.collider;
        r.rigidbody = BoundRigidbody(h.collider);
        r.transform = h.collider->transform();
        r.point = h.point;
        r.normal = h.normal;
        r.distance = h.dist;
        r.fraction = maxDist > 0 ? h.dist / maxDist : 0;
        out.push_back(r);
        if (!all) break;
    }
    return out;
}

Bounds PhysicsImpl::BoundsOf(const Collider2D* c) {
    Sync();
    Vector3 p = c->transform() ? c->transform()->position() : Vector3();
    // Without fixtures, for instance when not registered or when its shapes were refused, the
    // result is an empty box at the object's position.
    if (!c->state_ || c->state_->fixtures.empty()) return Bounds({p.x, p.y}, {});
    b2AABB all;
    all.lowerBound.SetZero();
    all.upperBound.SetZero();
    bool any = false;
    for (b2Fixture* f : c->state_->fixtures) {
        const b2Shape* s = f->GetShape();
        for (int i = 0; i < s->GetChildCount(); ++i) {
            b2AABB box;
            s->ComputeAABB(&box, f->GetBody()->GetTransform(), i);
            if (!any) all = box;
            else all.Combine(box);
            any = true;
        }
    }
    return Bounds::MinMax(FromB2(all.lowerBound), FromB2(all.upperBound));
}

bool PhysicsImpl::ContainsPoint(const Collider2D* c, Vector2 p) {
    if (!c->state_ || !Finite(p)) return false;
    Sync();
    // Checked again after the sync, which can leave the collider without a body when its transform
    // is not finite.
    if (!c->state_ || !c->state_->body || !c->state_->body->body->IsEnabled()) return false;
    if (c->state_->isTilemap) return TilemapHasPoint(c, p);
    for (b2Fixture* f : c->state_->fixtures)
        if (f->TestPoint(ToB2(p))) return true;
    return false;
}

// Answers from the pairs of the last step without syncing, so moves made since then do not show
// yet.
bool PhysicsImpl::IsTouching(const Collider2D* a, const Collider2D* b) const {
    if (!a || !b) return false;
    uint64_t key = PairKey(a, b);
    return triggerPairs_.count(key) || collisionPairs_.count(key);
}

bool PhysicsImpl::IsTouchingLayers(const Collider2D* c, uint32_t mask) const {
    for (auto* map : {&triggerPairs_, &collisionPairs_})
        for (auto& [key, p] : *map) {
            // Picks the partner of c, or null when the pair does not involve c at all.
            const Collider2D* other = p.a.get() == c ? p.b.get() : (p.b.get() == c ? p.a.get() : nullptr);
            if (!other) continue;
            int layer = other->layer();
            if (layer >= 0 && layer < 32 && ((mask >> layer) & 1u)) return true;
        }
    return false;
}

}  // namespace engine::detail
