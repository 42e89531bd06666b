// Templates: JSON object trees (and rooms from Tiled maps) that are spawned as copies.
#pragma once

#include <string>
#include <string_view>

#include "engine/Math.h"

namespace engine {

class GameObject;
class Transform;
class TemplateAsset;

// A reference to a template by name ("props/Brazier" -> assets/templates/props/Brazier.json, or a room
// "rooms/Start01" -> assets/rooms/Start01.tmx).
class TemplateRef {
public:
    TemplateRef() = default;
    TemplateRef(std::string n) : name(std::move(n)) {}
    TemplateRef(const char* n) : name(n) {}
    std::string name;
    bool empty() const { return name.empty(); }
    // Loaded on first use; nullptr (logged once) when it does not exist or does not parse.
    const TemplateAsset* Get() const;
    bool operator==(const TemplateRef& o) const { return name == o.name; }
};

namespace Templates {
// Whether a template of that name exists and parses.
bool Exists(std::string_view name);
// Drops every cached template (tests, hot reload).
void ClearCache();
// Spawns what a template declares without its bulk, for reading it before it is chosen: for a room from
// Tiled, its root and objects and its tile layers' components, with no tiles (so nothing is decoded, and the
// whole room is parsed only once it is used). A template already loaded, or one without such a form, spawns
// whole.
GameObject* SpawnOutline(const TemplateRef& t, Transform* parent);
}  // namespace Templates

// Spawns a copy of the template at a world position (under `parent`, when given) and runs its Awake and
// OnEnable hooks. Returns nullptr, with a log line, for an unknown template.
GameObject* Spawn(const TemplateRef& t, Vector3 position, float rotation = 0, Transform* parent = nullptr);
// Spawns with the template's own local pose under `parent`.
GameObject* Spawn(const TemplateRef& t, Transform* parent = nullptr);

// Copies a live object and its children. References inside the copied tree point to the copy; references
// outside it keep pointing where they did.
GameObject* Instantiate(const GameObject* original, Vector3 position, float rotation = 0, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

}  // namespace engine
