// The stone of life, as far as the knight needs it: using up the stone that granted the knight's effect.
// The usable stone builds on this.
#pragma once

namespace game {

class StoneOfLife {
public:
    // Spends the stone that gave the current effect; nothing when there is none.
    static void ShutdownStone() { ++shutdownCount; }
    static inline int shutdownCount = 0;
};

}  // namespace game
