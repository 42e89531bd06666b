// The 32 named physics/render layers. Names come from assets/physics.json (loaded by the physics layer).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine::Layers {

constexpr int kCount = 32;

// -1 for an unknown name.
int NameToLayer(std::string_view name);
std::string LayerToName(int layer);
void SetName(int layer, std::string name);
// Bit mask of the named layers; unknown names are logged and ignored.
uint32_t GetMask(std::initializer_list<std::string_view> names);

// Installs the function that fills in the names; it runs once, before the first lookup, so that templates
// parsed before the physics world starts still find "Ground" and the other authored names.
void SetLoader(void (*loader)());

}  // namespace engine::Layers
