/*
 * Frame-by-frame movement and lifetime steps that keep no state of their own: the caller holds the
 * last distance or the remaining time and passes it in again each frame.
 */
#include "game/bosses/BossMotion.h"

#include <algorithm>

#include "audio/SoundObject.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "game/character/Bullet.h"
#include "game/character/Character.h"

namespace game::boss {

using engine::Vector2;
using engine::Vector3;

Vector3 KnightPoint(float above, Vector3 fallback) {
    Character* knight = Character::active.get();
    return knight ? knight->transform()->position() + Vector3(0, above, 0) : fallback;
}

bool GlideStep(engine::Transform* node, Vector3 target, float speed, float& lastDistance) {
    target = Flat(target);
    const Vector3 at = Flat(node->position());
    node->SetPosition(at + (target - at).normalized() * (speed * engine::Time::deltaTime));
    const float d = Vector3::Distance(Flat(node->position()), target);
    // With steps of 0.2 and 0.26 to go, the first leaves 0.06; the second overshoots to 0.14,
    // which is more than 0.06, so the node snaps to the target.
    if (d < 0.05f || d > lastDistance) {
        node->SetPosition(target);
        return true;
    }
    lastDistance = d;
    return false;
}

void TurnTowards(Bullet* shot, Vector3 to, float k) {
    const Vector2 v = shot->velocity();
    const float speed = v.magnitude();
    // A shot at rest has no direction to turn, and the division below needs a speed above 0.
    if (speed <= 0) return;
    const Vector2 toward = Vector2(to - shot->transform()->position()).normalized();
    // The blend of the two directions is renormalised: the shot turns and keeps its speed.
    const Vector2 turned = Vector2::Lerp(v / speed, toward, std::clamp(k, 0.0f, 1.0f)).normalized();
    // Halfway between exactly opposite directions the blend is zero; the shot then keeps its
    // flight.
    if (turned.sqrMagnitude() > 0) shot->SetDirection(Vector3(turned * speed));
}

bool Expire(Bullet* shot, float& time, const char* sound) {
    time -= engine::Time::deltaTime;
    if (time > 0) return false;
    if (sound) SoundObject::SingletonPlay(sound, shot->transform()->position());
    shot->SpawnDestroyEffect();
    engine::Destroy(shot->gameObject());
    return true;
}

}  // namespace game::boss
