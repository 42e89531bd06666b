// The Legendary level the game-play benches measure: level 60 generated from the real rooms and the real "Game"
// scene, reached through the boot as a player reaches it, with consent given on an earlier start.
#pragma once

#include "Boons.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "engine/physics/Physics2D.h"
#include "game/character/Character.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelGenerator.h"
#include "publisher/HeaiUI.h"

namespace benchlevel {

inline constexpr float kDt = 1.0f / 60.0f;

// Generates the level with the random source seeded; `knivesLevel` is the run's knife spell. False when no
// level or knight came of it.
inline bool LoadLegendaryLevel(unsigned seed, int knivesLevel = 0) {
    engine::Log::SetStderr(false);
    engine::Engine::Get().Reset();
    engine::Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
    engine::Physics2D::ResetSettings();
    engine::Templates::ClearCache();
    game::LevelGenerator::ClearRoomInfoCache();
    engine::SettingsStore::Get().DeleteAll();
    engine::Random::InitState(seed);
    engine::SettingsStore::Get().SetString(game::HeaiUI::kConsentKey, "1");
    game::Profiler::SetCharacterInt("LevelID", 60);
    if (knivesLevel > 0) game::Profiler::SetCharacterInt("KnivesLevel", knivesLevel);
    engine::LaunchOptions::Get().loadScene = "Game";
    engine::SceneManager::Get().LoadScene("LoadingScene");
    game::LevelGenerator* g = nullptr;
    for (int i = 0; i < 900 && !(g && g->isGenerated); ++i) {
        engine::Engine::Get().Frame(kDt);
        benchboons::Decline();
        g = game::LevelGenerator::currentLevel.get();
    }
    // The chooser offers on the level's first frame.
    for (int i = 0; i < 2; ++i) {
        engine::Engine::Get().Frame(kDt);
        benchboons::Decline();
    }
    engine::LaunchOptions::Get().loadScene.clear();
    return g && g->isGenerated && game::Character::active;
}

inline void TearDown() {
    engine::Input::Reset();
    engine::Engine::Get().Reset();
    engine::Assets::SetRoot("");
    engine::Log::SetStderr(true);
}

}  // namespace benchlevel
