#include "audio/SoundListener.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(SoundListener)
}
