// Tells the player, once per start, that the save could not be read and a fresh one began: the damaged file
// was moved aside (the log says so too) and its new name is shown, so nothing silently vanishes.
#pragma once

#include "engine/Describe.h"

namespace game {

class UIProfileNotice : public engine::Component {
    BRAZIER_COMPONENT(UIProfileNotice)
public:
    static inline bool told = false;
    void Start() override;
};

}  // namespace game
