// The notices of obtained items, orbs and effects. Until the HUD lands it keeps the requests, so that the
// knight's rules can already show them.
#pragma once

#include <string>

#include "engine/Sprite.h"

namespace game {

class UIObtainingTitles {
public:
    // The icon may be empty.
    static void ShowTitle(const engine::SpriteRef& icon, const std::string& title) {
        lastIcon = icon.name();
        lastTitle = title;
        ++shownCount;
    }
    static inline std::string lastIcon;
    static inline std::string lastTitle;
    static inline int shownCount = 0;
};

}  // namespace game
