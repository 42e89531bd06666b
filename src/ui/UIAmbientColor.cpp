/*
 * Tints the screen through the registered instance's image; the colour is dropped silently when
 * the instance or its image is missing.
 */
#include "ui/UIAmbientColor.h"

#include "engine/ui/Image.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIAmbientColor)

void UIAmbientColor::Describe(engine::Describer& d) { d.Field("ambientImage", ambientImage); }

void UIAmbientColor::SetColor(engine::Color color) {
    if (UIAmbientColor* a = ambientColor.get())
        if (engine::Image* image = a->ambientImage.get()) image->color = color;
}

}  // namespace game
