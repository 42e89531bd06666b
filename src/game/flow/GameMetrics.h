// The run counters ("Kills", "Gold", "Items") of the "Game" scene.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "engine/Describe.h"

namespace game {

class GameMetrics : public engine::Component {
    BRAZIER_COMPONENT(GameMetrics)
public:
    static inline engine::Ref<GameMetrics> manager;
    // Created on demand by AwakeMetrics.
    std::optional<std::map<std::string, int, std::less<>>> metricsContent;

    void Awake() override { manager = this; }

    // Each forwards to `manager`; without it or before AwakeMetrics, setters do nothing and GetValue gives 0.
    static void AwakeMetrics();
    static void SetValue(std::string_view metricsTag, int value);
    static void AddValue(std::string_view metricsTag, int value);
    static int GetValue(std::string_view metricsTag);
};

}  // namespace game
