/*
 * Registers the component that plays its sound, when set, on collisions.
 */
#include "game/character/RicochetBulletDetector.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(RicochetBulletDetector)
}
