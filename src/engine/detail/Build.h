// Engine-private: building object trees from template JSON (templates, scenes, Tiled rooms, live copies).
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Describe.h"
#include "engine/detail/Json.h"

namespace engine::detail {

// Where references of one file are looked up.
struct Scope {
    std::string file;
    std::vector<GameObject*> roots;
    bool sceneStyle = false;  // paths begin with a root's name
    std::map<std::string, GameObject*, std::less<>> ids;
    const std::vector<RefBase>* externals = nullptr;  // copies of live objects
};

class TreeBuilder {
public:
    // Builds `j` (one object entry) under `parent`; nothing is awake yet. nullptr on failure (logged).
    GameObject* BuildObject(const Json& j, Transform* parent, Scope* scope, const std::string& path);
    Scope* NewScope(std::string file, bool sceneStyle);
    // Resolves every reference and event target recorded while building.
    void ResolveReferences();

    // Reads `fields` into one component, reporting unknown keys against `where`.
    void ReadComponent(Component* c, const Json& fields, Scope* scope, const std::string& where);
    // Applies {"Type": {...}} / {"*": {...}} overrides to an instance root.
    void ApplyOverrides(GameObject* go, const Json& fields, Scope* scope, const std::string& where);

    struct PendingRef {
        RefBase* ref;
        const RefKind* kind;
        Json value;
        Scope* scope;
        std::string where;
    };
    struct PendingEvent {
        EventList* list;
        std::size_t index;
        Json value;
        Scope* scope;
        std::string where;
    };
    std::vector<PendingRef> refs;
    std::vector<PendingEvent> events;

private:
    std::deque<Scope> scopes_;
};

// An object entry's name for paths and log lines: its "name" when that is a string, else `fallback`. Quiet:
// building the entry is what reports a bad name.
std::string NameOf(const Json& entry, const std::string& fallback);

// Finds the object a reference value names inside a scope; nullptr for none or unknown (`error` set).
GameObject* ResolvePath(const Json& value, Scope* scope, int& componentIndex, bool& isExternal, std::string& error);

// Serialises a live tree into template JSON; references outside it are collected in `externals`.
Json WriteTree(const GameObject* root, std::vector<RefBase>& externals);

}  // namespace engine::detail
