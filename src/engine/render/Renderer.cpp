/*
 * Keeps one list of live renderers, joined in the constructor and left in the destructor, and
 * turns a layer name into a cached index.
 */
#include "engine/render/Renderer.h"

#include <algorithm>

#include "engine/render/SortingLayers.h"

namespace engine {
namespace {
std::vector<Renderer*>& List() {
    static std::vector<Renderer*> list;
    return list;
}
uint64_t nextIndex = 1;
}  // namespace

Renderer::Renderer() : creationIndex_(nextIndex++) { List().push_back(this); }

Renderer::~Renderer() { std::erase(List(), this); }

const std::vector<Renderer*>& Renderer::All() { return List(); }

int Renderer::sortingLayer() const {
    // The name is compared on each call because sortingLayerName is public and can change at any
    // time.
    if (cachedLayer_ < 0 || cachedLayerName_ != sortingLayerName) {
        cachedLayerName_ = sortingLayerName;
        cachedLayer_ = SortingLayers::IndexOf(sortingLayerName);
    }
    return cachedLayer_;
}

void Renderer::Describe(Describer& d) {
    d.Field("sortingLayerName", sortingLayerName);
    d.Field("sortingOrder", sortingOrder);
}

}  // namespace engine
