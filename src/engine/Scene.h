// Named scenes from assets/scenes/<Name>.json, loaded and unloaded asynchronously with progress.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class LoadSceneMode { Single, Additive };
enum class ThreadPriority { Low, BelowNormal, Normal, High };

// The handle of a load or unload under way. `isDone` is also set when it failed (`failed`, `error`).
struct AsyncOperation {
    float progress = 0;
    bool isDone = false;
    bool failed = false;
    std::string error;
    int priority = 0;
};

struct Scene {
    int handle = 0;
    std::string name;
    bool isLoaded = false;
    bool IsValid() const { return handle != 0; }
};

class SceneManager {
public:
    static SceneManager& Get();

    // Single mode replaces every open scene (objects kept alive by DontDestroyOnLoad survive).
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(const std::string& name);
    // A load that completes, whole, in the scene phase of this frame.
    std::shared_ptr<AsyncOperation> LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
    bool Exists(const std::string& name) const;

    Scene GetActiveScene() const;
    bool SetActiveScene(const std::string& name);
    Scene GetSceneByName(const std::string& name) const;
    std::vector<Scene> LoadedScenes() const;
    int sceneCount() const { return static_cast<int>(scenes_.size()); }

    static inline ThreadPriority backgroundLoadingPriority = ThreadPriority::Normal;

    // The frame loop's scene phase: advances the operation at the head of the queue.
    void Update();
    void Reset();

    // How many root objects a load builds per frame, so that progress is visible.
    int rootsPerFrame = 4;

private:
    struct Pending;
    void Finish(Pending& p);
    std::deque<std::shared_ptr<Pending>> queue_;
    std::vector<Scene> scenes_;
    int nextHandle_ = 1;
};

}  // namespace engine
