// The screen's ambient tint, as far as the level uses it: it keeps the colour it was given.
#pragma once

#include "engine/Math.h"

namespace game {

class UIAmbientColor {
public:
    static inline engine::Color color = engine::Color::white();
    static void SetColor(engine::Color c) { color = c; }
};

}  // namespace game
