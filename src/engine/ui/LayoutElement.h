// Overrides what a layout group measures for one child (negative: not set), or takes it out of the layout.
#pragma once

#include "engine/Describe.h"
#include "engine/GameObject.h"

namespace engine {

class LayoutElement final : public Component {
    BRAZIER_COMPONENT(LayoutElement)
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;

    void Describe(Describer& d) override {
        d.Field("ignoreLayout", ignoreLayout);
        d.Field("minWidth", minWidth);
        d.Field("minHeight", minHeight);
        d.Field("preferredWidth", preferredWidth);
        d.Field("preferredHeight", preferredHeight);
        d.Field("flexibleWidth", flexibleWidth);
        d.Field("flexibleHeight", flexibleHeight);
    }
};

}  // namespace engine
