#include "game/world/StormArea.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(StormArea)
}
