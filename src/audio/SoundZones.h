// What Box, Line and Camera emitters follow: a box collider, a drawn line, the main camera. These live in the
// physics and drawing layers; this file is the one place that reads them, so the emitter does not care which
// of them a build has.
#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"

#if __has_include("engine/physics/BoxCollider2D.h")
#include "engine/physics/BoxCollider2D.h"
#define BRAZIER_SOUND_HAS_BOX 1
namespace game {
using SoundBoxZone = engine::BoxCollider2D;
}
#else
namespace game {
using SoundBoxZone = engine::Component;
}
#endif

// The drawing layer has no line renderer yet: Line emitters report their target missing until it has.
namespace game {
using SoundLineZone = engine::Component;
}

namespace game::SoundZones {

// The box's world centre (its object's position plus its offset) and half its size; scale and rotation are
// ignored. False without a box.
bool BoxOf(const SoundBoxZone* box, engine::Vector2& centre, engine::Vector2& halfSize);
// The line's first two points in its own space, and that space. False without a line or with fewer than two.
bool LineOf(const SoundLineZone* line, engine::Vector3& a, engine::Vector3& b, const engine::Transform*& space);
// The main camera's position. False without a camera.
bool CameraPosition(engine::Vector3& out);

}  // namespace game::SoundZones
