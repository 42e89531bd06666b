/*
 * Watches for the knight below in each physics step, then drops the blade once. FixedUpdate casts
 * a ray down and calls OnToggle, which starts the Fall routine; a signal from elsewhere can enter
 * at OnToggle too. isShutdown doubles as the mark of a blade that has dropped, so it ends the
 * watching and blocks a second fall.
 */
#include "game/world/Guillotine.h"

#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/physics/Physics2D.h"
#include "game/world/TrapParts.h"
#include "game/world/TriggerRelays.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Guillotine)

void Guillotine::Describe(engine::Describer& d) {
    Trap::Describe(d);
    d.Field("detachDebris", detachDebris);
    trap::LayerMaskField(d, "groundLayer", "groundLayers", groundLayer);
    trap::LayerMaskField(d, "characterLayer", "characterLayers", characterLayer);
    d.Field("debris", debris);
    d.Field("guillotineAwake", guillotineAwake);
}

void Guillotine::FixedUpdate() {
    if (isShutdown) return;
    const engine::Vector3 at = transform()->position();
    // Only layers in characterLayer can stop the ray, and just its first hit is tested, so another
    // object on those layers can hide the knight.
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast(engine::Vector2(at.x, at.y - 0.5f), {0, -1}, 50, characterLayer);
    if (hit && IsCharacterNode(ColliderNode(hit.collider))) OnToggle(true);
}

void Guillotine::OnToggle(bool) {
    if (isShutdown) return;
    isShutdown = true;
    if (!detachDebris.empty()) engine::Spawn(detachDebris, transform()->position());
    fall_ = StartRoutine(Fall());
}

engine::Routine Guillotine::Fall() {
    trap::Play(guillotineAwake.get());
    co_await engine::WaitForSeconds(0.2f);
    // Read after the wait, so the fall starts from where the blade is by then.
    const engine::Vector3 start = transform()->position();
    const engine::Vector2 from(start.x, start.y - 0.5f);
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast(from, {0, -1}, 50, groundLayer);
    // No ground below: the blade falls the whole 50 and breaks there instead of flying off to the origin.
    const engine::Vector2 floor = hit ? hit.point : from + engine::Vector2(0, -50);
    const engine::Vector3 end(floor.x, floor.y + 0.25f, 0);
    const float length = engine::Vector3::Distance(start, end);
    float progress = 0;
    while (true) {
        // Progress is a share of the path, so dividing by length keeps the speed at 7.5 units a
        // second: from y 10 to a floor at 2 the path is 7.75 and takes about 1.03 s. A path of
        // almost no length ends at once instead of dividing by zero.
        progress = length < 1e-4f ? 1 : engine::Mathf::Clamp01(progress + engine::Time::deltaTime * 7.5f / length);
        engine::Vector3 p = start + (end - start) * progress;
        p.z = 0;
        transform()->SetPosition(p);
        if (progress >= 1) break;
        co_await engine::WaitForEndOfFrame();
    }
    co_await engine::NextFrame();
    if (!debris.empty()) engine::Spawn(debris, transform()->position() + engine::Vector3(0, 0.15f, 0));
    engine::Destroy(gameObject());
}

}  // namespace game
