// The start-buff chooser, as far as the level uses it: the action to run once it closes.
#pragma once

#include <functional>

namespace game {

class TemporaryBuffUI {
public:
    static inline std::function<void()> IsClosed;
};

class TemporaryBuffs {
public:
    // Buff effects are not undone when a level ends.
    static void LevelEnds() {}
};

}  // namespace game
