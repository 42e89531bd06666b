// The death screen. Until the screen itself is built, only its visibility exists, so the rules can ask for it.
#pragma once

#include <cmath>

namespace game {

class UILevelDeath {
public:
    static bool isVisible() { return visible; }
    static void Show() { visible = true; ++shownCount; }
    static void Hide() { visible = false; }
    // Giving up at game over: the paid replay of the level. Counted until the screen lands.
    static void TorvelRespawn() { ++torvelRespawnCount; }
    // The replay costs this share of the gold held, rounded to the nearest coin (ties to even).
    static inline float goldReduceScale = 0.1f;
    static int RespawnPrice(int gold) { return static_cast<int>(std::nearbyint(goldReduceScale * static_cast<float>(gold))); }
    static inline int shownCount = 0;
    static inline int torvelRespawnCount = 0;
    static inline bool visible = false;
};

}  // namespace game
