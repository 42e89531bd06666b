/*
 * Awake publishes this component for the emitters, so the manager awakened last is the one used.
 */
#include "audio/SoundManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(SoundManager)

void SoundManager::Describe(engine::Describer& d) {
    d.Field("defaultRolloff", defaultRolloff);
    d.Field("defaultSpatialBlend", defaultSpatialBlend);
}

void SoundManager::Awake() { soundManager = this; }

}  // namespace game
