// The title shown when a level begins, as far as the level uses it: it keeps the last request.
#pragma once

#include <string>

#include "core/Enums.h"

namespace game {

class UISplashTitle {
public:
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
