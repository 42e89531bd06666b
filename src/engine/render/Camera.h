// The orthographic 2D camera. Its object's position is the middle of the view; z is ignored for drawing.
// With a PixelPerfectCamera on the same object the scale is a whole number of screen pixels per world unit,
// and the view's half height follows from it (screen height / (2 * pixelsPerUnit)).
#pragma once

#include "engine/Describe.h"
#include "engine/render/RenderView.h"

namespace engine {

class Camera : public Component {
    BRAZIER_COMPONENT(Camera)
public:
    // Half the view's height in world units, when no pixel-perfect component sets the scale.
    float orthographicSize = 5;
    Color backgroundColor{0.05f, 0.05f, 0.07f, 1};

    Camera();
    ~Camera() override;

    // The enabled camera tagged "MainCamera", else the first enabled one; nullptr when there is none.
    static Camera* main();

    // Screen pixels per world unit; never zero.
    float pixelsPerUnit() const;
    // Half height of the view in world units (orthographicSize, or derived from the pixel-perfect scale).
    float halfHeight() const;
    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    // Screen points are pixels with the origin at the bottom-left, as Input reports them.
    // The result's z is the camera's z.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Viewport points run 0..1 across the view from its bottom-left.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // The visible world rectangle.
    Rect WorldRect() const;

    // The frame's mapping, as the renderers see it (with pixel snapping when asked for).
    RenderView MakeView() const;

    void Describe(Describer& d) override;
};

class PixelPerfectCamera : public Component {
    BRAZIER_COMPONENT(PixelPerfectCamera)
public:
    // Screen pixels per world unit; the camera manager derives it from the screen width.
    int assetsPPU = 16;
    // Pixels per unit of the art, so that whole zooms snap to the art's pixel grid.
    int artPPU = 16;
    bool pixelSnapping = true;

    void Describe(Describer& d) override {
        d.Field("assetsPPU", assetsPPU);
        d.Field("artPPU", artPPU);
        d.Field("pixelSnapping", pixelSnapping);
    }
};

}  // namespace engine
