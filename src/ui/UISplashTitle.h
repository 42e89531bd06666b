// The title shown when a level begins. Until the screen itself is built, only its visibility exists; the knight
// takes no damage while it shows.
#pragma once

namespace game {

class UISplashTitle {
public:
    static bool isVisible() { return visible; }
    static inline bool visible = false;
};

}  // namespace game
