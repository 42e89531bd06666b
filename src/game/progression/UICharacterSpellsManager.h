// The spells screen. Until the screen itself is built, only its visibility exists, so the rules can ask for it.
#pragma once

namespace game {

class UICharacterSpellsManager {
public:
    static bool isVisible() { return visible; }
    static inline bool visible = false;
};

}  // namespace game
