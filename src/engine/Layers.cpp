/*
 * Keeps one process-wide table of layer names and turns names into indices, indices into names,
 * and name lists into bit masks. Access goes through Names(), which runs the installed loader the
 * first time the table is needed after one is set, and not again. The loader fills the table
 * through SetName.
 */
#include "engine/Layers.h"

#include <array>

#include "engine/Log.h"

namespace engine::Layers {
namespace {
void (*&Loader())() {
    static void (*loader)() = nullptr;
    return loader;
}

std::array<std::string, kCount>& Names() {
    static bool loading = false;
    static bool loaded = false;
    static std::array<std::string, kCount> names = [] {
        std::array<std::string, kCount> n{};
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    // The loader itself calls SetName, which comes back here: mark first.
    if (!loaded && !loading && Loader()) {
        loading = true;
        Loader()();
        loading = false;
        loaded = true;
    }
    return names;
}
}  // namespace

void SetLoader(void (*loader)()) { Loader() = loader; }

int NameToLayer(std::string_view name) {
    auto& n = Names();
    // Unnamed slots are skipped, so an empty name gives -1; of duplicate names the lowest index
    // wins.
    for (int i = 0; i < kCount; ++i)
        if (!n[i].empty() && n[i] == name) return i;
    return -1;
}

std::string LayerToName(int layer) { return layer >= 0 && layer < kCount ? Names()[layer] : std::string(); }

void SetName(int layer, std::string name) {
    // Names() loads first, so a name set by hand replaces the loaded one.
    if (layer >= 0 && layer < kCount) Names()[layer] = std::move(name);
}

uint32_t GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        if (l < 0)
            Log::Error("[Layers] unknown layer '" + std::string(n) + "'");
        else
            mask |= 1u << l;
    }
    return mask;
}

}  // namespace engine::Layers
