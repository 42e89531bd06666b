// Whether a point lies inside the current room's logic field (its "TileBack" map). Without a current room
// the answer is "outside": effects that need a room spawn nothing rather than guess.
#pragma once

#include "engine/Math.h"

namespace game {

bool IsInsideCurrentRoom(engine::Vector3 point);

}  // namespace game
