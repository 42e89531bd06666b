#include "game/world/SmallPlatform.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(SmallPlatform)
}
