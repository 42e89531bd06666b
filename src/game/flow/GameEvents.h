// The gate of the game's debug log.
#pragma once

#include <string>
#include <string_view>

#include "engine/Describe.h"

namespace game {

class GameEvents : public engine::Component {
    BRAZIER_COMPONENT(GameEvents)
public:
    static inline engine::Ref<GameEvents> gameEvents;
    bool showDebugEvents = false;

    // Writes to the log only while an instance exists and its debug switch is on.
    static void Log(std::string_view msg);
    // "[ERROR] " + msg through Log, and always to the error log.
    static void LogError(std::string_view msg);
    static void LogEvent(std::string_view) {}

    void Awake() override;
    void OnDestroy() override;
    void Describe(engine::Describer& d) override { d.Field("showDebugEvents", showDebugEvents); }
};

}  // namespace game
