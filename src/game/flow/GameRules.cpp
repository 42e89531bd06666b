#include "game/flow/GameRules.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(GameRules)
}
