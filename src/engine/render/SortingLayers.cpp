/*
 * Resolves layer names by a linear search of the fixed table.
 */
#include "engine/render/SortingLayers.h"

#include <set>
#include <string>

#include "engine/Log.h"

namespace engine::SortingLayers {

bool Exists(std::string_view name) {
    for (const char* n : kNames)
        if (name == n) return true;
    return false;
}

int IndexOf(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (name == kNames[i]) return i;
    // Remembers reported names, so a bad one looked up again stays quiet.
    static std::set<std::string, std::less<>> logged;
    if (logged.insert(std::string(name)).second)
        Log::Error("[Render] unknown sorting layer '" + std::string(name) + "'; drawn on \"Default\"");
    // The position of "Default" in kNames; reordering that table must update it.
    return 3;
}

}  // namespace engine::SortingLayers
