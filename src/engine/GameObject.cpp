/*
 * Implements the object tree: poses through chains of parents, reparenting, component attachment
 * and lookup, name searches and the starting of routines. A Transform stores local values alone,
 * so world values are worked out by walking up the parents at each call. Changes to activation,
 * scene or components are written to the object first and then reported to World. Component
 * searches are answered from a per-object memory that Attach clears, backed by a per-thread table
 * of cast offsets.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "engine/Describe.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/detail/RoutineScheduler.h"

namespace engine {

namespace {
// 2D affine map with a z offset: x' = a x + c y + tx, y' = b x + d y + ty, z' = z + tz.
struct Affine {
    // (a, b) is where the x axis lands and (c, d) where the y axis lands, so the defaults form the
    // identity.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0;
    // Scales, then rotates counterclockwise, then moves. With position (5, 0), 90 degrees and
    // scale (2, 1), the point (1, 0) becomes (2, 0), then (0, 2), then (5, 2).
    static Affine Local(Vector3 p, float degrees, Vector3 s) {
        float r = degrees * Mathf::Deg2Rad;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, p.x, p.y, p.z};
    }
    // The right operand acts first: (A * B).Apply(p) equals A.Apply(B.Apply(p)), so a parent
    // stands to the left of its child.
    Affine operator*(const Affine& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty, tz + o.tz};
    }
    Vector3 Apply(Vector3 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty, p.z + tz}; }
    Vector3 ApplyDir(Vector3 p) const { return {a * p.x + c * p.y, b * p.x + d * p.y, p.z}; }
    Affine Inverse() const {
        float det = a * d - b * c;
        // A zero scale on x or y flattens the map and leaves nothing to divide by; in that case
        // just the move is undone, which keeps the result finite.
        if (std::fabs(det) < 1e-12f) return {1, 0, 0, 1, -tx, -ty, -tz};
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The new offset is the old one sent through the inverted matrix and negated, so (tx, ty)
        // maps back to the origin.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty), -tz};
    }
};

// Composes the maps from t up to its root, each ancestor multiplied on the left. Nothing is
// cached, so the cost grows with depth.
Affine WorldOf(const Transform* t) {
    Affine m = Affine::Local(t->localPosition(), t->localRotation(), t->localScale());
    for (const Transform* p = t->parent(); p; p = p->parent())
        m = Affine::Local(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}
}  // namespace

// ---- Component

Component::~Component() = default;

// A component has no object until Attach sets one, so this and the accessors below must cope with
// a null gameObject_.
Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    // The function returns a reference, so the fallback needs static storage to outlive the call.
    static const std::string none;
    return gameObject_ ? gameObject_->name : none;
}

const std::string& Component::tag() const {
    static const std::string none;
    return gameObject_ ? gameObject_->tag : none;
}

bool Component::CompareTag(std::string_view t) const { return gameObject_ && gameObject_->tag == t; }

void Component::SetEnabled(bool enabled) {
    // World hears of real changes only, and after the flag already holds its new value.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    World::Get().OnEnabledChanged(this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

// The test is on the object, not on enabled_: a disabled component of an active object can still
// start routines. A refusal yields an empty handle, which StopRoutine ignores.
RoutineHandle Component::StartRoutine(Routine routine) {
    if (!gameObject_ || !gameObject_->activeInHierarchy()) {
        Log::Warning("[Engine] routine not started: '" + name() + "' is inactive");
        return {};
    }
    return detail::RoutineScheduler::Get().Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& handle) {
    // A handle whose routine belongs to another component is ignored, so a component can stop none
    // but its own.
    if (auto s = handle.state(); s && s->owner == this) detail::RoutineScheduler::Get().Stop(s.get());
}

void Component::StopAllRoutines() { detail::RoutineScheduler::Get().StopAllOf(this); }

namespace {
// The parameters are taken by value because the coroutine keeps them across the wait, long after
// Invoke has returned; references would dangle.
Routine DelayedCall(float seconds, std::function<void()> fn) {
    co_await WaitForSeconds(seconds);
    fn();
}
// Has no exit of its own and runs until it is stopped. With delay 1 and rate 0.5 the calls come at
// about 1, 1.5 and 2 seconds.
Routine RepeatingCall(float delay, float rate, std::function<void()> fn) {
    co_await WaitForSeconds(delay);
    for (;;) {
        fn();
        co_await WaitForSeconds(rate);
    }
}
}  // namespace

RoutineHandle Component::Invoke(std::function<void()> fn, float seconds) {
    return StartRoutine(DelayedCall(seconds, std::move(fn)));
}

RoutineHandle Component::InvokeRepeating(std::function<void()> fn, float delay, float rate) {
    return StartRoutine(RepeatingCall(delay, rate, std::move(fn)));
}

// ---- Transform

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    // The version rises even when the new value equals the old one.
    Changed();
}
void Transform::SetLocalRotation(float degrees) {
    localRotation_ = degrees;
    Changed();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    Changed();
}

// Uses the parent's map, since an object's own rotation and scale do not move its origin.
Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return WorldOf(parent_).Apply(localPosition_);
}

// Converts to the parent's space before storing: under a parent at (10, 0) with scale 2, world
// (14, 0) is stored as (2, 0).
void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? WorldOf(parent_).Inverse().Apply(p) : p);
}

// A plain sum of degrees that is not wrapped: 350 under a parent at 20 gives 370.
float Transform::rotation() const {
    float r = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_) r += p->localRotation_;
    return r;
}

void Transform::SetRotation(float degrees) { SetLocalRotation(degrees - (parent_ ? parent_->rotation() : 0.0f)); }

// Multiplies axis by axis and ignores rotation, so it is not exact below a rotated parent with
// uneven scale.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_) s = Vector3::Scale(s, p->localScale_);
    return s;
}

// Includes this transform's own rotation and scale, unlike position(), which starts from the
// parent's map.
Vector3 Transform::TransformPoint(Vector3 local) const { return WorldOf(this).Apply(local); }
Vector3 Transform::InverseTransformPoint(Vector3 world) const { return WorldOf(this).Inverse().Apply(world); }

Vector3 Transform::TransformDirection(Vector3 local) const {
    float r = rotation() * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {c * local.x - s * local.y, s * local.x + c * local.y, local.z};
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (t->parent_) t = t->parent_;
    return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf is also true for the transform itself, so this refuses self-parenting too. A cycle
    // would make every walk up the parents endless.
    if (parent && parent->IsChildOf(this)) {
        Log::Error("[Engine] cannot parent '" + name() + "' under its own child");
        return;
    }
    // The world values depend on the old parent, so they must be read before parent_ changes.
    Vector3 worldPos = position();
    float worldRot = rotation();
    Vector3 worldScale = lossyScale();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 6 under a parent of scale 2 is stored as 3. An axis where the parent's scale
        // is 0 cannot be divided, so the world value is stored unchanged.
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
    }
    // Without worldPositionStays no setter has run, yet the world pose may have moved; the version
    // must still rise.
    Changed();
    GameObject* go = gameObject();
    // scene() reads the handle of the root, so a tree that has just got its own root needs one. It
    // joins the active scene whatever scene the old root had.
    if (!parent_) World::Get().SetSceneOfTree(go, World::Get().activeScene);
    // The new parent may differ from the old one in being active, which changes the whole subtree.
    World::Get().UpdateActivation(go);
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& ch = parent_->children_;
    return static_cast<int>(std::find(ch.begin(), ch.end(), this) - ch.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& ch = parent_->children_;
    std::erase(ch, this);
    // Clamped after the removal, so the end position counts the siblings without this one: among
    // three children, index 5 becomes 2, the last place.
    index = std::clamp(index, 0, static_cast<int>(ch.size()));
    ch.insert(ch.begin() + index, this);
}

bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

// Walks the path one part at a time, and an empty path yields this transform. "../A" goes to the
// parent and then to its child A.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // Empty parts are skipped, so "A//B" and "A/B/" work like "A/B" and "A/B/".
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            cur = cur->parent_;
            if (!cur) return nullptr;
            continue;
        }
        const Transform* next = nullptr;
        // The first live child with the name is taken, active or not, with no going back: if two
        // children are called A and just the second has a B, "A/B" finds nothing.
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part && !c->gameObject()->IsDestroyRequested()) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

void Transform::DetachChildren() {
    // SetParent erases from children_, which would upset a loop running over that same list.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}

// ---- GameObject

GameObject::GameObject(std::string n) : name(std::move(n)) {
    // The transform is added by hand rather than through Attach, so World is not told of it.
    // transform_ stays valid when components_ regrows, because the object itself lives on the
    // heap.
    auto t = std::make_unique<Transform>();
    t->gameObject_ = this;
    t->awoken_ = true;
    transform_ = t.get();
    components_.reserve(4);  // most objects have a transform and a few components; saves the regrowing
    components_.push_back(std::move(t));
}

// Clearing in the body frees the components while name, tag and the other members still exist for
// their destructors.
GameObject::~GameObject() {
    // Children are owned by the world and destroyed with us; never touch them here.
    components_.clear();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    World::Get().UpdateActivation(this);
}

// An object counts as active only if it and its whole chain of parents are; the caller passes the
// parent's result.
void GameObject::RefreshActiveInHierarchy(bool parentActive) { activeInHierarchy_ = parentActive && activeSelf_; }

int GameObject::scene() const { return transform_->root()->gameObject()->sceneHandle_; }

std::string GameObject::Path() const {
    std::string p = name;
    for (Transform* t = transform_->parent(); t; t = t->parent()) p = t->gameObject()->name + "/" + p;
    return p;
}

namespace {
// Whether a component of one class is a T, and where its T part lies, is the same for every component of that
// class: a dynamic_cast works it out once per class and wanted type (a failed one walks the class tree comparing
// type names), and later searches add the offset it found. No class here inherits virtually, so the offset is
// fixed. A small table per thread, a slot per pair, the newest pair winning a shared slot: nothing is locked and
// nothing allocated.
void* CastOnce(Component* c, const std::type_info& want, void* (*cast)(Component*)) {
    struct Answer {
        const std::type_info* have = nullptr;
        const std::type_info* want = nullptr;
        std::ptrdiff_t offset = 0;
    };
    // Zero is a valid offset, so "not a T" needs a value of its own.
    constexpr std::ptrdiff_t kNotA = PTRDIFF_MIN;
    constexpr std::size_t kSlots = 1024;
    thread_local Answer answers[kSlots];
    const std::type_info* have = &typeid(*c);
    // The factor 31 keeps the pairs (A, B) and (B, A) from sharing one key.
    const auto key = reinterpret_cast<std::uintptr_t>(have) ^ (reinterpret_cast<std::uintptr_t>(&want) * 31);
    Answer& a = answers[(key ^ (key >> 12)) / alignof(std::type_info) % kSlots];
    // Both types are compared, so two pairs that share a slot cost a fresh cast but never give a
    // wrong answer.
    if (a.have == have && a.want == &want) return a.offset == kNotA ? nullptr : reinterpret_cast<char*>(c) + a.offset;
    void* t = cast(c);
    a = {have, &want, t ? static_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotA};
    return t;
}
}  // namespace

// Empty results are remembered as well, so a failed search is not repeated. Use the returned
// reference at once: a search for another type may regrow lookups_, and ComponentsChanged clears
// it.
const std::vector<void*>& GameObject::Lookup(const std::type_info& type, Caster cast) const {
    for (const TypeLookup& l : lookups_)
        if (l.type == &type) return l.found;
    if (lookups_.empty()) lookups_.reserve(4);
    TypeLookup l{&type, {}};
    for (auto& c : components_)
        if (void* t = CastOnce(c.get(), type, cast); t && !c->IsDestroyRequested()) l.found.push_back(t);
    lookups_.push_back(std::move(l));
    return lookups_.back().found;
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    c->gameObject_ = this;
    Component* raw = c.get();
    // A remembered search would miss the newcomer.
    ComponentsChanged();
    components_.push_back(std::move(c));
    // Comes last, when the component knows its object and is in the list, so a search made from
    // there finds it.
    World::Get().OnAttached(raw);
}

Component* GameObject::AddComponent(std::string_view typeName) {
    const ComponentType* type = ComponentRegistry::Find(typeName);
    if (!type) {
        Log::Error("[Engine] unknown component type '" + std::string(typeName) + "' on '" + name + "'");
        return nullptr;
    }
    auto c = type->create();
    Component* raw = c.get();
    Attach(std::move(c));
    return raw;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Get().CreateGameObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
    GameObject* found = nullptr;
    std::size_t slash = nameOrPath.find('/');
    World::Get().ForEachObject([&](GameObject* g) {
        // The visit goes on after a hit, so later objects are turned away here and the first match
        // stands.
        if (found || !g->activeInHierarchy() || g->IsDestroyRequested()) return;
        if (slash == std::string_view::npos) {
            if (g->name == nameOrPath) found = g;
        } else if (!g->transform()->parent() && g->name == nameOrPath.substr(0, slash)) {
            // The first part must name a root and Transform::Find resolves the rest. If that
            // fails, another root of the same name still gets its turn.
            if (Transform* t = g->transform()->Find(nameOrPath.substr(slash + 1));
                t && t->gameObject()->activeInHierarchy())
                found = t->gameObject();
        }
    });
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    World::Get().ForEachObject([&](GameObject* g) {
        if (g->activeInHierarchy() && g->tag == tag && !g->IsDestroyRequested()) out.push_back(g);
    });
    return out;
}

void Destroy(Object* object, float delaySeconds) { World::Get().Destroy(object, delaySeconds); }

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The scene handle counts on roots, so passing a child keeps its whole tree.
    GameObject* root = object->transform()->root()->gameObject();
    World::Get().SetSceneOfTree(root, World::kDontDestroyOnLoadScene);
}

}  // namespace engine
