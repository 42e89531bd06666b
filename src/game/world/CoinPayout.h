// Gold paid out as coins lying in the level: chests and the merchant pay this way.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Template.h"

namespace game {

// Coins of 50 until less than 50 is left, then one coin with the rest (none for a rest of 0).
std::vector<int> SplitCoins(int amount);

// Spawns the coins of `amount` around `at` (a random horizontal offset within 0.3 each), each a copy of `coin`
// whose count is its value, with a copy of `debris` on it. The coins go under `parent` (the room).
void PayOutCoins(const engine::TemplateRef& coin, int amount, engine::Vector3 at, const engine::TemplateRef& debris,
                 engine::Transform* parent);

}  // namespace game
