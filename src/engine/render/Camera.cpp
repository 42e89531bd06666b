/*
 * Derives the mapping between world units and screen pixels from a camera's position, its size and
 * the display's current size. pixelsPerUnit() is the root: the screen conversions and MakeView
 * scale by it, and so does halfHeight() while an enabled PixelPerfectCamera sits on the same
 * object. Cameras register themselves in one shared list, which main() searches afresh on each
 * call, so toggling or retagging a camera takes effect at once.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Display.h"

namespace engine {
BRAZIER_REGISTER_COMPONENT(Camera)
BRAZIER_REGISTER_COMPONENT(PixelPerfectCamera)

namespace {
std::vector<Camera*>& Cameras() {
    // Built at first use, so it exists for the first camera whatever the order of static
    // initialisation.
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

Camera::Camera() { Cameras().push_back(this); }
// main() dereferences every entry, so a destroyed camera must leave the list.
Camera::~Camera() { std::erase(Cameras(), this); }

Camera* Camera::main() {
    Camera* first = nullptr;
    // The list is in order of construction, so the oldest usable camera wins among equals.
    for (Camera* c : Cameras()) {
        if (!c->isActiveAndEnabled() || c->IsDestroyRequested()) continue;
        if (c->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const { return Display::Width(); }
int Camera::pixelHeight() const { return Display::Height(); }

float Camera::aspect() const {
    int h = pixelHeight();
    return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 16.0f / 9.0f;
}

float Camera::pixelsPerUnit() const {
    if (auto* pp = GetComponent<PixelPerfectCamera>(); pp && pp->enabled()) return static_cast<float>(std::max(1, pp->assetsPPU));
    int h = pixelHeight();
    // A zero or negative size would divide by zero: keep a sane scale instead.
    float size = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    // A 720 pixel high screen at size 5 gives 360 / 5 = 72. The lower bound keeps the result fit
    // to divide by.
    return h > 0 ? std::max(1e-3f, h * 0.5f / size) : 16.0f;
}

float Camera::halfHeight() const {
    if (auto* pp = GetComponent<PixelPerfectCamera>(); pp && pp->enabled()) return pixelHeight() * 0.5f / pixelsPerUnit();
    return orthographicSize;
}

RenderView Camera::MakeView() const {
    RenderView v;
    v.renderer = Display::Renderer();
    v.width = pixelWidth();
    v.height = pixelHeight();
    v.ppu = pixelsPerUnit();
    Vector3 p = transform()->position();
    v.center = {p.x, p.y};
    if (auto* pp = GetComponent<PixelPerfectCamera>(); pp && pp->enabled() && pp->pixelSnapping) {
        // With assetsPPU 48 and artPPU 16 the step is 1/16 unit, three screen pixels; with 40 the
        // zoom is not whole, so it is 1/40, one screen pixel.
        int ppu = std::max(1, pp->assetsPPU);
        // At a whole zoom of the art, snap to art pixels so that every art pixel is the same size on screen.
        v.snap = pp->artPPU > 0 && ppu % pp->artPPU == 0 ? 1.0f / pp->artPPU : 1.0f / ppu;
        v.center = v.Snap(v.center);
    }
    return v;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const {
    Vector3 p = transform()->position();
    float ppu = pixelsPerUnit();
    // At 72 pixels per unit on a 1280 wide screen, x 1000 lies (1000 - 640) / 72 = 5 units right
    // of the camera. The incoming z is not used.
    return {(s.x - pixelWidth() * 0.5f) / ppu + p.x, (s.y - pixelHeight() * 0.5f) / ppu + p.y, p.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 w) const {
    Vector3 p = transform()->position();
    float ppu = pixelsPerUnit();
    return {(w.x - p.x) * ppu + pixelWidth() * 0.5f, (w.y - p.y) * ppu + pixelHeight() * 0.5f, w.z - p.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    return ScreenToWorldPoint({v.x * pixelWidth(), v.y * pixelHeight(), v.z});
}

Vector3 Camera::WorldToViewportPoint(Vector3 w) const {
    Vector3 s = WorldToScreenPoint(w);
    float pw = static_cast<float>(std::max(1, pixelWidth())), ph = static_cast<float>(std::max(1, pixelHeight()));
    return {s.x / pw, s.y / ph, s.z};
}

Rect Camera::WorldRect() const {
    Vector3 p = transform()->position();
    float hh = halfHeight(), hw = hh * aspect();
    return {p.x - hw, p.y - hh, hw * 2, hh * 2};
}

void Camera::Describe(Describer& d) {
    d.Field("orthographicSize", orthographicSize);
    d.Field("backgroundColor", backgroundColor);
}

}  // namespace engine
