#include "game/flow/GameRules.h"

#include <cmath>

#include "audio/SoundManager.h"
#include "engine/Application.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UISystem.h"
#include "game/character/Character.h"
#include "game/enemies/Bat.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameMetrics.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelGenerator.h"
#include "game/progression/AchievementsManager.h"
#include "game/progression/UICharacterSpellsManager.h"
#include "publisher/HeaiUI.h"
#include "publisher/UIADLoading.h"
#include "publisher/UIAuthProcess.h"
#include "ui/UILevelDeath.h"
#include "ui/UILevelEnd.h"
#include "ui/UIModalPanelsManager.h"
#include "ui/UIPauseMenu.h"
#include "ui/UITutorial.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(GameRules)

void GameRules::Awake() {
    if (gameRules && gameRules.get() != this) {
        duplicate_ = true;
        engine::Destroy(gameObject());
        return;
    }
    gameRules = this;
    engine::DontDestroyOnLoad(gameObject());
    // The first focus event may never come: start from the window's real state.
    isFocused = engine::Application::isFocused;
}

void GameRules::Start() {
    if (duplicate_) return;
    Invoke([this] { MoveToMenu(); }, kBootSeconds);
    isBloodEnabled = Profiler::GetSettingValueAsBool("ToggleBlood", true);
    SoundManager::isSound = Profiler::GetSettingValueAsBool("ToggleSound", true);
    SoundManager::isMusic = Profiler::GetSettingValueAsBool("ToggleMusic", true);
}

void GameRules::MoveToMenu() {
    // The health notice and, on a first start, the consent come before play.
    if (HeaiUI::HoldsPlay()) {
        Invoke([this] { MoveToMenu(); }, 0.1f);
        return;
    }
    const std::string& requested = engine::LaunchOptions::Get().loadScene;
    if (requested.empty() || requested == "Menu") {
        LoadingSceneManager::LoadScene("Menu", 0, [] {});
        return;
    }
    // A run started from the command line goes where the menu's adventure button would.
    // A scene that cannot be loaded ends such a run with a failure, not with an endless loading screen.
    LoadLevel(requested, requested == "Game" ? std::function<void()>(LevelGenerator::GenerateLevel) : nullptr,
              [requested](const std::string&) {
                  engine::Log::Error("[Boot] the scene '" + requested + "' asked for with --load cannot be loaded");
                  engine::Application::Quit(1);
              });
}

bool GameRules::ComputePaused(bool focused) {
    if (!focused) return true;
    if (isForcedPause) return true;
    if (UIPauseMenu::isVisible() || UILevelDeath::isVisible() || UILevelEnd::isVisible()) return true;
    if (UITutorial::isVisible()) return true;
    if (UIADLoading::isVisible()) return true;
    if (UIAuthProcess::isVisible()) return true;
    if (UICharacterSpellsManager::isVisible()) return true;
    if (UIModalPanelsManager::isVisible()) return true;
    return false;
}

void GameRules::Update() {
    if (duplicate_) return;
    isPaused = ComputePaused(isFocused);
    // A pause stops game time: enemies, traps and physics wait while a panel keeps the knight still. The
    // panels themselves run on real time.
    engine::Time::timeScale = isPaused ? 0.0f : 1.0f;
    // While time stands still, screens changed this frame are laid out at once, so their rects read current.
    if (engine::Time::timeScale == 0) engine::UISystem::Get().Layout();
}

void GameRules::SetCurrentLevelData(int levelID) {
    currentLevelID_ = levelID;
    victoryDone_ = false;
}

void GameRules::LoadLevel(const std::string& levelName, std::function<void()> afterLoading,
                          std::function<void(const std::string&)> onFailure) {
    if (!gameRules) return;
    AchievementsManager::ClearRecords();
    LoadingSceneManager::LoadScene(levelName, 0, std::move(afterLoading), std::move(onFailure));
}

float GameRules::levelTime() { return LevelGenerator::levelTime; }

void GameRules::Victory() {
    if (victoryDone_) {
        GameEvents::Log("[GameRules] victory already counted for this level");
        return;
    }
    victoryDone_ = true;
    AchievementsManager::SaveTempAchievements();
    AchievementsManager::ClearRecords();
    for (AchievementID id : {AchievementID::JourneyBeginning, AchievementID::Traveler1, AchievementID::Traveler2,
                             AchievementID::Traveler3, AchievementID::Traveler4, AchievementID::Traveler5})
        AchievementsManager::SolidCondition(id, 1);
    // Only the first sleeping bat counts.
    Unit::units.ForEach([](Unit* u) {
        auto* bat = dynamic_cast<Bat*>(u);
        if (bat && !bat->isAwaken) {
            AchievementsManager::SolidCondition(AchievementID::SleepLittleChild, 1);
            return false;
        }
        return true;
    });
    Profiler::SetCharacterInt("LevelID", currentLevelID_ < kMaxLevelID ? currentLevelID_ + 1 : kMaxLevelID);
    if (Character* c = Character::active.get()) c->SaveCharacter();
    Profiler::SetCharacterInt("GameKills", GameMetrics::GetValue("Kills"));
    Profiler::SetCharacterInt("GameGold", GameMetrics::GetValue("Gold"));
    Profiler::SetCharacterInt("GameItems", GameMetrics::GetValue("Items"));
    Profiler::SetCharacterInt("GameTime", static_cast<int>(std::floor(levelTime())));
    Profiler::Save();
    UILevelEnd::Show();
}

}  // namespace game
