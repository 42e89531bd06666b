// The tutorial panel. Until the screen itself is built, only its visibility exists, so the rules can ask for it.
#pragma once

namespace game {

class UITutorial {
public:
    static bool isVisible() { return visible; }
    static inline bool visible = false;
};

}  // namespace game
