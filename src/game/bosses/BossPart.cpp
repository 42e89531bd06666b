#include "game/bosses/BossPart.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(BossPart)
}
