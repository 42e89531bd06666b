// Physics2D: the world's settings, the layer collision matrix and the queries.
//
// Queries see the world as the transforms are now (pending moves, spawns and shape changes are applied first).
// Rules shared by every query:
// - a collider counts when its object's layer is in `layerMask`;
// - triggers count while `queriesHitTriggers` is set (default true, from assets/physics.json);
// - a ray that starts inside a collider hits it at its origin (distance 0, normal against the ray) while
//   `queriesStartInColliders` is set (default true); otherwise that collider is skipped by the ray;
// - a zero direction, a negative distance, radius or size finds nothing;
// - of several candidates, the nearest (rays) or the first created (overlaps) is returned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Transform* transform = nullptr;
    Vector2 point;
    Vector2 normal;
    float distance = 0;
    float fraction = 0;  // distance / the ray's length

    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr uint32_t AllLayers = 0xffffffffu;
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);

    // Starts the physics world (it also starts on the first body or collider) and loads assets/physics.json.
    static void Init();
    // Reloads assets/physics.json: gravity, query rules, layer names and the collision matrix.
    static void ResetSettings();
    // Loads settings from another file; false (logged, defaults kept) when it is missing or malformed.
    static bool LoadSettings(const std::string& path);

    static Vector2 gravity();
    static void SetGravity(Vector2 g);
    static inline bool queriesHitTriggers = true;
    static inline bool queriesStartInColliders = true;

    // Applies pending transform changes, spawns and shape changes to the world now.
    static void SyncTransforms();

    // Where drawing shows a transform this frame. Physics steps at a fixed rate and frames come at another, so
    // a body is drawn between the poses before and after the last step, as far as the frame's time has gone
    // past that step; what sits on a body follows it. A body that did not move in the last step, or that a
    // script moved since, is drawn where it is. Game logic reads the stepped positions, never this.
    static Vector3 InterpolatedPosition(const Transform* t);
    // Off: everything is drawn at its stepped position (tests that read pixels at exact places).
    static inline bool interpolation = true;

    // Layer collision matrix (symmetric).
    static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layer1, int layer2);
    // Bit j set: `layer` meets layer j.
    static uint32_t GetLayerCollisionMask(int layer);
    static void SetLayerCollisionMask(int layer, uint32_t mask);
    // Pairs of colliders that ignore each other, for as long as both exist.
    static void IgnoreCollision(Collider2D* a, Collider2D* b, bool ignore = true);
    static bool GetIgnoreCollision(const Collider2D* a, const Collider2D* b);

    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                uint32_t layerMask = DefaultRaycastLayers);
    // Every collider on the ray (its nearest hit each), nearest first.
    static std::vector<RaycastHit2D> RaycastAll(Vector2 origin, Vector2 direction, float distance = Mathf::Infinity,
                                                uint32_t layerMask = DefaultRaycastLayers);
    static RaycastHit2D Linecast(Vector2 start, Vector2 end, uint32_t layerMask = DefaultRaycastLayers);

    static Collider2D* OverlapPoint(Vector2 point, uint32_t layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, uint32_t layerMask = DefaultRaycastLayers);
    static Collider2D* OverlapCircle(Vector2 center, float radius, uint32_t layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius,
                                                     uint32_t layerMask = DefaultRaycastLayers);
    // A box of `size` centred on `center`, turned by `angle` degrees.
    static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle = 0,
                                  uint32_t layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle = 0,
                                                  uint32_t layerMask = DefaultRaycastLayers);
};

}  // namespace engine
