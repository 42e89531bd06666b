/*
 * Awake makes this component the shared instance and sees to it that a node with an engine
 * AudioListener exists. SetPosition moves the whole object, while SetZooming moves only that node
 * in depth, so the two don't disturb each other.
 */
#include "audio/SoundListener.h"

#include <algorithm>

#include "engine/audio/AudioListener.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(SoundListener)

void SoundListener::Describe(engine::Describer& d) {
    d.Field("listenerObject", listenerObject);
    d.Op("SetZooming", &SoundListener::SetZooming);
}

void SoundListener::Awake() {
    instance = this;
    // A listener object authored without its node still hears: the node is made here.
    if (!listenerObject) {
        engine::GameObject* node = engine::GameObject::Create("Listener", transform());
        listenerObject = node;
    }
    // An authored node may already carry a listener, so one is added only when absent.
    if (!listenerObject->GetComponent<engine::AudioListener>())
        listenerObject->AddComponent<engine::AudioListener>();
}

void SoundListener::SetPosition(engine::Vector2 point) { transform()->SetPosition({point.x, point.y, 0}); }

void SoundListener::SetZooming(float level) {
    if (!listenerObject) return;
    engine::Transform* t = listenerObject->transform();
    engine::Vector3 p = t->localPosition();
    // Level 0.5 gives -1.25.
    p.z = -2.5f * std::clamp(level, 0.0f, 1.0f);
    t->SetLocalPosition(p);
}

engine::Vector3 SoundListener::EarPosition() const {
    return listenerObject ? listenerObject->transform()->position() : transform()->position();
}

}  // namespace game
