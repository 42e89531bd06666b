// The spells screen. Until the screen itself is built, only its visibility exists, so the rules can ask for it,
// and Show only counts the request: a window that nothing could close would hold the knight for good.
#pragma once

namespace game {

class UICharacterSpellsManager {
public:
    static bool isVisible() { return visible; }
    static void Show() { ++showRequests; }
    static inline bool visible = false;
    static inline int showRequests = 0;
};

}  // namespace game
