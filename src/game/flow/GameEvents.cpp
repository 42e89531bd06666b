#include "game/flow/GameEvents.h"

#include "core/Util.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(GameEvents)

void GameEvents::Awake() {
    // A copy on a boot object that is destroying itself as a duplicate must not take over.
    if (gameObject()->IsDestroyRequested()) return;
    gameEvents = this;
    // --debug-events switches the log on whatever the scene says.
    if (engine::LaunchOptions::Get().debugEvents) showDebugEvents = true;
    Util::SetLogSink([](std::string_view text) { GameEvents::Log(text); });
}

void GameEvents::OnDestroy() {
    if (gameEvents.get() == this) Util::SetLogSink(nullptr);
}

void GameEvents::Log(std::string_view msg) {
    GameEvents* e = gameEvents.get();
    if (e && e->showDebugEvents) engine::Log::Info(msg);
}

void GameEvents::LogError(std::string_view msg) {
    Log("[ERROR] " + std::string(msg));
    engine::Log::Error(msg);
}

}  // namespace game
