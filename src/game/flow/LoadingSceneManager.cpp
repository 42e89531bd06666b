/*
 * Carries one scene change from request to callback. LoadScene puts the request on a fresh object
 * and starts Begin, which asks for the loading scene and hands over to Loading for the target
 * scene, the unload and the callback. The static loadingInProgress admits one load at a time, so
 * both ways out, the end of Loading and Fail, have to clear it and put the loading priority back.
 */
#include "game/flow/LoadingSceneManager.h"

#include <cmath>
#include <cstdio>

#include "engine/Time.h"
#include "engine/World.h"
#include "game/flow/GameEvents.h"
#include "game/flow/LoadingScreen.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(LoadingSceneManager)

using engine::SceneManager;

void LoadingSceneManager::LoadScene(const std::string& levelName, float time, AfterLoadingInstructions afterLoading) {
    LoadScene(levelName, time, std::move(afterLoading), nullptr);
}

void LoadingSceneManager::LoadScene(const std::string& levelName, float time, AfterLoadingInstructions afterLoading,
                                    FailureInstructions onFailure) {
    if (loadingInProgress) {
        GameEvents::Log("[Loading] Loading enabled!");
        return;
    }
    engine::GameObject* go = engine::GameObject::Create("LoadingManager");
    // Begin loads the loading scene in Single mode, which replaces the current scenes; without
    // this the object would go with them and its routine would stop halfway.
    engine::DontDestroyOnLoad(go);
    auto* m = go->AddComponent<LoadingSceneManager>();
    m->loadingInstructions = std::move(afterLoading);
    m->failureInstructions = std::move(onFailure);
    m->levelName = levelName;
    // Set at the request, so it names this level even if the load fails later.
    lastLoadedLevel = levelName;
    loadingInProgress = true;
    char when[32];
    std::snprintf(when, sizeof when, "%.2f", engine::Time::time);
    GameEvents::Log("[Loading] Loading " + levelName + " through " + m->loadingSceneID + " at " + when + " s");
    m->StartRoutine(m->Begin(time));
}

engine::Routine LoadingSceneManager::Begin(float time) {
    if (time != 0) co_await engine::WaitForSeconds(time);
    SceneManager::backgroundLoadingPriority = engine::ThreadPriority::High;
    operation = SceneManager::Get().LoadSceneAsync(loadingSceneID, engine::LoadSceneMode::Single);
    StartRoutine(Loading());
}

engine::Routine LoadingSceneManager::Loading() {
    lastProgress = 0;
    loadProgress = 0;
    if (LoadingMonitor* monitor = LoadingMonitor::loadingMonitor.get()) monitor->UpdateVisuals(0);
    co_await engine::WaitForEndOfFrame();
    co_await engine::WaitForSeconds(0.25f);

    // Additive keeps the loading scene and its bar on screen while the target comes in.
    operation = SceneManager::Get().LoadSceneAsync(levelName, engine::LoadSceneMode::Additive);
    while (!operation->isDone) {
        co_await engine::WaitForEndOfFrame();
        float p = operation->progress;
        if (std::fabs(p - lastProgress) > 1e-5f) {
            lastProgress = p;
            loadProgress = p;
            // The bar is given a tenth more than the real progress: 0.5 shows as 0.6, and a
            // finished load as 1.1.
            if (LoadingMonitor* monitor = LoadingMonitor::loadingMonitor.get()) monitor->UpdateVisuals(loadProgress + 0.1f);
        }
    }
    // A failed operation ends the loop above as well, so this check must come before the unload.
    // On this path the loading scene stays loaded, and what follows is up to the failure callback.
    if (operation->failed) {
        // A load that cannot finish must not block every later load.
        Fail(operation->error);
        co_return;
    }
    operation = SceneManager::Get().UnloadSceneAsync(loadingSceneID);
    while (!operation->isDone) co_await engine::NextFrame();

    SceneManager::backgroundLoadingPriority = engine::ThreadPriority::Normal;
    Clean();
    // Cleared before the callback runs, so that the callback can start the next load itself; with
    // the flag still set, LoadScene would drop that request.
    loadingInProgress = false;
    LoadingMonitor::bootShown = 0;  // the boot's share served its first load
    GameEvents::Log("[Loading] " + levelName + " loaded");
    // The callback runs first, then "LoadingManager" goes, even when the callback throws.
    struct DestroyAfter {
        engine::GameObject* go;
        ~DestroyAfter() { engine::Destroy(go); }
    } destroyAfter{gameObject()};
    AfterLoadingInstructions callback = loadingInstructions;
    if (callback) callback();
}

void LoadingSceneManager::Fail(const std::string& why) {
    GameEvents::LogError("[Loading] " + levelName + " failed: " + why);
    LoadingMonitor::bootShown = 0;
    SceneManager::backgroundLoadingPriority = engine::ThreadPriority::Normal;
    loadingInProgress = false;
    // Copied to a local because the object that owns it is given up for destruction before the
    // call.
    FailureInstructions callback = failureInstructions;
    engine::Destroy(gameObject());
    if (callback) callback(why);
}

}  // namespace game
