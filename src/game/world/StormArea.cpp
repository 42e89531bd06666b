/*
 * Runs a timed area that damages units by ray, and separately animates a bolt line. Update counts
 * the area's time down to FadeOutArea, while OnTriggerStay2D casts from the area's centre towards
 * each unit in contact. StormStrike shares no state with the area: PushStrike starts a coroutine
 * that moves the line's two ends and then destroys its object.
 */
#include "game/world/StormArea.h"

#include "engine/Time.h"
#include "engine/physics/Physics2D.h"
#include "game/enemies/Unit.h"
#include "game/world/TrapParts.h"
#include "game/world/TriggerRelays.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(StormArea)
BRAZIER_REGISTER_COMPONENT(StormStrike)

// ---- StormArea

void StormArea::Describe(engine::Describer& d) {
    d.Field("particles", particles);
    trap::LayerMaskField(d, "strikeMask", "strikeLayers", strikeMask);
    d.Field("loopSound", loopSound);
}

void StormArea::Update() {
    if (isReadyToDestroy) return;
    time -= engine::Time::deltaTime;
    if (time < 0) FadeOutArea();
}

void StormArea::OnTriggerStay2D(engine::Collider2D* collider) {
    engine::GameObject* node = ColliderNode(collider);
    Unit* unit = node ? node->GetComponent<Unit>() : nullptr;
    if (!unit) return;
    const engine::Vector3 at = transform()->position();
    const engine::Vector3 aim = unit->transform()->position() + engine::Vector3(0, 0.5f, 0);
    const engine::Vector2 dir = engine::Vector2(aim.x - at.x, aim.y - at.y).normalized();
    // The ray is 50 long and does not stop at the unit, so the first collider on strikeMask in
    // that direction decides. No hit at all means no damage.
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast(engine::Vector2(at), dir, 50, strikeMask);
    // Anything in the way but a wall lets the strike through; the unit's own short immunity sets the pace.
    if (hit && !hit.collider->gameObject()->CompareTag("Ground")) unit->TakeDamage(1, at, OrbElement::Empty);
}

void StormArea::FadeOutArea() {
    if (isReadyToDestroy) return;
    isReadyToDestroy = true;
    // A newer area's Awake may already have put itself here, and that reference must survive the
    // old one's end.
    if (stormArea == this) stormArea = nullptr;
    if (engine::ParticleSystem* p = particles.get()) {
        p->Stop();
        // Detached first, because destroying the area would otherwise take its child particles
        // along after 0.5 s.
        p->transform()->SetParent(nullptr, true);
        engine::Destroy(p->gameObject(), 3);
    }
    trap::Mute(loopSound.get(), true);
    engine::Destroy(gameObject(), 0.5f);
}

// ---- StormStrike

void StormStrike::Describe(engine::Describer& d) {
    d.Field("lineRenderer", lineRenderer);
}

void StormStrike::PushStrike(engine::Vector3 strikePoint) { StartRoutine(Strike(strikePoint)); }

engine::Routine StormStrike::Strike(engine::Vector3 strikePoint) {
    const engine::Vector3 from = transform()->position();
    auto set = [this](int i, engine::Vector3 p) {
        if (engine::LineRenderer* line = lineRenderer.get()) {
            line->useWorldSpace = true;
            line->SetPositionCount(2);
            line->SetPosition(i, p);
        }
    };
    set(0, from);
    set(1, from);
    // End 1 runs out while end 0 waits at the start, then end 0 follows. Progress grows by
    // deltaTime, so halfway through the first pass the line covers half the distance.
    for (int end : {1, 0}) {
        float progress = 0;
        while (progress < 1) {
            progress = engine::Mathf::Clamp01(progress + engine::Time::deltaTime);
            set(end, engine::Vector3::Lerp(from, strikePoint, progress));
            co_await engine::NextFrame();
        }
    }
    engine::Destroy(gameObject(), 0.1f);
}

}  // namespace game
