// Engine-private: building object trees from template JSON (templates, scenes, Tiled rooms, live copies).
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Describe.h"
#include "engine/detail/Json.h"

namespace engine {
class TemplateAsset;
}

namespace engine::detail {

// What one component's Describe read from its JSON, kept so that the next copy of the template reads it again
// without the JSON: one entry for each field the component asked for, in the order it asked, with the value
// already converted (or marked absent: the field was missing or refused, and keeps its default).
struct Tape {
    enum class Kind : uint8_t { Absent, Bool, Int, Float, String, Vector2, Vector3, Color, Ref, Events, Template, Struct, List, Ints };
    static constexpr uint32_t kNone = ~0u;
    struct Entry {
        Kind kind = Kind::Absent;
        const char* seen = nullptr;         // the name as Describe passed it (a literal), compared and never read
        const std::string* name = nullptr;  // its text, for a component that asks in another order; null in lists
        uint32_t span = 0;                  // Struct, List: the entries inside
        uint32_t slot = kNone;              // String, Template, Ref, Events, Ints: the pool index (kNone: null); List: count
        union {
            bool b;
            int i;
            float f[4];
        };
    };
    struct PendingValue {  // a reference or an event call, resolved once the tree is whole
        Json value;
        std::string where;
    };
    std::vector<Entry> entries;
    std::vector<std::string> strings;
    std::vector<PendingValue> refs;
    std::vector<std::vector<PendingValue>> events;
    std::vector<std::vector<int>> ints;
};

// An object entry read once (BuildObject's work with every key checked and converted), for building it again.
struct ProtoNode {
    const TemplateAsset* base = nullptr;  // "template": an instance of that template
    std::string name, tag;
    int layer = 0;
    Vector3 position, scale{1, 1, 1};
    float rotation = 0;
    bool hasRotation = false, hasScale = false;
    bool hasId = false, hasActive = false, active = true;
    std::string id;
    struct NewComponent {
        const ComponentType* type = nullptr;
        bool disabled = false;
        Tape fields;
    };
    std::vector<NewComponent> components;
    struct Override {
        std::size_t component = 0;  // its position in the object's components
        bool notify = false;        // OnFieldsChanged after reading
        Tape fields;
    };
    std::vector<Override> overrides;
    std::vector<ProtoNode> children;
};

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
    // Builds `j` (one object entry) under `parent`; nothing is awake yet. nullptr on failure (logged). With
    // `record`, what was read is kept there for building the same entry again (BuildAgain).
    GameObject* BuildObject(const Json& j, Transform* parent, Scope* scope, const std::string& path,
                            ProtoNode* record = nullptr);
    // Builds an instance of a template in a scope of its own: from its JSON the first time, which keeps what
    // was read in the template, and from that record afterwards. nullptr on failure (logged).
    GameObject* BuildTemplate(const TemplateAsset* asset, Transform* parent);
    // Builds a recorded entry: the same objects, fields and pending references as its JSON gave.
    GameObject* BuildAgain(const ProtoNode& node, Transform* parent, Scope* scope);
    Scope* NewScope(std::string file, bool sceneStyle);
    // Resolves every reference and event target recorded while building.
    void ResolveReferences();

    // Reads `fields` into one component, reporting unknown keys against `where`.
    void ReadComponent(Component* c, const Json& fields, Scope* scope, const std::string& where,
                       Tape* record = nullptr);
    // Applies {"Type": {...}} / {"*": {...}} overrides to an instance root.
    void ApplyOverrides(GameObject* go, const Json& fields, Scope* scope, const std::string& where,
                        ProtoNode* record = nullptr);
    // A list shrank: pending references and event calls into the bytes [begin, end) are dropped.
    void ForgetPending(const void* begin, const void* end);

    // The value and the place for log lines point into what outlives the build: the JSON being built (a
    // template's, a scene's, a copy's), a template's tape, or Keep.
    struct PendingRef {
        RefBase* ref;
        const RefKind* kind;
        const Json* value;
        Scope* scope;
        const std::string* where;
    };
    struct PendingEvent {
        EventList* list;
        std::size_t index;
        const Json* value;
        Scope* scope;
        const std::string* where;
    };
    std::vector<PendingRef> refs;
    std::vector<PendingEvent> events;
    // Keeps a text for as long as the builder lives.
    const std::string* Keep(std::string text) { return &texts_.emplace_back(std::move(text)); }

private:
    std::deque<Scope> scopes_;
    std::deque<std::string> texts_;
};

}  // namespace engine::detail

namespace engine {
// A template file: its JSON, and what building it read, once it has been built.
class TemplateAsset {
public:
    std::string name;
    std::string path;
    detail::Json json;
    mutable std::unique_ptr<detail::ProtoNode> built;
};
}  // namespace engine

namespace engine::detail {

// An object entry's name for paths and log lines: its "name" when that is a string, else `fallback`. Quiet:
// building the entry is what reports a bad name.
std::string NameOf(const Json& entry, const std::string& fallback);

// Finds the object a reference value names inside a scope; nullptr for none or unknown (`error` set).
GameObject* ResolvePath(const Json& value, Scope* scope, int& componentIndex, bool& isExternal, std::string& error);

// Serialises a live tree into template JSON; references outside it are collected in `externals`.
Json WriteTree(const GameObject* root, std::vector<RefBase>& externals);

}  // namespace engine::detail
