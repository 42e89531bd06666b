#include "fx/CameraManager.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(CameraManager)
}
