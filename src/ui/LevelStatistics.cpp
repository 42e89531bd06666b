/*
 * Takes a snapshot of the run's totals and writes them, scaled by a progress value, into a row of
 * texts. Take fixes the order of the array and Write pairs it with the texts by index, so the two
 * must change together.
 */
#include "ui/LevelStatistics.h"

#include <cmath>
#include <string>

#include "engine/Math.h"
#include "engine/ui/Text.h"
#include "game/flow/GameMetrics.h"
#include "game/flow/GameRules.h"
#include "ui/UILevelTime.h"

namespace game {

LevelStatistics LevelStatistics::Take() {
    LevelStatistics s;
    s.totals = {GameRules::levelTime(), static_cast<float>(GameRules::currentLevelID()),
                static_cast<float>(GameMetrics::GetValue("Kills")), static_cast<float>(GameMetrics::GetValue("Items")),
                static_cast<float>(GameMetrics::GetValue("Gold"))};
    return s;
}

void LevelStatistics::Write(const std::vector<engine::Ref<engine::Text>>& values, float progress) const {
    // Stops at the shorter of the two lists; a missing text is skipped without shifting the
    // others.
    for (size_t i = 0; i < values.size() && i < totals.size(); ++i) {
        engine::Text* text = values[i].get();
        if (!text) continue;
        float value = engine::Mathf::Lerp(0.0f, totals[i], progress);
        // Index 0 is the time. The rest are rounded down: 7 kills at progress 0.5 give 3.5 and
        // show as 3.
        text->SetText(i == 0 ? UILevelTime::FormatTime(value) : std::to_string(static_cast<long long>(std::floor(value))));
    }
}

}  // namespace game
