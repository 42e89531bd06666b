// The per-renderer material effects: a colour added to every drawn pixel (black leaves the art as it is,
// white turns it white: the hit flash) and a texture offset that scrolls with game time.
#pragma once

#include "engine/Describe.h"

namespace engine {

struct Material {
    Color color{0, 0, 0, 1};
    Vector2 offset;       // in frames: 0.5 shifts the texture by half a frame
    Vector2 scrollSpeed;  // frames per second of game time

    bool HasFlash() const { return color.a > 0 && (color.r > 0 || color.g > 0 || color.b > 0); }
    bool Scrolls() const { return offset != Vector2() || scrollSpeed != Vector2(); }
    // The offset now, wrapped into 0..1.
    Vector2 CurrentOffset(float time) const;

    void Describe(Describer& d) {
        d.Field("color", color);
        d.Field("offset", offset);
        d.Field("scrollSpeed", scrollSpeed);
    }
    bool operator==(const Material&) const = default;
};

}  // namespace engine
