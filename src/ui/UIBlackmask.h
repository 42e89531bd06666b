// The full-screen black mask of the screen transitions, as far as the level uses it. Keeps only its opacity,
// which falls at the asked speed once a hide is requested; the screens build on this.
#pragma once

namespace game {

class UIBlackmask {
public:
    static inline float alpha = 0;
    static inline float hideSpeed = 0;
    static void SetVisible() {
        alpha = 1;
        hideSpeed = 0;
    }
    static void HideBlackMask(float speed) { hideSpeed = speed; }
};

}  // namespace game
