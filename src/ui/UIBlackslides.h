// The black sweep across the screen that covers room moves and respawns. Until the screen lands there is no
// manager, and the middle action runs at once: a move or respawn must never wait for a sweep that never comes.
#pragma once

#include <functional>

namespace game {

class UIBlackslides {
public:
    enum class SlidingType { LeftToRight = 0, RightToLeft = 1, TopToDown = 2, DownToTop = 3 };

    static void Slide(SlidingType slidingType, const std::function<void()>& middleAction) {
        lastType = slidingType;
        ++slideCount;
        if (middleAction) middleAction();
    }
    static inline SlidingType lastType = SlidingType::LeftToRight;
    static inline int slideCount = 0;
};

}  // namespace game
