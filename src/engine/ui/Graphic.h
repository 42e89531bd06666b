// Base of everything the UI draws (images, texts). A graphic with `raycastTarget` is hit by the pointer and
// hides what lies below it from the pointer, whether or not it handles events itself.
#pragma once

#include "engine/Describe.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

struct SDL_Renderer;

namespace engine {

class UIRect;

// What a graphic needs to draw itself this frame.
struct UIDrawContext {
    SDL_Renderer* renderer = nullptr;
    int screenHeight = 0;
    Rect screenRect;            // the element, screen pixels, origin bottom-left
    float alpha = 1;            // canvas groups above
    float canvasScale = 1;      // screen pixels per canvas unit
    Vector2 elementScale{1, 1}; // local scales down to the element (tweens)
    float referencePixelsPerUnit = 100;  // the canvas's, for sprite borders
};

class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Set by a Selectable (hover and press colours); multiplies `color`.
    Color tint = Color::white();
    // Set by a Toggle for its check mark; multiplies the alpha.
    float fadeAlpha = 1;

    void Describe(Describer& d) override;

    UIRect* rectTransform() const;
    // The colour to draw with under canvas groups of alpha `groupAlpha`.
    Color DrawColor(float groupAlpha) const;
    void SetAlpha(float a) { color.a = a; }
    void SetRaycastTarget(bool v) { raycastTarget = v; }

    virtual void DrawGraphic(const UIDrawContext&) {}
    // Sizes wanted by layout groups and size fitters, in canvas units; negative when the graphic has none.
    virtual float PreferredWidth() { return -1; }
    virtual float PreferredHeight(float /*width*/) { return -1; }
};

}  // namespace engine
