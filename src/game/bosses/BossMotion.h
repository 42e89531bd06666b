// Small steps the bosses share: how their bodies glide to a point, where they aim at the knight, how their homing
// shots turn, and how a shot ends when its time runs out.
#pragma once

#include "engine/Math.h"

namespace engine {
class Transform;
}

namespace game {

class Bullet;

namespace boss {

inline engine::Vector3 Flat(engine::Vector3 v) { return {v.x, v.y, 0}; }

// The point `above` units over the knight's feet, or `fallback` without a knight.
engine::Vector3 KnightPoint(float above, engine::Vector3 fallback);

// One frame of a glide at `speed` units a second: true once arrived (closer than 0.05, or the distance grew: an
// overshoot), and then the node stands exactly on the target. `lastDistance` starts at the largest float.
bool GlideStep(engine::Transform* node, engine::Vector3 target, float speed, float& lastDistance);

// Turns a shot by the fraction k of the way from its flight towards `to`, keeping its speed.
void TurnTowards(Bullet* shot, engine::Vector3 to, float k);

// Counts a shot's lifetime down by the frame time; at 0 it plays `sound` there (if any), shows its destroy effect
// and goes. True when it went.
bool Expire(Bullet* shot, float& time, const char* sound = nullptr);

}  // namespace boss
}  // namespace game
