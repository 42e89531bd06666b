// What Box, Line and Camera emitters follow: a box collider, a drawn line, the main camera. These live in the
// physics and drawing layers; this file is the one place that reads them.
#pragma once

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/LineRenderer.h"

namespace game {

using SoundBoxZone = engine::BoxCollider2D;
using SoundLineZone = engine::LineRenderer;

namespace SoundZones {

// The box's world centre (its object's position plus its offset) and half its size; scale and rotation are
// ignored. False without a box.
bool BoxOf(const SoundBoxZone* box, engine::Vector2& centre, engine::Vector2& halfSize);
// The line's first two points and the space they are in (nullptr: world space). False without a line or with
// fewer than two points.
bool LineOf(const SoundLineZone* line, engine::Vector3& a, engine::Vector3& b, const engine::Transform*& space);
// The main camera's position. False without a camera.
bool CameraPosition(engine::Vector3& out);

}  // namespace SoundZones
}  // namespace game
