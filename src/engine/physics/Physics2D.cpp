/*
 * Keeps the physics settings and passes queries on to PhysicsImpl, which holds the Box2D world.
 * Gravity and the layer matrix sit in one shared object that is filled from JSON when first
 * needed, so functions that use them call EnsureSettingsLoaded first. A change is stored there and
 * then handed to the world if one exists; otherwise it just stays stored. Overlap queries for a
 * single collider take the front of the list their "All" version returns.
 */
#include "engine/physics/Physics2D.h"

#include <cmath>

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/detail/Json.h"
#include "engine/detail/PhysicsInternal.h"
#include "engine/physics/Collider2D.h"

namespace engine {

namespace detail {

// Built on the first call, so it is ready even for code that runs during static initialisation.
PhysicsSettings& Settings() {
    static PhysicsSettings s;
    return s;
}

namespace {
// Entries past the sixth are null pointers, which ResetSettings replaces with empty names.
const char* kDefaultNames[Layers::kCount] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};

// Layer names are not reset here: a file without a 'layers' list leaves the current ones in place.
void ApplyDefaults() {
    PhysicsSettings& s = Settings();
    s.gravity = {0, -9.81f};
    for (auto& m : s.matrix) m = 0xffffffffu;
    Physics2D::queriesHitTriggers = true;
    Physics2D::queriesStartInColliders = true;
}

// Starts from the defaults, so a setting that is absent or rejected ends at its default, not at
// its previous value. A bad entry is logged and skipped while the rest still apply, so false can
// also mean that the file was partly taken over.
bool Load(const std::string& path) {
    ApplyDefaults();
    std::string text;
    if (!Assets::ReadText(path, text)) {
        Log::Error("[Physics] cannot read " + path + "; every layer meets every other");
        return false;
    }
    Json j;
    if (!ParseJson(text, "[Physics] " + path, j)) return false;
    if (!j.is_object()) {
        Log::Error("[Physics] " + path + " is not an object; every layer meets every other");
        return false;
    }
    PhysicsSettings& s = Settings();
    bool ok = true;
    auto bad = [&](const std::string& what) {
        Log::Error("[Physics] " + path + ": " + what);
        ok = false;
    };
    if (auto g = j.find("gravity"); g != j.end()) {
        if (g->is_array() && g->size() == 2 && (*g)[0].is_number() && (*g)[1].is_number() &&
            std::isfinite((*g)[0].get<float>()) && std::isfinite((*g)[1].get<float>()))
            s.gravity = {(*g)[0].get<float>(), (*g)[1].get<float>()};
        else
            bad("'gravity' must be [x, y]");
    }
    for (auto [key, flag] : {std::pair{"queriesHitTriggers", &Physics2D::queriesHitTriggers},
                             std::pair{"queriesStartInColliders", &Physics2D::queriesStartInColliders}}) {
        if (auto v = j.find(key); v != j.end()) {
            if (v->is_boolean()) *flag = v->get<bool>();
            else bad(std::string("'") + key + "' must be true or false");
        }
    }
    // Has to come before 'ignore', which looks layers up by these names. Every slot is written: a
    // list of 3 names empties layers 3 to 31.
    if (auto l = j.find("layers"); l != j.end()) {
        if (l->is_array() && l->size() <= static_cast<std::size_t>(Layers::kCount)) {
            for (int i = 0; i < Layers::kCount; ++i) {
                std::string name;
                if (static_cast<std::size_t>(i) < l->size() && (*l)[i].is_string()) name = (*l)[i].get<std::string>();
                else if (static_cast<std::size_t>(i) < l->size()) bad("layer " + std::to_string(i) + " is not a name");
                Layers::SetName(i, name);
            }
        } else {
            bad("'layers' must be a list of at most 32 names");
        }
    }
    if (auto ig = j.find("ignore"); ig != j.end()) {
        if (!ig->is_object()) {
            bad("'ignore' must map layer names to lists of layer names");
        } else {
            for (auto& [name, others] : ig->items()) {
                int a = Layers::NameToLayer(name);
                if (a < 0 || !others.is_array()) {
                    bad("unknown layer '" + name + "' in 'ignore'");
                    continue;
                }
                for (auto& o : others) {
                    int b = o.is_string() ? Layers::NameToLayer(o.get<std::string>()) : -1;
                    if (b < 0) {
                        bad("unknown layer " + detail::Show(o) + " in 'ignore' of '" + name + "'");
                        continue;
                    }
                    // Both rows change to keep the matrix symmetric: ignoring layers 4 and 5
                    // clears bit 5 in row 4 and bit 4 in row 5.
                    s.matrix[a] &= ~(1u << b);
                    s.matrix[b] &= ~(1u << a);
                }
            }
        }
    }
    return ok;
}

// Hands gravity and the layer matrix to a running world; it does not start one.
void Apply() {
    if (!PhysicsImpl::Exists()) return;
    PhysicsImpl::Get().world().SetGravity(ToB2(Settings().gravity));
    PhysicsImpl::Get().FilterChanged();
}

// Layer names are asked for as templates load, possibly long before the first body exists.
[[maybe_unused]] const bool kLoaderInstalled = (Layers::SetLoader(&EnsureSettingsLoaded), true);
}  // namespace

void EnsureSettingsLoaded() {
    PhysicsSettings& s = Settings();
    if (s.loaded) return;
    // Set before loading, because layer lookups inside Load may call back here and must not start
    // a second load. It also means that a failed load is not tried again on each access.
    s.loaded = true;
    Load(Assets::Path("physics.json"));
}

}  // namespace detail

using detail::PhysicsImpl;

void Physics2D::Init() {
    detail::EnsureSettingsLoaded();
    PhysicsImpl::Get();
}

void Physics2D::ResetSettings() {
    detail::Settings().loaded = true;
    // The names go back first, since Load replaces them only when the file has a usable 'layers'
    // list.
    for (int i = 0; i < Layers::kCount; ++i) Layers::SetName(i, detail::kDefaultNames[i] ? detail::kDefaultNames[i] : "");
    detail::Load(Assets::Path("physics.json"));
    detail::Apply();
}

bool Physics2D::LoadSettings(const std::string& path) {
    // Marked as loaded so that no later access reads physics.json over the settings from this
    // file.
    detail::Settings().loaded = true;
    bool ok = detail::Load(path);
    detail::Apply();
    return ok;
}

Vector2 Physics2D::gravity() {
    detail::EnsureSettingsLoaded();
    return detail::Settings().gravity;
}

void Physics2D::SetGravity(Vector2 g) {
    if (!std::isfinite(g.x) || !std::isfinite(g.y)) {
        Log::Error("[Physics] gravity must be finite; ignored");
        return;
    }
    // Load first, or a later first load would overwrite the gravity stored below.
    detail::EnsureSettingsLoaded();
    detail::Settings().gravity = g;
    if (PhysicsImpl::Exists()) {
        auto& w = PhysicsImpl::Get().world();
        w.SetGravity(detail::ToB2(g));
        // Box2D does not apply gravity to sleeping bodies, so resting ones would ignore the change
        // until something woke them.
        for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
    }
}

void Physics2D::SyncTransforms() { PhysicsImpl::Get().Sync(); }

// Climbs from the transform to the nearest one with a motion recorded in the last step, then moves
// the position back by the part of that motion the frame has not reached yet.
Vector3 Physics2D::InterpolatedPosition(const Transform* t) {
    Vector3 p = t->position();
    if (!interpolation || !PhysicsImpl::Exists() || !PhysicsImpl::Get().HasMotions()) return p;
    for (const Transform* a = t; a; a = a->parent()) {
        const PhysicsImpl::Motion* m = PhysicsImpl::Get().LastMotion(a);
        if (!m) continue;
        Vector3 at = a == t ? p : a->position();
        // The comparison is exact on purpose: a position other than the one the step ended at
        // means it was moved since, and then nothing is blended.
        if (at.x != m->to.x || at.y != m->to.y) return p;
        // A body that went from x = 0 to 1, at alpha 0.25, has back = 0.75 and is drawn at 0.25; a
        // child at x = 3 is drawn at 2.25. z is left as it is.
        float back = 1 - Engine::Get().interpolationAlpha();
        return {p.x + (m->from.x - m->to.x) * back, p.y + (m->from.y - m->to.y) * back, p.z};
    }
    return p;
}

void Physics2D::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) {
        Log::Error("[Physics] IgnoreLayerCollision: layers must be 0 to 31");
        return;
    }
    detail::EnsureSettingsLoaded();
    auto& m = detail::Settings().matrix;
    if (ignore) {
        m[layer1] &= ~(1u << layer2);
        m[layer2] &= ~(1u << layer1);
    } else {
        m[layer1] |= 1u << layer2;
        m[layer2] |= 1u << layer1;
    }
    // The stored matrix alone does not touch contacts that already exist, so the world is told as
    // well.
    if (PhysicsImpl::Exists()) PhysicsImpl::Get().FilterChanged();
}

bool Physics2D::GetIgnoreLayerCollision(int layer1, int layer2) {
    if (layer1 < 0 || layer1 >= 32 || layer2 < 0 || layer2 >= 32) return false;
    detail::EnsureSettingsLoaded();
    // A set bit means that the layers meet, hence the negation.
    return !((detail::Settings().matrix[layer1] >> layer2) & 1u);
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    if (layer < 0 || layer >= 32) return 0;
    detail::EnsureSettingsLoaded();
    return detail::Settings().matrix[layer];
}

void Physics2D::SetLayerCollisionMask(int layer, uint32_t mask) {
    if (layer < 0 || layer >= 32) return;
    // Goes pair by pair so that the other layers' rows follow: mask 1 for layer 3 leaves it
    // meeting layer 0 only, and bit 3 is cleared in rows 1 to 31.
    for (int other = 0; other < 32; ++other) IgnoreLayerCollision(layer, other, !((mask >> other) & 1u));
}

void Physics2D::IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore) {
    if (!a || !b || a == b) return;
    auto& physics = PhysicsImpl::Get();
    uint64_t key = PhysicsImpl::PairKey(a, b);
    if (ignore) physics.ignoredPairs.insert(key);
    else physics.ignoredPairs.erase(key);
    physics.RefilterPair(a, b);
}

bool Physics2D::GetIgnoreCollision(const Collider2D* a, const Collider2D* b) {
    // Ignored pairs are kept in the world, so without one there are none, and a mere question does
    // not start it.
    if (!a || !b || !PhysicsImpl::Exists()) return false;
    return PhysicsImpl::Get().ignoredPairs.count(PhysicsImpl::PairKey(a, b)) > 0;
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    auto hits = PhysicsImpl::Get().Ray(origin, direction, distance, layerMask, false);
    return hits.empty() ? RaycastHit2D{} : hits.front();
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    return PhysicsImpl::Get().Ray(origin, direction, distance, layerMask, true);
}

RaycastHit2D Physics2D::Linecast(Vector2 start, Vector2 end, uint32_t layerMask) {
    Vector2 d = end - start;
    float len = d.magnitude();
    // A line of no length still finds what its point is inside.
    return Raycast(start, len > 1e-6f ? d : Vector2(1, 0), len, layerMask);
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    auto all = OverlapPointAll(point, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, uint32_t layerMask) {
    return PhysicsImpl::Get().PointQuery(point, layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, uint32_t layerMask) {
    auto all = OverlapCircleAll(center, radius, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, uint32_t layerMask) {
    // Negative, infinite and NaN input gives an empty list before it can reach Box2D.
    if (!(radius >= 0) || !std::isfinite(radius) || !std::isfinite(center.x) || !std::isfinite(center.y)) return {};
    b2CircleShape s;
    s.m_p = detail::ToB2(center);
    // Radius 0 is allowed and acts as a tiny circle, close to a point test.
    s.m_radius = std::max(radius, 1e-5f);
    return PhysicsImpl::Get().ShapeQuery(s, layerMask);
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, uint32_t layerMask) {
    auto all = OverlapBoxAll(center, size, angle, layerMask);
    return all.empty() ? nullptr : all.front();
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, uint32_t layerMask) {
    if (!(size.x >= 0) || !(size.y >= 0) || !std::isfinite(size.x) || !std::isfinite(size.y) ||
        !std::isfinite(center.x) || !std::isfinite(center.y) || !std::isfinite(angle))
        return {};
    b2PolygonShape s;
    // SetAsBox takes half sizes and radians, so a 3 by 1 box passes 1.5 and 0.5. The lower limit
    // keeps a side of 0 from giving a polygon without area.
    s.SetAsBox(std::max(size.x * 0.5f, 1e-4f), std::max(size.y * 0.5f, 1e-4f), detail::ToB2(center),
               angle * Mathf::Deg2Rad);
    // Box2D gives polygons a thin skin by default; without it the query covers just the box asked
    // for.
    s.m_radius = 0;
    return PhysicsImpl::Get().ShapeQuery(s, layerMask);
}

}  // namespace engine
