// The advert-loading overlay. Until the screen itself is built, only its visibility exists, so the rules can ask for it.
#pragma once

namespace game {

class UIADLoading {
public:
    static bool isVisible() { return visible; }
    static inline bool visible = false;
};

}  // namespace game
