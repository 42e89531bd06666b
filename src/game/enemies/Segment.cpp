#include "game/enemies/Segment.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(Segment)
}
