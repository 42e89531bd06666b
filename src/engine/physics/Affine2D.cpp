/*
 * Recovers a transform's 2D map from the images of the origin and two unit points, dropping z.
 */
#include "engine/physics/Affine2D.h"

#include "engine/GameObject.h"

namespace engine {

Affine2D Affine2D::World(const Transform* t) {
    Vector3 o = t->TransformPoint({0, 0, 0});
    Vector3 ex = t->TransformPoint({1, 0, 0}) - o;
    Vector3 ey = t->TransformPoint({0, 1, 0}) - o;
    return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

}  // namespace engine
