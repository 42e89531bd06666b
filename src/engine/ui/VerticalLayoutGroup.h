// Stacks the active children top to bottom, with padding and spacing; it may set their widths and heights.
#pragma once

#include <vector>

#include "engine/Describe.h"
#include "engine/GameObject.h"
#include "engine/ui/UITypes.h"

namespace engine {

class UIRect;

class VerticalLayoutGroup final : public Component {
    BRAZIER_COMPONENT(VerticalLayoutGroup)
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = true;
    bool childControlHeight = true;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = false;
    bool reverseArrangement = false;

    void Describe(Describer& d) override;

    // Places the children inside `rect` (this element's rect, canvas units).
    void Arrange(const Rect& rect);
    float PreferredHeight(float width);
    float PreferredWidth();

private:
    float ChildWidth(GameObject* child, float available) const;
};

}  // namespace engine
