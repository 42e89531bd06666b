// The process-wide rules: which scene shows, when the game counts as paused, and what winning a level does.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Describe.h"

namespace game {

class LevelBox;

class GameRules : public engine::Component {
    BRAZIER_COMPONENT(GameRules)
public:
    static inline engine::Ref<GameRules> gameRules;
    static inline bool isBloodEnabled = true;
    static inline bool isPaused = false;
    static inline bool isForcedPause = false;
    static constexpr const char* GAME_LEADERBOARD_ID = "leaderboard_hard_adventure";

    // Templates of the overlays that frozen enemies and objects show.
    std::vector<engine::TemplateRef> freezingEffects;
    // The room the knight is in now.
    engine::Ref<LevelBox> currentLevelBox;
    bool isFocused = false;

    // The deepest level a save may hold. Saved numbers beyond it (a damaged or edited save) are brought back
    // into range where they are read, so that neither the shown number nor the next one can overflow.
    static constexpr int kMaxLevelID = 999'999;

    static int currentLevelID() { return currentLevelID_; }
    static void SetCurrentLevelData(int levelID);
    // Clears the leaving level's achievement records and loads through the loading scene.
    static void LoadLevel(const std::string& levelName, std::function<void()> afterLoading,
                          std::function<void(const std::string&)> onFailure = nullptr);
    // Ends a won level: achievements, the next level number, the knight, the metrics, flush, the screen.
    // Runs once per level.
    static void Victory();
    static float levelTime();
    // The pause rule, in its order of checks.
    static bool ComputePaused(bool focused);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationFocus(bool focus) override { isFocused = focus; }
    void Describe(engine::Describer& d) override { d.Field("freezingEffects", freezingEffects); }

    // The scene the boot goes to kBootSeconds after start.
    static constexpr float kBootSeconds = 3;
    void MoveToMenu();

private:
    static inline int currentLevelID_ = 0;
    static inline bool victoryDone_ = false;
    bool duplicate_ = false;
};

}  // namespace game
