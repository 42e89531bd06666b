#include "engine/Tilemap.h"

namespace engine {
BRAZIER_REGISTER_COMPONENT(Tilemap)
}
