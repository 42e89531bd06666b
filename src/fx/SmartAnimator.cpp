#include "fx/SmartAnimator.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(SmartAnimator)
}
