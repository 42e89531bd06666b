// Sizes its own element to what its content wants: the height of a text, of a stack of children.
#pragma once

#include "engine/Describe.h"
#include "engine/GameObject.h"

namespace engine {

class UIRect;

enum class FitMode { Unconstrained, PreferredSize };

template <>
struct EnumTraits<FitMode> {
    static constexpr EnumEntry<FitMode> entries[] = {{FitMode::Unconstrained, "Unconstrained"},
                                                     {FitMode::PreferredSize, "PreferredSize"}};
};

class ContentSizeFitter final : public Component {
    BRAZIER_COMPONENT(ContentSizeFitter)
public:
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Describe(Describer& d) override;
    // Adjusts the size of `rect` (already laid out once in this pass); true when it changed.
    bool Fit(UIRect* rect);
};

}  // namespace engine
