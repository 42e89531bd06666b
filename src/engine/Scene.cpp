/*
 * Works through a queue of scene loads and unloads, one head operation at a time, from Update. The
 * public calls only append a Pending and return its AsyncOperation, through which success or
 * failure is later reported. A load reads its JSON, builds root objects over one or more frames,
 * and ends in Finish, which registers the scene and activates its objects. Handles start at 1, so
 * 0 stands for no scene.
 */
#include "engine/Scene.h"

#include <filesystem>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/detail/Build.h"

namespace engine {

// One queued operation, with all that a load must remember between frames: the parsed file, the
// index of the next root entry and the roots built so far.
struct SceneManager::Pending {
    enum class Kind { Load, Unload } kind = Kind::Load;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    bool immediate = false;
    std::shared_ptr<AsyncOperation> op = std::make_shared<AsyncOperation>();
    // Load state.
    bool started = false;
    detail::Json json;
    std::size_t next = 0;
    std::unique_ptr<detail::TreeBuilder> builder;
    detail::Scope* scope = nullptr;
    std::vector<GameObject*> roots;
    int handle = 0;
};

SceneManager& SceneManager::Get() {
    static SceneManager m;
    return m;
}

// A name with a slash is refused, so it cannot point into another folder. A file system error
// reads as not existing. The contents are checked only when the load starts.
bool SceneManager::Exists(const std::string& name) const {
    std::error_code ec;
    return !name.empty() && name.find('/') == std::string::npos &&
           std::filesystem::exists(Assets::Path("scenes/" + name + ".json"), ec);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
    auto p = std::make_shared<Pending>();
    p->kind = Pending::Kind::Load;
    p->name = name;
    p->mode = mode;
    queue_.push_back(p);
    return p->op;
}

// The operation just queued is the last element, so it can be marked here. It keeps its place
// behind those already waiting.
std::shared_ptr<AsyncOperation> SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
    auto op = LoadSceneAsync(name, mode);
    queue_.back()->immediate = true;
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const std::string& name) {
    auto p = std::make_shared<Pending>();
    p->kind = Pending::Kind::Unload;
    p->name = name;
    queue_.push_back(p);
    return p->op;
}

// Returns a Scene with handle 0 when the active handle matches no loaded scene; test it with
// IsValid.
Scene SceneManager::GetActiveScene() const {
    int h = World::Get().activeScene;
    for (auto& s : scenes_)
        if (s.handle == h) return s;
    return {};
}

bool SceneManager::SetActiveScene(const std::string& name) {
    for (auto& s : scenes_)
        if (s.name == name) {
            World::Get().activeScene = s.handle;
            return true;
        }
    return false;
}

// The same scene can be loaded additively more than once; the earliest loaded one is found.
Scene SceneManager::GetSceneByName(const std::string& name) const {
    for (auto& s : scenes_)
        if (s.name == name) return s;
    return {};
}

std::vector<Scene> SceneManager::LoadedScenes() const { return scenes_; }

namespace {
// The destruction must stay between the Begin and End calls, so any new exit path has to reach
// EndSceneUnload.
void DestroySceneObjects(int handle) {
    World::Get().BeginSceneUnload();
    for (GameObject* root : World::Get().Roots(handle)) World::Get().DestroyNow(root);
    World::Get().EndSceneUnload();
}
}  // namespace

// The order matters: references are resolved and the scene is listed and possibly made active
// before ActivateTree runs, so code started by activation finds the scene complete and can look it
// up.
void SceneManager::Finish(Pending& p) {
    p.builder->ResolveReferences();
    Scene s{p.handle, p.name, true};
    scenes_.push_back(s);
    for (GameObject* r : p.roots) World::Get().SetSceneOfTree(r, p.handle);
    // An additive load takes over only when no valid scene is active: loading handle 3 while scene
    // 2 is active leaves 2 active.
    if (p.mode == LoadSceneMode::Single || World::Get().activeScene == 0 || !GetActiveScene().IsValid())
        World::Get().activeScene = p.handle;
    // Awake and OnEnable once the whole scene exists, root by root in file order.
    for (GameObject* r : p.roots) World::Get().ActivateTree(r);
    // Set last, so code run during activation still sees the operation as unfinished.
    p.op->progress = 1;
    p.op->isDone = true;
}

// One call handles at most 16 operations; further immediate loads wait for the next call. An
// unload, a failed load or an ordinary load ends the call.
void SceneManager::Update() {
    // Several operations may complete in one frame only when they are immediate.
    for (int guard = 0; guard < 16 && !queue_.empty(); ++guard) {
        std::shared_ptr<Pending> p = queue_.front();
        if (p->kind == Pending::Kind::Unload) {
            auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const Scene& s) { return s.name == p->name; });
            if (it == scenes_.end()) {
                p->op->failed = true;
                p->op->error = "scene '" + p->name + "' is not loaded";
                Log::Error("[Scenes] cannot unload '" + p->name + "': it is not loaded");
            } else {
                // Copied because erase invalidates the iterator.
                int handle = it->handle;
                scenes_.erase(it);
                DestroySceneObjects(handle);
                // The most recently added remaining scene becomes active, or none.
                if (World::Get().activeScene == handle) World::Get().activeScene = scenes_.empty() ? 0 : scenes_.back().handle;
            }
            p->op->progress = 1;
            p->op->isDone = true;
            queue_.pop_front();
            return;
        }
        if (!p->started) {
            p->started = true;
            std::string path = Assets::Path("scenes/" + p->name + ".json");
            // All checks come before the old scenes are destroyed, so a Single load that fails
            // here leaves the open scenes as they were.
            if (!Exists(p->name) || !detail::ReadJsonFile(path, p->json) || !p->json.is_object() ||
                !p->json.contains("objects") || !p->json["objects"].is_array()) {
                p->op->failed = true;
                p->op->error = "scene '" + p->name + "' cannot be loaded";
                p->op->isDone = true;
                Log::Error("[Scenes] scene '" + p->name + "' cannot be loaded from " + path);
                queue_.pop_front();
                return;
            }
            if (p->mode == LoadSceneMode::Single) {
                for (auto& s : scenes_) DestroySceneObjects(s.handle);
                // Handle 0 covers objects that were never given to a loaded scene.
                DestroySceneObjects(0);
                scenes_.clear();
                World::Get().activeScene = 0;
            }
            p->handle = nextHandle_++;
            p->builder = std::make_unique<detail::TreeBuilder>();
            p->scope = p->builder->NewScope("scenes/" + p->name + ".json", true);
            p->op->progress = 0.1f;
        }
        const auto& objects = p->json["objects"];
        // An immediate load may build everything now. Otherwise at least one root is built per
        // frame, even if rootsPerFrame is zero or negative.
        std::size_t budget = p->immediate ? objects.size() : static_cast<std::size_t>(std::max(1, rootsPerFrame));
        while (p->next < objects.size() && budget-- > 0) {
            const auto& entry = objects[p->next++];
            std::string name = detail::NameOf(entry, "?");
            // An entry that yields no object is passed over, but still uses budget and counts as
            // progress.
            if (GameObject* go = p->builder->BuildObject(entry, nullptr, p->scope, name)) {
                World::Get().SetSceneOfTree(go, p->handle);
                p->roots.push_back(go);
                p->scope->roots.push_back(go);
            }
        }
        // Building covers the span from 0.1 to 0.9. With 10 objects and 4 per frame, progress
        // reads 0.42, then 0.74, then 0.9; Finish sets it to 1.
        p->op->progress = 0.1f + 0.8f * static_cast<float>(p->next) / static_cast<float>(std::max<std::size_t>(1, objects.size()));
        if (p->next < objects.size()) return;
        if (!p->immediate && p->op->progress < 0.9f) return;
        Finish(*p);
        // Removed only after Finish, so operations queued during activation line up behind this
        // one.
        queue_.pop_front();
        if (!p->immediate) return;
    }
}

// Forgets scenes and queued work without destroying any objects in World.
void SceneManager::Reset() {
    queue_.clear();
    scenes_.clear();
    nextHandle_ = 1;
}

}  // namespace engine
