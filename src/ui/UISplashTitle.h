// The title shown when a level begins. Until the screen itself is built it keeps the last request and its
// visibility; the knight takes no damage while it shows.
#pragma once

#include <string>

#include "core/Enums.h"

namespace game {

class UISplashTitle {
public:
    static bool isVisible() { return visible; }
    static inline bool visible = false;
    static inline std::string lastTitle;
    static inline int showCount = 0;
    static void Show(int startID, int middleID, EndlessWorld, GeneratorDifficulty) {
        lastTitle = std::to_string(startID) + "-" + std::to_string(middleID);
        ++showCount;
    }
    static void Show(const std::string& title, GeneratorDifficulty) {
        lastTitle = title;
        ++showCount;
    }
};

}  // namespace game
