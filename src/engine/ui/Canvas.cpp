/*
 * Keeps enabled canvases registered with the UI system, and works out their scale and whether they
 * stand alone in the hierarchy.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/ui/UISystem.h"

namespace engine {

BRAZIER_REGISTER_COMPONENT(Canvas)

void Canvas::Describe(Describer& d) {
    d.Field("sortingOrder", sortingOrder);
    d.Field("referenceResolution", referenceResolution);
    d.Field("matchWidthOrHeight", matchWidthOrHeight);
    d.Field("referencePixelsPerUnit", referencePixelsPerUnit);
}

void Canvas::OnEnable() { UISystem::Get().Register(this); }
void Canvas::OnDisable() { UISystem::Get().Unregister(this); }

float Canvas::ScaleFor(float w, float h) const {
    float rw = std::max(1.0f, referenceResolution.x), rh = std::max(1.0f, referenceResolution.y);
    if (w <= 0 || h <= 0) return 1;
    float m = Mathf::Clamp01(matchWidthOrHeight);
    // Blending logarithms lets opposite changes cancel: at m = 0.5, a window twice as wide and
    // half as tall gives 1 and -1, so the scale is 2^0 = 1.
    float logW = std::log2(w / rw), logH = std::log2(h / rh);
    return std::exp2(logW + (logH - logW) * m);
}

bool Canvas::isRootCanvas() const {
    // Starts at the parent, so another canvas on this same object does not count.
    for (Transform* t = transform()->parent(); t; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->enabled()) return false;
    return true;
}

}  // namespace engine
