/*
 * Sizes and places a column of children. Arrange settles the sizes in one pass and writes the
 * rects in another, because the leftover height is known only once the whole column is measured.
 * Widths come first, through ChildWidth, since a preferred height depends on the width it is
 * given. PreferredHeight and PreferredWidth measure the same child list without moving anything.
 */
#include "engine/ui/VerticalLayoutGroup.h"

#include "engine/ui/LayoutElement.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"

namespace engine {

BRAZIER_REGISTER_COMPONENT(VerticalLayoutGroup)
BRAZIER_REGISTER_COMPONENT(LayoutElement)

void VerticalLayoutGroup::Describe(Describer& d) {
    d.Field("padding", padding);
    d.Field("spacing", spacing);
    d.Field("childAlignment", childAlignment);
    d.Field("childControlWidth", childControlWidth);
    d.Field("childControlHeight", childControlHeight);
    d.Field("childForceExpandWidth", childForceExpandWidth);
    d.Field("childForceExpandHeight", childForceExpandHeight);
    d.Field("reverseArrangement", reverseArrangement);
}

float VerticalLayoutGroup::ChildWidth(GameObject* child, float available) const {
    UIRect* r = UIRect::Of(child);
    // An uncontrolled child keeps its own width: the size delta plus the part its anchors stretch
    // over. Delta -20 with anchors 0 to 1 in a parent 200 wide gives 180.
    if (!childControlWidth) return r->sizeDelta.x + (r->anchorMax.x - r->anchorMin.x) * r->parentRect().width;
    auto* le = child->GetComponent<LayoutElement>();
    bool flexible = childForceExpandWidth || (le && le->enabled() && le->flexibleWidth > 0);
    if (flexible) return std::max(0.0f, available);
    float w = UILayout::PreferredWidth(child);
    // Padding can exceed the width, and std::clamp needs a high bound no lower than its low one,
    // hence the inner max.
    return std::clamp(w, 0.0f, std::max(0.0f, available));
}

float VerticalLayoutGroup::PreferredHeight(float width) {
    auto children = UILayout::LayoutChildren(gameObject(), reverseArrangement);
    float available = width - padding.horizontal();
    float h = static_cast<float>(padding.vertical());
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject* c = children[i];
        UIRect* r = UIRect::Of(c);
        h += childControlHeight ? UILayout::PreferredHeight(c, ChildWidth(c, available)) : r->sizeDelta.y;
        if (i + 1 < children.size()) h += spacing;
    }
    return h;
}

float VerticalLayoutGroup::PreferredWidth() {
    float w = 0;
    for (GameObject* c : UILayout::LayoutChildren(gameObject(), reverseArrangement)) w = std::max(w, childControlWidth ? UILayout::PreferredWidth(c) : UIRect::Of(c)->sizeDelta.x);
    return w + padding.horizontal();
}

void VerticalLayoutGroup::Arrange(const Rect& rect) {
    auto children = UILayout::LayoutChildren(gameObject(), reverseArrangement);
    // An empty list must stop here: size() - 1 below is unsigned and would wrap to a huge number.
    if (children.empty()) return;
    const float available = rect.width - padding.horizontal();
    std::vector<float> widths(children.size()), heights(children.size()), flex(children.size(), 0);
    float total = 0, flexTotal = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject* c = children[i];
        widths[i] = ChildWidth(c, available);
        heights[i] = childControlHeight ? std::max(0.0f, UILayout::PreferredHeight(c, widths[i])) : UIRect::Of(c)->sizeDelta.y;
        if (childControlHeight) {
            flex[i] = childForceExpandHeight ? 1.0f : std::max(0.0f, UILayout::FlexibleHeight(c));
            flexTotal += flex[i];
        }
        total += heights[i];
    }
    total += spacing * static_cast<float>(children.size() - 1);
    float free = rect.height - padding.vertical() - total;
    float startDown = padding.top;
    // Spare height goes either to flexible children or to the alignment offset, not both: 60 spare
    // with shares 1 and 2 adds 20 and 40. Without spare height the column starts at the top
    // padding and may run past the bottom.
    if (free > 0 && flexTotal > 0) {
        for (std::size_t i = 0; i < children.size(); ++i) heights[i] += free * flex[i] / flexTotal;
    } else if (free > 0) {
        startDown += free * AnchorDown(childAlignment);
    }
    float down = startDown;
    for (std::size_t i = 0; i < children.size(); ++i) {
        UIRect* r = UIRect::Of(children[i]);
        float x = padding.left + (available - widths[i]) * AnchorX(childAlignment);
        r->anchorMin = r->anchorMax = {0, 1};
        r->sizeDelta = {widths[i], heights[i]};
        // Places the pivot, measured from the parent's top left corner with y pointing up. At down
        // 10, height 40 and pivot.y 0.5, y is -30.
        r->anchoredPosition = {x + widths[i] * r->pivot.x, -(down + heights[i] * (1 - r->pivot.y))};
        down += heights[i] + spacing;
    }
}

}  // namespace engine
