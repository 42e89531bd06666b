// The fixed drawing order of sorting layers, back to front. Lighting darkens everything up to "Effects";
// "Light" (glows) and "Overlay" are drawn after it, at full brightness.
#pragma once

#include <string_view>

namespace engine::SortingLayers {

inline constexpr const char* kNames[] = {"Background", "Decor",   "Tiles",   "Default", "Characters",
                                         "Projectiles", "Foreground", "Effects", "Light",   "Overlay"};
inline constexpr int kCount = sizeof(kNames) / sizeof(kNames[0]);
// The last layer that the room's lighting darkens.
inline constexpr int kLastLit = 7;

// The index of a layer name; "Default" (logged once per name) for an unknown one.
int IndexOf(std::string_view name);
bool Exists(std::string_view name);

}  // namespace engine::SortingLayers
