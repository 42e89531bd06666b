// The moving ear. The camera puts it on the knight each frame; its listener node sits a little in front of the
// play plane, so that every sound is heard from a short distance.
#pragma once

#include "engine/Describe.h"

namespace game {

class SoundListener : public engine::Component {
    BRAZIER_COMPONENT(SoundListener)
public:
    static inline engine::Ref<SoundListener> instance;
    // The node that carries the engine's listener, a child of this object.
    engine::Ref<engine::GameObject> listenerObject;

    // Moves the listener object to (x, y, 0).
    void SetPosition(engine::Vector2 point);
    // The listener node's local depth: 0 at level 0, -2.5 at level 1.
    void SetZooming(float level);
    // The listener node's world position (the listener object's when the node is missing).
    engine::Vector3 EarPosition() const;

    void Describe(engine::Describer& d) override;
    void Awake() override;
};

}  // namespace game
