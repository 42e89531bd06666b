// Clips the drawing of its subtree, and the pointer's hits in it, to its own rect.
#pragma once

#include "engine/Describe.h"
#include "engine/GameObject.h"

namespace engine {

class RectMask2D final : public Component {
    BRAZIER_COMPONENT(RectMask2D)
};

}  // namespace engine
