// The death screen. Until the screen itself is built, only its visibility exists, so the rules can ask for it.
#pragma once

namespace game {

class UILevelDeath {
public:
    static bool isVisible() { return visible; }
    static void Show() { visible = true; ++shownCount; }
    static void Hide() { visible = false; }
    // Giving up at game over: the paid replay of the level. Counted until the screen lands.
    static void TorvelRespawn() { ++torvelRespawnCount; }
    static inline int shownCount = 0;
    static inline int torvelRespawnCount = 0;
    static inline bool visible = false;
};

}  // namespace game
