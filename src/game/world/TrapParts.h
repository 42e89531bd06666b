// Small null-safe steps the traps take on their authored parts: a part left unset in a template is skipped, so
// a trap with a missing sound or sprite still works.
#pragma once

#include <cstdint>

#include "audio/SoundObject.h"
#include "engine/Describe.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "engine/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/SmartAnimator.h"

namespace game::trap {

inline void Show(engine::GameObject* part, bool shown) {
    if (part) part->SetActive(shown);
}
inline void Play(SoundObject* sound) {
    if (sound) sound->Play();
}
inline void Mute(SoundObject* sound, bool muted) {
    if (sound) sound->isMuted = muted;
}
inline void Animate(SmartAnimator* animator, int id) {
    if (animator) animator->SetAnimation(id);
}
inline void Enable(engine::Component* c, bool enabled) {
    if (c) c->SetEnabled(enabled);
}
inline void SetSprite(engine::SpriteRenderer* r, const engine::SpriteRef& sprite) {
    if (r && !sprite.name().empty()) r->SetSprite(sprite.name());
}

// Waits until game time reaches `deadline`. A chain of short waits measured from one start keeps its length:
// separate waits would each round up to a whole frame, and 25 ticks of 0.05 s would last a third longer.
inline engine::WaitUntil Until(float deadline) {
    return engine::WaitUntil([deadline] { return engine::Time::time >= deadline; });
}

// A layer mask field, authored either as bits (`bitsName`) or as a list of layer names (`namesName`).
void LayerMaskField(engine::Describer& d, const char* bitsName, const char* namesName, uint32_t& mask);

}  // namespace game::trap
