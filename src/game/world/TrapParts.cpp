/*
 * Describes one layer mask through two fields, a number and a list of layer names.
 */
#include "game/world/TrapParts.h"

#include <string>
#include <vector>

#include "engine/Layers.h"
#include "engine/Log.h"

namespace game::trap {

void LayerMaskField(engine::Describer& d, const char* bitsName, const char* namesName, uint32_t& mask) {
    int bits = static_cast<int>(mask);
    d.Field(bitsName, bits);
    mask = static_cast<uint32_t>(bits);
    std::vector<std::string> names;
    d.Field(namesName, names);
    if (!d.reading() || names.empty()) return;
    // When reading, a non-empty list replaces the number. Layers 3 and 5 give 8 | 32 = 40; if no
    // name is known, the mask stays 0.
    mask = 0;
    for (const std::string& name : names) {
        const int layer = engine::Layers::NameToLayer(name);
        if (layer < 0) engine::Log::Warning(std::string("[Traps] unknown layer \"") + name + "\" in " + namesName);
        else mask |= 1u << layer;
    }
}

}  // namespace game::trap
