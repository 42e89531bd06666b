// Stand-in for the moving ear of the sound objects: the camera manager moves it to the knight and sets its
// zoom. The sound objects replace this with the listener that carries the platform's audio listener.
#pragma once

#include "engine/Describe.h"

namespace game {

class SoundListener : public engine::Component {
    BRAZIER_COMPONENT(SoundListener)
public:
    static inline engine::Ref<SoundListener> instance;
    engine::Ref<engine::GameObject> listenerObject;

    void Awake() override { instance = this; }
    // Moves the listener object to (x, y, 0).
    void SetPosition(engine::Vector3 point) { transform()->SetPosition({point.x, point.y, 0}); }
    // The listener node's local depth runs from 0 to -2.5 with the level.
    void SetZooming(float level) {
        if (!listenerObject) return;
        engine::Vector3 p = listenerObject->transform()->localPosition();
        listenerObject->transform()->SetLocalPosition({p.x, p.y, engine::Mathf::LerpUnclamped(0, -2.5f, level)});
    }
    void Describe(engine::Describer& d) override { d.Field("listenerObject", listenerObject); }
};

}  // namespace game
