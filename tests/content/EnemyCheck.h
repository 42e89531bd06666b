// The content check of an enemy template: what every unit must carry before the generator or a room may
// place it.
#pragma once

#include <string>
#include <vector>

namespace testutil {

// Checks the unit template `name` ("enemies/Archer" for assets/templates/enemies/Archer.json) under the current
// assets root: it spawns without load errors; it has a Unit with a body, an animator whose clips give every
// state the unit plays, its kind's projectile template (a Bullet), debris and footsteps that exist, and the
// "<unitName>Damaged" and "<unitName>Death" sounds in the catalogue; worms need their segments. Each problem names
// the file and the field at fault. Spawns the unit into the current world.
std::vector<std::string> CheckEnemy(const std::string& name);

}  // namespace testutil
