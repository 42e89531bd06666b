#include "game/world/BrazierCheckpoint.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(BrazierCheckpoint)
}
