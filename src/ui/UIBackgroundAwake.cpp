/*
 * Fades an image in from fully transparent black each time the component is enabled.
 */
#include "ui/UIBackgroundAwake.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/ui/Image.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIBackgroundAwake)

void UIBackgroundAwake::Describe(engine::Describer& d) {
    d.Field("image", image);
    d.Field("alphaSpeed", alphaSpeed);
    d.Field("targetAlpha", targetAlpha);
}

void UIBackgroundAwake::OnEnable() {
    if (engine::Image* i = image.get()) i->color = engine::Color(0, 0, 0, 0);
}

void UIBackgroundAwake::Update() {
    engine::Image* i = image.get();
    if (!i) return;
    // The default speed of 2 adds 0.5 alpha per real second, so 0.75 takes 1.5 seconds; an
    // overshoot is set back to targetAlpha next frame.
    if (i->color.a < targetAlpha)
        i->color.a = std::min(kMaxAlpha, i->color.a + engine::Time::unscaledDeltaTime * 0.25f * alphaSpeed);
    else
        i->color.a = targetAlpha;
}

}  // namespace game
