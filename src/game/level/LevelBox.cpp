#include "game/level/LevelBox.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(LevelBox)
}
