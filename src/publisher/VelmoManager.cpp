/*
 * Searches the scene graph and applies small transform changes. The tree searches return nullptr
 * when nothing matches and leave reporting to their callers, while the placement helpers need a
 * valid node. Name searches come in two kinds: FindByName can match the starting node itself,
 * GetChildByName only nodes below it.
 */
#include "publisher/VelmoManager.h"

#include "engine/Log.h"

namespace game {

void VelmoManager::Log(const std::string& line) { engine::Log::Error(line); }

engine::Button* VelmoManager::AddButtonFunc(engine::Transform* node, std::string_view path, std::function<void()> action) {
    engine::Button* b = FindComponent<engine::Button>(node, path, true);
    // Adds to the existing listeners, so wiring the same button twice runs the action twice. An
    // empty action makes this a plain lookup.
    if (b && action) b->onClick.AddListener(std::move(action));
    return b;
}

engine::Transform* VelmoManager::FindByName(engine::Transform* node, std::string_view name, bool breadthFirst) {
    if (!node) return nullptr;
    // One deque serves as queue or stack. For A with children B and C, and D under B,
    // breadth-first visits A, B, C, D and depth-first A, B, D, C.
    std::deque<engine::Transform*> work{node};
    while (!work.empty()) {
        engine::Transform* t;
        if (breadthFirst) {
            t = work.front();
            work.pop_front();
        } else {
            t = work.back();
            work.pop_back();
        }
        if (t->gameObject()->name == name) return t;
        const auto& kids = t->children();
        // Depth-first appends the children in reverse, so that the first child is popped first.
        if (breadthFirst) work.insert(work.end(), kids.begin(), kids.end());
        else work.insert(work.end(), kids.rbegin(), kids.rend());
    }
    return nullptr;
}

engine::Transform* VelmoManager::FindChild_ByTag(engine::Transform* node, std::string_view tag) {
    std::deque<engine::Transform*> queue{node};
    while (!queue.empty()) {
        engine::Transform* t = queue.front();
        queue.pop_front();
        if (!t) continue;
        if (t->gameObject()->CompareTag(tag)) return t;
        for (engine::Transform* c : t->children()) queue.push_back(c);
    }
    return nullptr;
}

namespace {
engine::Transform* Below(engine::Transform* node, std::string_view name) {
    for (engine::Transform* c : node->children()) {
        if (c->gameObject()->name == name) return c;
        // A deep match under the first child wins over a direct child further on.
        if (engine::Transform* t = Below(c, name)) return t;
    }
    return nullptr;
}
}  // namespace

engine::Transform* VelmoManager::GetChildByName(engine::Transform* node, std::string_view name, bool /*recursive*/,
                                                bool includeInactive) {
    if (!node) return nullptr;
    if (!includeInactive && !node->gameObject()->activeInHierarchy()) return nullptr;
    return Below(node, name);
}

void VelmoManager::InitTransformLocal(engine::Transform* node) {
    node->SetLocalPosition({});
    node->SetLocalRotation(0);
    node->SetLocalScale({1, 1, 1});
}

// The setters read the whole position and write it back, so the other two axes keep their values.
void VelmoManager::SetPositionX(engine::Transform* n, float v) { auto p = n->position(); p.x = v; n->SetPosition(p); }
void VelmoManager::SetPositionY(engine::Transform* n, float v) { auto p = n->position(); p.y = v; n->SetPosition(p); }
void VelmoManager::SetPositionZ(engine::Transform* n, float v) { auto p = n->position(); p.z = v; n->SetPosition(p); }
void VelmoManager::SetLocalPositionX(engine::Transform* n, float v) { auto p = n->localPosition(); p.x = v; n->SetLocalPosition(p); }
void VelmoManager::SetLocalPositionY(engine::Transform* n, float v) { auto p = n->localPosition(); p.y = v; n->SetLocalPosition(p); }
void VelmoManager::SetLocalPositionZ(engine::Transform* n, float v) { auto p = n->localPosition(); p.z = v; n->SetLocalPosition(p); }

}  // namespace game
