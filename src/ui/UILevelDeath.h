// The death screen. Until the screen itself is built, only its visibility exists, so the rules can ask for it.
#pragma once

namespace game {

class UILevelDeath {
public:
    static bool isVisible() { return visible; }
    static void Show() { visible = true; ++shownCount; }
    static void Hide() { visible = false; }
    static inline int shownCount = 0;
    static inline bool visible = false;
};

}  // namespace game
