// The owner of every live game object: creation, activation, hook dispatch and deferred destruction.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class World {
public:
    static World& Get();

    static constexpr int kDontDestroyOnLoadScene = -1;

    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr, bool constructing = false);
    // Runs Awake/OnEnable over a tree built with `constructing` set, in pre-order.
    void ActivateTree(GameObject* root);
    void Destroy(Object* object, float delaySeconds);
    // Destroys at once (tests, shutdown, scene unloads that must not wait).
    void DestroyNow(GameObject* object);

    // Frame phases, called by the Engine in its fixed order.
    void RunStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunLateUpdate();
    void ProcessDestroyed();
    void BroadcastFocus(bool focused);
    void BroadcastPause(bool paused);
    void BroadcastQuit();

    // Every live object in creation order (children included); objects being built by a spawn are left out.
    template <class F>
    void ForEachObject(F&& f) const {
        for (std::size_t i = 0; i < objects_.size(); ++i) {
            GameObject* g = objects_[i].get();
            if (g && !g->constructing_) f(g);
        }
    }
    std::vector<GameObject*> Roots(int sceneHandle) const;
    std::size_t ObjectCount() const { return objects_.size(); }

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObject([&](GameObject* g) {
            if (!includeInactive && !g->activeInHierarchy()) return;
            for (T* t : g->GetComponents<T>()) out.push_back(t);
        });
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        for (std::size_t i = 0; i < objects_.size() && !found; ++i) {
            GameObject* g = objects_[i].get();
            if (!g || g->constructing_ || (!includeInactive && !g->activeInHierarchy())) continue;
            found = g->GetComponent<T>();
        }
        return found;
    }

    int activeScene = 0;

    // True while a scene's objects are being torn down: destroy hooks must not leave anything behind then.
    bool isUnloadingScene() const { return unloadingScene_ > 0; }
    void BeginSceneUnload() { ++unloadingScene_; }
    void EndSceneUnload() { --unloadingScene_; }

    // Runs a hook, catching and logging what it throws, so play goes on.
    static void SafeCall(Component* c, const char* hook, const std::function<void()>& fn);

    // Everything goes: objects, routines, pending destruction. For tests and shutdown.
    void Reset();

    // Engine-private hooks for the object model.
    void OnAttached(Component* c);
    void UpdateActivation(GameObject* go);
    void OnEnabledChanged(Component* c);
    void SetSceneOfTree(GameObject* root, int scene);

private:
    int unloadingScene_ = 0;
    void AddBehaviour(Component* c);
    void DestroyTreeNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void Awaken(Component* c);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> behaviours_;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Object>> pendingDestroy_;
    struct Delayed {
        Ref<Object> object;
        float at;
    };
    std::vector<Delayed> delayedDestroy_;
    bool behavioursDirty_ = false;
};

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Get().FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Get().FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
