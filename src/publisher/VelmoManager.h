// Scene-graph helpers of the publisher layer: components by path, by name (breadth- or depth-first) and by
// tag, button wiring, visitors and placement shortcuts. Failed lookups log in the layer's own words.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace game {

class VelmoManager {
public:
    // The button at `path` under `node`, with `action` added to its click handlers (nullptr when missing).
    static engine::Button* AddButtonFunc(engine::Transform* node, std::string_view path, std::function<void()> action);

    // The T on the child at `path`; logs "错误路径：" + path and throws when the lookup fails.
    template <class T>
    static T* FindComponent(engine::Transform* node, std::string_view path) {
        engine::Transform* t = node ? node->Find(path) : nullptr;
        T* c = t ? t->gameObject()->GetComponent<T>() : nullptr;
        if (!c) {
            Log(std::string("错误路径：") + std::string(path));
            throw std::runtime_error("错误路径：" + std::string(path));
        }
        return c;
    }
    // The T on the child at `path`, or nullptr; with `report` the missing piece is logged.
    template <class T>
    static T* FindComponent(engine::Transform* node, std::string_view path, bool report) {
        engine::Transform* t = node ? node->Find(path) : nullptr;
        if (!t) {
            if (report) Log("Transform is null, name = " + std::string(path));
            return nullptr;
        }
        T* c = t->gameObject()->GetComponent<T>();
        if (!c && report) Log(std::string("Component is null, type = ") + TypeNameOf<T>());
        return c;
    }
    template <class T>
    static T* FindComponent_BFS(engine::Transform* node, std::string_view childName) {
        return FoundOn<T>(node, childName, FindByName(node, childName, true));
    }
    template <class T>
    static T* FindComponent_DFS(engine::Transform* node, std::string_view childName) {
        return FoundOn<T>(node, childName, FindByName(node, childName, false));
    }
    // Breadth-first: the first node below `node` (itself included) with that tag.
    static engine::Transform* FindChild_ByTag(engine::Transform* node, std::string_view tag);
    // Each child and then its own subtree before the next sibling. At the top level children count only when
    // `includeInactive` is set or `node` is active; deeper levels include inactive nodes. `recursive` is kept
    // for callers and changes nothing.
    static engine::Transform* GetChildByName(engine::Transform* node, std::string_view name, bool recursive = true,
                                             bool includeInactive = false);
    // Every T in the subtree, the node included: children first, then the node's own (post-order).
    template <class T>
    static std::vector<T*> FindComponentsInChildren(engine::Transform* node, bool recursive = true,
                                                    bool includeInactive = false) {
        std::vector<T*> out;
        if (node) Collect<T>(node, recursive, includeInactive, out);
        return out;
    }
    // The T on the node, else on the nearest ancestor that has one.
    template <class T>
    static T* GetComponentsInParent(engine::Transform* node) {
        for (engine::Transform* t = node; t; t = t->parent())
            if (T* c = t->gameObject()->GetComponent<T>()) return c;
        return nullptr;
    }
    // Visits the root and then its subtree; the first result that is set and differs from `fail` wins.
    template <class R, class P>
    static R BFSVisit(engine::Transform* root, const std::function<std::optional<R>(engine::Transform*, P)>& visit, P parameter,
                      R fail) {
        std::deque<engine::Transform*> queue{root};
        while (!queue.empty()) {
            engine::Transform* t = queue.front();
            queue.pop_front();
            if (!t) continue;
            if (auto r = visit(t, parameter); r && *r != fail) return *r;
            for (engine::Transform* c : t->children()) queue.push_back(c);
        }
        return fail;
    }
    template <class R, class P>
    static R DFSVisit(engine::Transform* root, const std::function<std::optional<R>(engine::Transform*, P)>& visit, P parameter,
                      R fail) {
        std::vector<engine::Transform*> stack{root};
        while (!stack.empty()) {
            engine::Transform* t = stack.back();
            stack.pop_back();
            if (!t) continue;
            if (auto r = visit(t, parameter); r && *r != fail) return *r;
            const auto& kids = t->children();
            for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(*it);
        }
        return fail;
    }

    static void InitTransformLocal(engine::Transform* node);
    static void SetPositionX(engine::Transform* node, float v);
    static void SetPositionY(engine::Transform* node, float v);
    static void SetPositionZ(engine::Transform* node, float v);
    static void SetLocalPositionX(engine::Transform* node, float v);
    static void SetLocalPositionY(engine::Transform* node, float v);
    static void SetLocalPositionZ(engine::Transform* node, float v);
    template <class L>
    static L& UpdataList(L& list) {
        return list;
    }

private:
    static void Log(const std::string& line);
    static engine::Transform* FindByName(engine::Transform* node, std::string_view name, bool breadthFirst);
    template <class T>
    static const char* TypeNameOf() {
        if constexpr (requires { T::StaticTypeName(); }) return T::StaticTypeName();
        else return typeid(T).name();
    }
    template <class T>
    static T* FoundOn(engine::Transform* node, std::string_view childName, engine::Transform* found) {
        if (!found) {
            Log("cann't find child transform " + std::string(childName) + " in " + (node ? node->gameObject()->name : ""));
            return nullptr;
        }
        T* c = found->gameObject()->GetComponent<T>();
        if (!c) Log(std::string("Component is null, type = ") + TypeNameOf<T>());
        return c;
    }
    template <class T>
    static void Collect(engine::Transform* node, bool recursive, bool includeInactive, std::vector<T*>& out) {
        if (!includeInactive && !node->gameObject()->activeInHierarchy()) return;
        if (recursive)
            for (engine::Transform* c : node->children()) Collect<T>(c, recursive, includeInactive, out);
        for (T* c : node->gameObject()->GetComponents<T>()) out.push_back(c);
    }
};

}  // namespace game
