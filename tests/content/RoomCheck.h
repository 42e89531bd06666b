// The content check of a room: what every Tiled room of the game must hold before the generator may use it.
#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

namespace testutil {

struct RoomFacts {
    bool loaded = false;
    int levelBoxID = 0;
    bool isCampaignLevel = false, isNestedLevel = false;
    std::string enterTransition, exitTransition;  // "" without that passage
    std::vector<std::string> nestedLocations;     // what its side doors and boss doors lead to
    std::vector<std::pair<std::string, std::string>> bossDoors;  // (tag, boss room) of its boss doors
    std::string bossTag;                          // the fight it holds, for a boss room
    int pointTypes = 0;                           // distinct generator point types
};

// Checks the room template `name` ("rooms/Start01" for assets/rooms/Start01.tmx) under the current assets root:
// the map itself (size, layers, tiles inside the tile set, object types naming templates) and the spawned room
// (no load errors, a LevelBox, the passages, exit door or back door its kind needs, exit points outside their
// triggers, and every event list's targets and operations). Each problem names the file and, where one is at
// fault, the object. Spawns the room into the
// current world. Without `levelRules` only the map and its loading are checked (a room shown by some other
// scene, which the generator never places).
// Every event list on the objects of `root` and below: each call names a target that exists and an operation
// that target offers. One line per fault, naming `file`, the object, the list and the call.
std::vector<std::string> CheckEventLists(engine::GameObject* root, const std::string& file);

std::vector<std::string> CheckRoom(const std::string& name, RoomFacts* facts = nullptr, bool levelRules = true);

}  // namespace testutil
