// Every scene change: show "LoadingScene", load the target additively, unload the loading scene, then run the
// after-loading callback. One short-lived "LoadingManager" object carries each load.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/Describe.h"
#include "engine/Scene.h"

namespace game {

class LoadingSceneManager : public engine::Component {
    BRAZIER_COMPONENT(LoadingSceneManager)
public:
    using AfterLoadingInstructions = std::function<void()>;
    using FailureInstructions = std::function<void(const std::string& why)>;

    static inline bool loadingInProgress = false;
    static inline float loadProgress = 0;
    static inline std::string lastLoadedLevel;

    std::string loadingSceneID = "LoadingScene";
    std::string levelName;
    std::shared_ptr<engine::AsyncOperation> operation;
    float lastProgress = 0;
    AfterLoadingInstructions loadingInstructions;
    FailureInstructions failureInstructions;

    // Starts a load; dropped (with "[Loading] Loading enabled!" in the debug log) while another one runs.
    static void LoadScene(const std::string& levelName, float time, AfterLoadingInstructions afterLoading);
    // The same, with what to do when the scene cannot be loaded (after the failure is logged).
    static void LoadScene(const std::string& levelName, float time, AfterLoadingInstructions afterLoading,
                          FailureInstructions onFailure);
    // The memory clean after every load. Memory is freed as it goes here, so there is nothing to collect.
    static void Clean() {}

private:
    engine::Routine Begin(float time);
    engine::Routine Loading();
    void Fail(const std::string& why);
};

}  // namespace game
