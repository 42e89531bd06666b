// The five totals the level-end and death screens count up: time, levels, enemies, items, gold.
#pragma once

#include <array>
#include <vector>

#include "engine/Object.h"

namespace engine {
class Text;
}

namespace game {

struct LevelStatistics {
    std::array<float, 5> totals{};

    // The level clock, the level number and the run's kills, items and gold, as they stand now.
    static LevelStatistics Take();
    // Writes each total scaled by `progress` (0..1): the time as a clock, the others as whole numbers.
    void Write(const std::vector<engine::Ref<engine::Text>>& values, float progress) const;
};

}  // namespace game
