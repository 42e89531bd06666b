/*
 * Measures a row of children and places them. The preferred sizes and Arrange take their children
 * from the same UILayout::LayoutChildren call and their widths from ChildWidth, so the row is laid
 * out with the widths it reported. Arrange measures every child before it moves one, because the
 * alignment offset depends on the total width.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include <algorithm>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"

namespace engine {

BRAZIER_REGISTER_COMPONENT(HorizontalLayoutGroup)

void HorizontalLayoutGroup::Describe(Describer& d) {
    d.Field("padding", padding);
    d.Field("spacing", spacing);
    d.Field("childAlignment", childAlignment);
    d.Field("childControlWidth", childControlWidth);
    d.Field("childControlHeight", childControlHeight);
    d.Field("childForceExpandHeight", childForceExpandHeight);
    d.Field("reverseArrangement", reverseArrangement);
}

float HorizontalLayoutGroup::ChildWidth(GameObject* child) const {
    if (childControlWidth) return std::max(0.0f, UILayout::PreferredWidth(child));
    return UIRect::Of(child)->sizeDelta.x;
}

// A forced expansion ignores the child's own preference. `available` goes negative when the
// padding exceeds the row, so the upper bound is raised to 0: std::clamp needs its low bound not
// to exceed its high one.
float HorizontalLayoutGroup::ChildHeight(GameObject* child, float available) const {
    if (!childControlHeight) return UIRect::Of(child)->sizeDelta.y;
    if (childForceExpandHeight) return std::max(0.0f, available);
    return std::clamp(UILayout::PreferredHeight(child, ChildWidth(child)), 0.0f, std::max(0.0f, available));
}

float HorizontalLayoutGroup::PreferredWidth() {
    auto children = UILayout::LayoutChildren(gameObject(), reverseArrangement);
    float w = static_cast<float>(padding.horizontal());
    for (std::size_t i = 0; i < children.size(); ++i) {
        w += ChildWidth(children[i]);
        if (i + 1 < children.size()) w += spacing;
    }
    return w;
}

float HorizontalLayoutGroup::PreferredHeight() {
    float h = 0;
    for (GameObject* c : UILayout::LayoutChildren(gameObject(), reverseArrangement))
        h = std::max(h, childControlHeight ? UILayout::PreferredHeight(c, ChildWidth(c)) : UIRect::Of(c)->sizeDelta.y);
    return h + padding.vertical();
}

void HorizontalLayoutGroup::Arrange(const Rect& rect) {
    auto children = UILayout::LayoutChildren(gameObject(), reverseArrangement);
    // Also keeps `children.size() - 1` below from wrapping round.
    if (children.empty()) return;
    const float available = rect.height - padding.vertical();
    std::vector<float> widths(children.size()), heights(children.size());
    float total = spacing * static_cast<float>(children.size() - 1);
    for (std::size_t i = 0; i < children.size(); ++i) {
        widths[i] = ChildWidth(children[i]);
        heights[i] = ChildHeight(children[i], available);
        total += widths[i];
    }
    float free = rect.width - padding.horizontal() - total;
    // A row too wide for the rect starts at the left padding and overflows to the right. With
    // width 200, padding 10 on both sides and a total of 110, 70 is free; an AnchorX of 0.5 starts
    // at 45.
    float x = padding.left + std::max(0.0f, free) * AnchorX(childAlignment);
    for (std::size_t i = 0; i < children.size(); ++i) {
        UIRect* r = UIRect::Of(children[i]);
        float down = padding.top + (available - heights[i]) * AnchorDown(childAlignment);
        // Both anchors sit on the parent's top-left corner, so sizeDelta is the full size and y
        // counts negative downwards.
        r->anchorMin = r->anchorMax = {0, 1};
        r->sizeDelta = {widths[i], heights[i]};
        r->anchoredPosition = {x + widths[i] * r->pivot.x, -(down + heights[i] * (1 - r->pivot.y))};
        x += widths[i] + spacing;
    }
}

}  // namespace engine
