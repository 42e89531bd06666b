// The camera's game-side controller, as far as the level uses it. The camera work builds on this.
#pragma once

#include "engine/Describe.h"

namespace game {

class CameraManager : public engine::Component {
    BRAZIER_COMPONENT(CameraManager)
public:
    static inline engine::Ref<CameraManager> cameraManager;
    float zoomScale = 1;
    engine::Vector3 targetPosition;

    void Awake() override { cameraManager = this; }
    void Describe(engine::Describer& d) override { d.Field("zoomScale", zoomScale); }
    // Places the camera at a point at once, keeping the view inside the current room (the manager's object
    // carries the camera; its z stays). Nothing without a camera manager.
    static void SetCameraPosition(engine::Vector3 position);
    // A short shake (the knight's absorbed hits). Counts the requests until the camera work lands.
    static void ShockCamera() {
        if (auto* c = cameraManager.get()) ++c->shockCount;
    }
    int shockCount = 0;
};

}  // namespace game
