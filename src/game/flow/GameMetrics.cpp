/*
 * Keeps named integer counters in a map on the component that `manager` points to, so they go when
 * that object goes.
 */
#include "game/flow/GameMetrics.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(GameMetrics)

void GameMetrics::AwakeMetrics() {
    // A map that already exists is left alone, so calling this again keeps the counts.
    if (GameMetrics* m = manager.get(); m && !m->metricsContent) m->metricsContent.emplace();
}

void GameMetrics::SetValue(std::string_view tag, int value) {
    GameMetrics* m = manager.get();
    if (!m || !m->metricsContent) return;
    (*m->metricsContent)[std::string(tag)] = value;
}

void GameMetrics::AddValue(std::string_view tag, int value) {
    GameMetrics* m = manager.get();
    if (!m || !m->metricsContent) return;
    auto& content = *m->metricsContent;
    // With "Kills" at 4, adding 2 gives 6; a tag not seen before starts at the added value.
    if (auto it = content.find(tag); it != content.end()) it->second += value;
    else content.emplace(std::string(tag), value);
}

int GameMetrics::GetValue(std::string_view tag) {
    GameMetrics* m = manager.get();
    if (!m || !m->metricsContent) return 0;
    auto it = m->metricsContent->find(tag);
    return it == m->metricsContent->end() ? 0 : it->second;
}

}  // namespace game
