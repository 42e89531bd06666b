/*
 * Turns a box, a line or the main camera into plain coordinates, returning false with the output
 * arguments untouched when the source is absent or unusable.
 */
#include "audio/SoundZones.h"

#include "engine/render/Camera.h"

namespace game::SoundZones {

bool BoxOf(const SoundBoxZone* box, engine::Vector2& centre, engine::Vector2& halfSize) {
    if (!box || !box->gameObject()) return false;
    centre = engine::Vector2(box->transform()->position()) + box->offset();
    halfSize = box->size() * 0.5f;
    return true;
}

bool LineOf(const SoundLineZone* line, engine::Vector3& a, engine::Vector3& b, const engine::Transform*& space) {
    if (!line || !line->gameObject() || line->positionCount() < 2) return false;
    a = line->GetPosition(0);
    b = line->GetPosition(1);
    // The points are copied raw, so a caller must put them through this transform whenever it is
    // not null.
    space = line->useWorldSpace ? nullptr : line->transform();
    return true;
}

bool CameraPosition(engine::Vector3& out) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return false;
    out = cam->transform()->position();
    return true;
}

}  // namespace game::SoundZones
