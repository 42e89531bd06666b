#include "game/enemies/Unit.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(Bat)
BRAZIER_REGISTER_COMPONENT(Ghost)
}
