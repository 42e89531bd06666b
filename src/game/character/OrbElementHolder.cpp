#include "game/character/OrbElementHolder.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(OrbElementHolder)

void OrbElementHolder::Describe(engine::Describer& d) {
    d.Field("orbElement", orbElement);
    d.Field("isSpawnStormArea", isSpawnStormArea);
}

}  // namespace game
