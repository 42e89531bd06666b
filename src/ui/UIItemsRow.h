// The HUD row of carried items. Until the HUD lands it counts the redraw requests.
#pragma once

namespace game {

class UIItemsRow {
public:
    static void Redraw() { ++redrawCount; }
    static inline int redrawCount = 0;
};

}  // namespace game
