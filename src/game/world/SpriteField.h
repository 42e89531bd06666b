// Describes a sprite field by its name, so that templates and Tiled properties author sprites as text.
#pragma once

#include <string>

#include "engine/Describe.h"
#include "engine/Sprite.h"

namespace game {

inline void SpriteField(engine::Describer& d, const char* name, engine::SpriteRef& ref) {
    std::string n = ref.name();
    d.Field(name, n);
    if (d.reading() && n != ref.name()) ref.SetName(n);
}

}  // namespace game
