// Pushable crates, as far as the knight's walk needs them. Until the mechanism lands no crate moves, so a push
// reports that nothing was pushed.
#pragma once

#include "engine/Math.h"

namespace game {

class WoodenCrate {
public:
    // Pushes the crates at the point by delta; whether any was pushed.
    static bool PushAllCratesAt(engine::Vector3 /*point*/, engine::Vector2 /*delta*/) { return false; }
};

}  // namespace game
