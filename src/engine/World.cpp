/*
 * Drives components through their hooks, from Awake to OnDestroy, and frees them with their
 * objects. Awaken enters a component in behaviours_, which the frame phases walk, and in
 * pendingStart_, which RunStarts drains; the update phases pass over what has not started. Destroy
 * marks its target and queues it, and ProcessDestroyed later runs the last hooks and releases the
 * memory. Because hooks can create, switch or destroy things in the middle of a walk, lists are
 * walked by index, state is read again after each hook, and dead entries are nulled first and
 * removed later.
 */
#include "engine/World.h"

#include <algorithm>
#include <exception>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/detail/RoutineScheduler.h"

namespace engine {

World& World::Get() {
    static World w;
    return w;
}

// The message reads c again after the throw, so a component has to outlive its own hook. Destroy
// meets this by queueing instead of freeing.
void World::SafeCall(Component* c, const char* hook, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("[Engine] ") + hook + " of " + c->TypeName() + " on '" + c->name() + "' threw: " + e.what());
    } catch (...) {
        Log::Error(std::string("[Engine] ") + hook + " of " + c->TypeName() + " on '" + c->name() + "' threw");
    }
}

GameObject* World::CreateGameObject(std::string name, Transform* parent, bool constructing) {
    auto go = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = go.get();
    raw->constructing_ = constructing;
    raw->sceneHandle_ = activeScene;
    objects_.push_back(std::move(go));
    if (parent) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
        // A child of an object still being built is held back too, even if the caller did not ask
        // for it, so that its hooks wait for ActivateTree.
        if (parent->gameObject()->constructing_) raw->constructing_ = true;
    }
    return raw;
}

void World::AddBehaviour(Component* c) {
    // The transform is the object's first component and takes no hooks (compared, not cast: a failed cast is slow).
    if (c->inBehaviourList_ || (c->gameObject_ && c == c->gameObject_->transform_)) return;
    // The flag prevents a second entry, which would run the hooks twice per frame, and tells the
    // destroy code that there is a slot to null.
    c->inBehaviourList_ = true;
    behaviours_.push_back(c);
}

void World::Awaken(Component* c) {
    if (c->awoken_) return;
    // Set before the hook runs, so an Awake that switches its own object off and on does not get
    // back in here for a second Awake.
    c->awoken_ = true;
    AddBehaviour(c);
    pendingStart_.push_back(c);
    SafeCall(c, "Awake", [c] { c->Awake(); });
}

void World::OnAttached(Component* c) {
    GameObject* go = c->gameObject_;
    if (go->constructing_ || !go->activeInHierarchy_) return;
    Awaken(c);
    // Awake may have disabled the component, switched its object off or asked for destruction, so
    // all of this is read after it. If Awake's own changes already brought OnEnable,
    // enableDelivered_ stops a second one.
    if (c->enabled_ && !c->enableDelivered_ && go->activeInHierarchy_ && !c->IsDestroyRequested()) {
        c->enableDelivered_ = true;
        SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
    }
}

// enableDelivered_ records which of the two hooks went out last, so OnEnable and OnDisable
// alternate and setting the same value twice sends nothing. Before Awake nothing is sent either;
// the code that calls Awaken delivers OnEnable afterwards.
void World::OnEnabledChanged(Component* c) {
    GameObject* go = c->gameObject_;
    if (!go || go->constructing_ || !go->activeInHierarchy_ || !c->awoken_) return;
    if (c->enabled_ && !c->enableDelivered_) {
        c->enableDelivered_ = true;
        SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
    } else if (!c->enabled_ && c->enableDelivered_) {
        c->enableDelivered_ = false;
        SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
    }
}

namespace {
// Lists a parent before its children. Callers work on this copy, so hooks can reparent objects
// without upsetting the loop.
void PreOrder(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    for (Transform* child : go->transform()->children()) PreOrder(child->gameObject(), out);
}
}  // namespace

// Settles the flags of the whole tree first and only then runs hooks, all the OnDisable calls
// before the first Awake or OnEnable. A hook therefore sees the final state of the tree, not a
// half-switched one.
void World::UpdateActivation(GameObject* go) {
    std::vector<GameObject*> tree;
    PreOrder(go, tree);
    std::vector<GameObject*> turnedOn, turnedOff;
    for (GameObject* g : tree) {
        Transform* p = g->transform_->parent_;
        // Pre-order makes this right: the parent's flag was refreshed earlier in this same loop.
        // Switching off a root gives false for the root, then for its child, then for the
        // grandchild.
        bool parentActive = !p || p->gameObject()->activeInHierarchy_;
        bool was = g->activeInHierarchy_;
        g->RefreshActiveInHierarchy(parentActive);
        if (g->constructing_) continue;
        if (!was && g->activeInHierarchy_) turnedOn.push_back(g);
        if (was && !g->activeInHierarchy_) turnedOff.push_back(g);
    }
    for (GameObject* g : turnedOff) {
        // An index with the size read each round, since a hook may add components and so move the
        // vector's storage.
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            detail::RoutineScheduler::Get().StopAllOf(c);
            if (c->enableDelivered_) {
                c->enableDelivered_ = false;
                SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
            }
        }
    }
    for (GameObject* g : turnedOn) {
        if (!g->activeInHierarchy_) continue;  // a hook above switched it off again
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->IsDestroyRequested()) continue;
            // Does nothing on later activations, so an object that starts out inactive gets its
            // Awake here, the first time it is switched on.
            Awaken(c);
            if (c->enabled_ && !c->enableDelivered_ && g->activeInHierarchy_) {
                c->enableDelivered_ = true;
                SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
            }
        }
    }
}

// The first loop ends construction for the whole tree before any hook runs, so the root's Awake
// can already find its descendants through ForEachObject. Objects that are inactive at this point
// get no Awake until UpdateActivation turns them on.
void World::ActivateTree(GameObject* root) {
    std::vector<GameObject*> tree;
    PreOrder(root, tree);
    for (GameObject* g : tree) {
        g->constructing_ = false;
        Transform* p = g->transform_->parent_;
        g->RefreshActiveInHierarchy(!p || p->gameObject()->activeInHierarchy_);
    }
    for (GameObject* g : tree) {
        if (!g->activeInHierarchy_ || g->IsDestroyRequested()) continue;
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->IsDestroyRequested()) continue;
            Awaken(c);
            if (c->enabled_ && !c->enableDelivered_ && g->activeInHierarchy_) {
                c->enableDelivered_ = true;
                SafeCall(c, "OnEnable", [c] { c->OnEnable(); });
            }
        }
    }
}

// Marks the root alone, which is enough for Roots, as it compares the handles of parentless
// objects only. Children keep the handle they had.
void World::SetSceneOfTree(GameObject* root, int scene) { root->sceneHandle_ = scene; }

std::vector<GameObject*> World::Roots(int sceneHandle) const {
    std::vector<GameObject*> out;
    for (auto& g : objects_)
        if (g && !g->transform_->parent_ && g->sceneHandle_ == sceneHandle) out.push_back(g.get());
    return out;
}

void World::Destroy(Object* object, float delaySeconds) {
    if (!object || object->destroyRequested_) return;
    if (dynamic_cast<Transform*>(object)) {
        Log::Error("[Engine] a Transform cannot be destroyed; destroy its game object");
        return;
    }
    if (delaySeconds > 0) {
        // The object is not marked yet, so it lives on normally and can still be destroyed sooner.
        // The due time is on the scaled clock: a delay of 2 at time 10 is due in the first
        // ProcessDestroyed at 12 or later.
        delayedDestroy_.push_back({Ref<Object>(object), Time::time + delaySeconds});
        return;
    }
    object->destroyRequested_ = true;
    if (auto* c = dynamic_cast<Component*>(object); c && c->gameObject_) c->gameObject_->ComponentsChanged();
    // The whole tree goes: nothing below reads as alive to searches or starts any more.
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        std::vector<GameObject*> tree;
        PreOrder(go, tree);
        for (GameObject* g : tree) g->destroyRequested_ = true;
    }
    // Only the object itself is queued; DestroyTreeNow collects its descendants when the time
    // comes.
    pendingDestroy_.push_back(Ref<Object>(object));
}

void World::RunStarts() {
    // Starting may spawn objects that need starting too; they wait for the next call.
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : pending) {
        Component* c = ref.get();
        if (!c || c->started_) continue;
        // What is disabled, inactive or on its way out goes back in the queue. Start then comes in
        // the first call that finds the component ready, and a destroyed one drops out above once
        // its reference reads null.
        if (!c->enabled_ || !c->gameObject_->activeInHierarchy_ || c->IsDestroyRequested() ||
            c->gameObject_->IsDestroyRequested()) {
            pendingStart_.push_back(ref);
            continue;
        }
        // Set first, so a Start that throws is not tried again.
        c->started_ = true;
        SafeCall(c, "Start", [c] { c->Start(); });
    }
}

namespace {
// Asked right before each hook, so a component that an earlier one in the same pass has disabled
// or destroyed is skipped at once. Null stands for a slot whose component is gone.
inline bool Runs(const Component* c) {
    return c && c->started() && c->enabled() && c->gameObject()->activeInHierarchy() && !c->IsDestroyRequested() &&
           !c->gameObject()->IsDestroyRequested();
}
}  // namespace

void World::RunFixedUpdate() {
    // The count is fixed before the walk, so components added by a hook wait for the next pass.
    // The other frame phases and the broadcasts do the same.
    std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (Runs(c)) SafeCall(c, "FixedUpdate", [c] { c->FixedUpdate(); });
    }
}

void World::RunUpdate() {
    std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (Runs(c)) SafeCall(c, "Update", [c] { c->Update(); });
    }
}

void World::RunLateUpdate() {
    std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[i];
        if (Runs(c)) SafeCall(c, "LateUpdate", [c] { c->LateUpdate(); });
    }
}

void World::BroadcastFocus(bool focused) {
    std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = behaviours_[i]; c && c->isActiveAndEnabled())
            SafeCall(c, "OnApplicationFocus", [c, focused] { c->OnApplicationFocus(focused); });
}

void World::BroadcastPause(bool paused) {
    std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = behaviours_[i]; c && c->isActiveAndEnabled())
            SafeCall(c, "OnApplicationPause", [c, paused] { c->OnApplicationPause(paused); });
}

void World::BroadcastQuit() {
    std::size_t n = behaviours_.size();
    for (std::size_t i = 0; i < n; ++i)
        if (Component* c = behaviours_[i]; c && c->isActiveAndEnabled())
            SafeCall(c, "OnApplicationQuit", [c] { c->OnApplicationQuit(); });
}

void World::DestroyComponentNow(Component* c) {
    GameObject* go = c->gameObject_;
    if (c->enableDelivered_) {
        c->enableDelivered_ = false;
        SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
    }
    if (c->awoken_) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
    // After OnDestroy, so that routines started by that hook are stopped as well.
    detail::RoutineScheduler::Get().StopAllOf(c);
    if (c->inBehaviourList_) {
        std::replace(behaviours_.begin(), behaviours_.end(), c, static_cast<Component*>(nullptr));
        behavioursDirty_ = true;
    }
    auto& comps = go->components_;
    go->ComponentsChanged();
    for (auto it = comps.begin(); it != comps.end(); ++it)
        if (it->get() == c) {
            // Moved out before the erase, so the component's destructor runs when the list no
            // longer has an entry for it.
            std::unique_ptr<Component> doomed = std::move(*it);
            comps.erase(it);
            break;
        }
}

// Works in full passes over the tree: mark, OnDisable, OnDestroy, then unlink and free. No object
// is released until the last hook has run, so hooks may still reach their parents, children and
// siblings.
void World::DestroyTreeNow(GameObject* go) {
    std::vector<GameObject*> tree;
    PreOrder(go, tree);
    for (GameObject* g : tree) g->destroyRequested_ = true;
    for (GameObject* g : tree)
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->enableDelivered_) {
                c->enableDelivered_ = false;
                SafeCall(c, "OnDisable", [c] { c->OnDisable(); });
            }
        }
    for (GameObject* g : tree)
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            // A component that never had Awake gets no OnDestroy.
            if (c->awoken_ && !dynamic_cast<Transform*>(c)) SafeCall(c, "OnDestroy", [c] { c->OnDestroy(); });
            detail::RoutineScheduler::Get().StopAllOf(c);
        }
    // Hooks above may have reparented things; detach the root from whatever holds it now.
    if (Transform* p = go->transform_->parent_) {
        // Otherwise the surviving parent would keep a pointer to a freed transform.
        std::erase(p->children_, go->transform_);
        go->transform_->parent_ = nullptr;
    }
    for (GameObject* g : tree)
        for (auto& c : g->components_)
            if (c->inBehaviourList_) {
                // Erasing would shift later entries under a walk in progress and make it skip one.
                std::replace(behaviours_.begin(), behaviours_.end(), c.get(), static_cast<Component*>(nullptr));
                c->inBehaviourList_ = false;
                behavioursDirty_ = true;
            }
    // Free in reverse pre-order: children first.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* g = *it;
        for (auto& slot : objects_)
            if (slot.get() == g) {
                // The slot stays as null, which ForEachObject skips; the callers remove empty
                // slots afterwards.
                slot.reset();
                break;
            }
    }
}

void World::DestroyNow(GameObject* object) {
    if (!object) return;
    DestroyTreeNow(object);
    std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return !g; });
}

// Delayed requests that are due join the queue first and are carried out in this same call. Those
// whose object is already gone or marked are dropped.
void World::ProcessDestroyed() {
    if (!delayedDestroy_.empty()) {
        std::vector<Delayed> keep;
        for (auto& d : delayedDestroy_) {
            if (!d.object) continue;
            if (Time::time >= d.at) {
                if (!d.object->destroyRequested_) {
                    d.object->destroyRequested_ = true;
                    if (auto* c = dynamic_cast<Component*>(d.object.get()); c && c->gameObject_)
                        c->gameObject_->ComponentsChanged();
                    pendingDestroy_.push_back(d.object);
                }
            } else {
                keep.push_back(d);
            }
        }
        delayedDestroy_ = std::move(keep);
    }
    // OnDestroy hooks may destroy more; keep going until nothing is pending.
    while (!pendingDestroy_.empty()) {
        // The batch is taken out whole, so a Destroy from a hook adds to the emptied queue and is
        // handled in the next round.
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& ref : batch) {
            Object* o = ref.get();
            if (!o) continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyTreeNow(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                // With a component and then its object queued, the component is passed over here
                // and goes with the object, which runs its hooks once.
                if (!c->gameObject_ || c->gameObject_->destroyRequested_) continue;
                DestroyComponentNow(c);
            }
        }
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return !g; });
    }
    if (behavioursDirty_) {
        // Compacted only now, after the destroy hooks of this call.
        std::erase(behaviours_, static_cast<Component*>(nullptr));
        behavioursDirty_ = false;
    }
}

void World::Reset() {
    detail::RoutineScheduler::Get().Clear();
    // Makes isUnloadingScene true for the hooks below.
    ++unloadingScene_;
    // Destroy roots one by one so hooks see a consistent world.
    for (int guard = 0; guard < 8 && !objects_.empty(); ++guard) {
        std::vector<GameObject*> roots;
        for (auto& g : objects_)
            if (g && !g->transform_->parent_) roots.push_back(g.get());
        for (GameObject* r : roots) {
            bool stillThere = false;
            // The hooks of an earlier root may have destroyed this one, so its address is looked
            // up before it is used.
            for (auto& g : objects_) stillThere |= g.get() == r;
            if (stillThere) DestroyTreeNow(r);
        }
        std::erase_if(objects_, [](const std::unique_ptr<GameObject>& g) { return !g; });
    }
    --unloadingScene_;
    objects_.clear();
    behaviours_.clear();
    pendingStart_.clear();
    pendingDestroy_.clear();
    delayedDestroy_.clear();
    behavioursDirty_ = false;
    activeScene = 0;
    // Again, for routines that the destroy hooks started.
    detail::RoutineScheduler::Get().Clear();
}

}  // namespace engine
