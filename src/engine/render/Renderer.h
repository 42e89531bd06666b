// The base of everything the world pass draws: a sorting layer (see SortingLayers) and an order inside it.
#pragma once

#include <string>
#include <vector>

#include "engine/Describe.h"
#include "engine/render/RenderView.h"

namespace engine {

class Renderer : public Component {
public:
    Renderer();
    ~Renderer() override;

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // Index of sortingLayerName in the fixed order.
    int sortingLayer() const;
    // Draws through view.renderer; called only while the component is active and enabled.
    virtual void Draw(const RenderView& view) = 0;

    void Describe(Describer& d) override;

    // Every live renderer, in creation order.
    static const std::vector<Renderer*>& All();
    uint64_t creationIndex() const { return creationIndex_; }

private:
    mutable std::string cachedLayerName_;
    mutable int cachedLayer_ = -1;
    uint64_t creationIndex_ = 0;
};

}  // namespace engine
