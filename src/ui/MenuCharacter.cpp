#include "ui/MenuCharacter.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(MenuCharacter)
}
