#include "app/Boot.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "engine/host/GameServices.h"
#include "online/ScoreServerSettings.h"
#include "online/TorvelService.h"
#include "online/UILeaderboard.h"
#include "ui/DesktopSettings.h"
#include "devtools/DevOverlay.h"
#include "devtools/DeveloperTools.h"

namespace app {

namespace {
// Sounds and music are made from their parameter files. A player's start keeps what was made for the next
// one, and makes the rest on a worker thread while the loading screen shows, the menu's tune first; a
// headless run, which nobody hears, makes only what it plays, when it plays it.
void PrepareSounds() {
    if (engine::LaunchOptions::Get().headless) return;
    engine::AudioClips::SetCacheFolder(engine::AudioClips::DefaultCacheFolder());
    std::vector<std::string> names = engine::AudioClips::ParameterFiles({"music", "sounds"});
    std::stable_partition(names.begin(), names.end(), [](const std::string& n) { return n == "music/Menu"; });
    engine::AudioClips::Prepare(std::move(names));
}
}  // namespace

bool Boot() {
    PrepareSounds();
    const std::string& profile = engine::LaunchOptions::Get().profilePath;
    // A store that cannot be opened is logged and play goes on in memory.
    engine::SettingsStore::Get().Open(profile.empty() ? engine::SettingsStore::DefaultPath() : profile);
    game::ScoreServerSettings::Load();
    // The player's bindings, window and comforts.
    game::DesktopSettings::Load();
    // The developer panel, for developers and testers only.
    if (engine::LaunchOptions::Get().dev) {
        game::DeveloperTools::Create();
        game::DevOverlay::Install();
    }
    // Naming a score server on the command line is asking for the tournament.
    if (!engine::LaunchOptions::Get().scoreServer.empty()) game::TorvelService::isEnabled = true;
    // On the desktop the platform's leaderboard screen is the game's own window.
    engine::host::DesktopGameServices::Standin().showLeaderboard = [](const std::string&) { game::UILeaderboard::Open(); };
    // The first scene holds the boot object; it is loaded whole before the first frame. The engine's showcase
    // opens on its own, without the game's boot flow.
    const std::string& requested = engine::LaunchOptions::Get().loadScene;
    auto op = engine::SceneManager::Get().LoadScene(requested == "Showcase" ? requested : "LoadingScene");
    engine::SceneManager::Get().Update();
    if (op->failed) {
        engine::Log::Error("[Boot] the first scene cannot be loaded");
        // The worker must not outlive what it uses while the program ends.
        engine::AudioClips::StopPreparing();
        return false;
    }
    return true;
}

void Shutdown() {
    game::DesktopSettings::RememberWindow();
    engine::World::Get().BroadcastQuit();
    engine::Engine::Get().Reset();
    // Score server exchanges still running are cut short, so a stalled server never holds up quitting.
    engine::Http::Shutdown();
    engine::SettingsStore::Get().Close();
    engine::AudioClips::StopPreparing();
    engine::AudioDevice::Close();
}

}  // namespace app
