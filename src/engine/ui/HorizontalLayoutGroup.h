// Lines the active children up left to right, with padding and spacing; hidden children leave no gap, so a
// row of icons closes up as icons come and go. It may set the children's widths and heights.
#pragma once

#include <vector>

#include "engine/Describe.h"
#include "engine/GameObject.h"
#include "engine/ui/UITypes.h"

namespace engine {

class HorizontalLayoutGroup final : public Component {
    BRAZIER_COMPONENT(HorizontalLayoutGroup)
public:
    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::MiddleLeft;
    // Off: every child keeps its authored size.
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandHeight = false;  // with childControlHeight: the row's full height
    bool reverseArrangement = false;

    void Describe(Describer& d) override;

    // Places the children inside `rect` (this element's rect, canvas units).
    void Arrange(const Rect& rect);
    float PreferredWidth();
    float PreferredHeight();

private:
    float ChildWidth(GameObject* child) const;
    float ChildHeight(GameObject* child, float available) const;
};

}  // namespace engine
