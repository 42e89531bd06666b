#include "audio/SoundObject.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(SoundObject)
}
