// The level generator's entry points that the game flow calls. The generation itself builds on these.
#pragma once

namespace game {

class LevelBox;

class LevelGenerator {
public:
    // The level clock in seconds.
    static inline float levelTime = 0;
    // The after-loading callback that builds a level in the freshly loaded "Game" scene.
    static void GenerateLevel() {}
    // Resets the tournament's completed-levels counter.
    static void ZeroingByTorvel() {}
    // Makes the room current when a generator exists.
    static void SetCurrentBox(LevelBox*) {}
};

}  // namespace game
