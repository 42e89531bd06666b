/*
 * Registers the component that destroys its object when its countdown ends.
 */
#include "game/character/ItemPresents.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(ItemPresents)
}
