#include "audio/SoundZones.h"

#if __has_include("engine/render/Camera.h")
#include "engine/render/Camera.h"
#define BRAZIER_SOUND_HAS_CAMERA 1
#endif

namespace game::SoundZones {

bool BoxOf(const SoundBoxZone* box, engine::Vector2& centre, engine::Vector2& halfSize) {
#ifdef BRAZIER_SOUND_HAS_BOX
    if (!box || !box->gameObject()) return false;
    centre = engine::Vector2(box->transform()->position()) + box->offset();
    halfSize = box->size() * 0.5f;
    return true;
#else
    (void)box;
    (void)centre;
    (void)halfSize;
    return false;
#endif
}

bool LineOf(const SoundLineZone* line, engine::Vector3& a, engine::Vector3& b, const engine::Transform*& space) {
#ifdef BRAZIER_SOUND_HAS_LINE
    if (!line || !line->gameObject() || line->positionCount() < 2) return false;
    a = line->GetPosition(0);
    b = line->GetPosition(1);
    space = line->transform();
    return true;
#else
    (void)line;
    (void)a;
    (void)b;
    (void)space;
    return false;
#endif
}

bool CameraPosition(engine::Vector3& out) {
#ifdef BRAZIER_SOUND_HAS_CAMERA
    if (engine::Camera* cam = engine::Camera::main()) {
        out = cam->transform()->position();
        return true;
    }
#endif
    (void)out;
    return false;
}

}  // namespace game::SoundZones
