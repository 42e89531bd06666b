/*
 * Registers the fields and operations that UI graphics share, and folds tint, fade and group alpha
 * into the one colour used for drawing.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/UIRect.h"

namespace engine {

void Graphic::Describe(Describer& d) {
    d.Field("color", color);
    d.Field("raycastTarget", raycastTarget);
    d.Op("SetAlpha", &Graphic::SetAlpha);
    d.Op("SetRaycastTarget", &Graphic::SetRaycastTarget);
}

UIRect* Graphic::rectTransform() const { return UIRect::Of(gameObject()); }

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * tint;
    c.a *= fadeAlpha * groupAlpha;
    return c;
}

}  // namespace engine
