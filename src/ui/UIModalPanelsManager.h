// The yes/no and help dialogs. Until the screen itself is built, only its visibility exists, so the rules can ask for it.
#pragma once

namespace game {

class UIModalPanelsManager {
public:
    static bool isVisible() { return visible; }
    static inline bool visible = false;
};

}  // namespace game
