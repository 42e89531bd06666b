/*
 * Resizes an element to its preferred size, width before height because the height is measured for
 * a given width. Also registers RectMask2D.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/RectMask2D.h"
#include "engine/ui/UILayout.h"
#include "engine/ui/UIRect.h"

namespace engine {

BRAZIER_REGISTER_COMPONENT(ContentSizeFitter)
BRAZIER_REGISTER_COMPONENT(RectMask2D)

void ContentSizeFitter::Describe(Describer& d) {
    d.Field("horizontalFit", horizontalFit);
    d.Field("verticalFit", verticalFit);
}

bool ContentSizeFitter::Fit(UIRect* r) {
    bool changed = false;
    if (horizontalFit == FitMode::PreferredSize) {
        float w = UILayout::PreferredWidth(gameObject());
        // A negative preferred size leaves the element as it is, and differences up to 0.01 do not
        // count as a change.
        if (w >= 0 && std::fabs(w - r->rect().width) > 0.01f) {
            r->SetSizeWithCurrentAnchors(0, w);
            changed = true;
        }
    }
    if (verticalFit == FitMode::PreferredSize) {
        // After a width change the rectangle is computed anew from the parent's, so the height is
        // measured for the new width.
        float width = changed ? r->ComputeRect(r->parentRect()).width : r->rect().width;
        float h = UILayout::PreferredHeight(gameObject(), width);
        if (h >= 0 && std::fabs(h - r->rect().height) > 0.01f) {
            r->SetSizeWithCurrentAnchors(1, h);
            changed = true;
        }
    }
    return changed;
}

}  // namespace engine
