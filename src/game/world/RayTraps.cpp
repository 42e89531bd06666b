/*
 * Both traps lay their ray out in OnGenerate and afterwards show, hide or widen it from a
 * coroutine. LayRay writes the same two world points into the line and its edge colliders, so that
 * what is seen and what is hit agree. DeathRayTrap finds its upper end by a raycast and runs one
 * timed Attack per accepted switch; HorizontalRayTrap spans its two emitters and keeps Beam going
 * until it is stopped. The stored routine handle tells OnToggle whether a pulse or beam is in
 * progress, so it has to be cleared when one ends.
 */
#include "game/world/RayTraps.h"

#include <cstdio>

#include "core/MathPlus.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Physics2D.h"
#include "game/world/TrapParts.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(DeathRayTrap)
BRAZIER_REGISTER_COMPONENT(HorizontalRayTrap)

void LayRay(engine::LineRenderer* line, std::initializer_list<engine::EdgeCollider2D*> edges, engine::Vector3 a,
            engine::Vector3 b) {
    if (line) {
        // The positions below are in the line's own frame, so world space has to be off for them
        // to be read that way.
        line->useWorldSpace = false;
        line->SetPositions({line->transform()->InverseTransformPoint(a), line->transform()->InverseTransformPoint(b)});
    }
    for (engine::EdgeCollider2D* edge : edges) {
        if (!edge) continue;
        const engine::Vector3 la = edge->transform()->InverseTransformPoint(a);
        const engine::Vector3 lb = edge->transform()->InverseTransformPoint(b);
        // The points are taken relative to the collider's offset, so it is subtracted here: with
        // an offset of (0, 0.5) a local end at (0, 3) is stored as (0, 2.5).
        edge->SetPoints({engine::Vector2(la) - edge->offset(), engine::Vector2(lb) - edge->offset()});
    }
}

namespace {

void ShowRay(engine::LineRenderer* line, bool shown) {
    if (line) line->gameObject()->SetActive(shown);
}

}  // namespace

// ---- DeathRayTrap

void DeathRayTrap::Describe(engine::Describer& d) {
    Trap::Describe(d);
    d.Field("deathRay", deathRay);
    d.Field("edgeCollider", edgeCollider);
    d.Field("stormCollider", stormCollider);
    d.Field("trapTop", trapTop);
    d.Field("trapDown", trapDown);
    d.Field("lightTop", lightTop);
    d.Field("lightDown", lightDown);
    d.Field("trapNormal", trapNormal);
    d.Field("trapReady", trapReady);
    d.Field("trapAttack", trapAttack);
    trap::LayerMaskField(d, "groundLayer", "groundLayers", groundLayer);
    d.Field("strikeSound", strikeSound);
}

void DeathRayTrap::OnGenerate(GeneratorDifficulty levelDifficulty) {
    if (SoundObject* s = strikeSound.get()) s->SetLineDependence(deathRay.get());
    const engine::Vector3 at = transform()->position();
    // The cast starts 0.1 above the origin and reaches 50 units, so ground further up than that
    // counts as no ceiling at all.
    const engine::RaycastHit2D hit =
        engine::Physics2D::Raycast(engine::Vector2(at.x, at.y + 0.1f), {0, 1}, 50, groundLayer);
    if (!hit) {
        char where[96];
        std::snprintf(where, sizeof where, "(%.2f, %.2f, %.2f)", at.x, at.y, at.z);
        engine::Log::Error(std::string("DEATH RAY ERROR: ") + where);
        // Leaves before the base OnGenerate, since there is nothing left to set up on a trap that
        // is going away.
        engine::Destroy(gameObject());
        return;
    }
    // The end sits slightly inside the ceiling. A hit at y = 10 gives 10.03, or 9.68 under an
    // interactable; the upper light is placed from the hit itself, at 9.8 in both cases.
    engine::Vector3 top(hit.point.x, hit.point.y + 0.03f, at.z);
    // Under a crate or another interactable the ray stops short of it.
    if (hit.collider->GetComponentInParent<Interactable>()) top.y -= 0.35f;
    if (engine::SpriteRenderer* t = trapTop.get()) t->transform()->SetPosition(top);
    if (engine::GameObject* l = lightTop.get()) l->transform()->SetPosition({hit.point.x, hit.point.y - 0.2f, at.z});
    if (engine::GameObject* l = lightDown.get()) l->transform()->SetPosition(at + engine::Vector3(0, 0.2f, 0));
    LayRay(deathRay.get(), {edgeCollider.get(), stormCollider.get()}, at, top);
    ShowRay(deathRay.get(), false);
    Trap::OnGenerate(levelDifficulty);
}

// Only true starts a pulse. False does nothing, so a pulse under way is not cut short from here.
void DeathRayTrap::OnToggle(bool toggle) {
    // isShutdown is left alone, so every OnSwitch fires.
    if (toggle && !attack.IsRunning()) attack = StartRoutine(Attack());
}

void DeathRayTrap::Emitters(const engine::SpriteRef& look) {
    trap::SetSprite(trapTop.get(), look);
    trap::SetSprite(trapDown.get(), look);
}

engine::Routine DeathRayTrap::Attack() {
    // Each wait is measured from this one moment, so a late frame in one step does not push back
    // the later ones: if the first wait ends at 0.52 s, the ray still goes out at about 2.0 s.
    const float start = engine::Time::time;
    trap::Play(strikeSound.get());
    Emitters(trapReady);
    co_await trap::Until(start + 0.5f);
    Emitters(trapAttack);
    ShowRay(deathRay.get(), true);
    co_await trap::Until(start + 2.0f);
    ShowRay(deathRay.get(), false);
    co_await trap::Until(start + 2.2f);
    Emitters(trapReady);
    co_await trap::Until(start + 2.4f);
    Emitters(trapNormal);
    // Dropping the handle lets the next OnToggle(true) start a new pulse.
    attack = {};
}

// ---- HorizontalRayTrap

void HorizontalRayTrap::Describe(engine::Describer& d) {
    Trap::Describe(d);
    d.Field("deathRay", deathRay);
    d.Field("edgeCollider", edgeCollider);
    d.Field("trapLeft", trapLeft);
    d.Field("trapRight", trapRight);
    d.Field("lightLeft", lightLeft);
    d.Field("lightRight", lightRight);
    d.Field("trapNormal", trapNormal);
    d.Field("trapReady", trapReady);
    d.Field("trapAttack", trapAttack);
    d.Field("raySound", raySound);
}

void HorizontalRayTrap::OnGenerate(GeneratorDifficulty levelDifficulty) {
    engine::SpriteRenderer* right = trapRight.get();
    engine::SpriteRenderer* left = trapLeft.get();
    // Both emitters are needed for the two ends; if either is missing, the line and collider keep
    // the points they already have.
    if (right && left)
        LayRay(deathRay.get(), {edgeCollider.get()}, right->transform()->position(), left->transform()->position());
    // The stored switch state decides how the trap begins: dark, or with the full warning and
    // growth of Beam.
    if (isShutdown) Idle();
    else beam = StartRoutine(Beam());
    Trap::OnGenerate(levelDifficulty);
}

// Puts everything into the dark state and drops the handle. It neither stops the routine nor sets
// isShutdown, which is left to the caller.
void HorizontalRayTrap::Idle() {
    trap::Mute(raySound.get(), true);
    beam = {};
    ShowRay(deathRay.get(), false);
    Emitters(trapNormal);
    Lights(false);
}

void HorizontalRayTrap::OnToggle(bool toggle) {
    if (beam.IsRunning()) {
        // The routine has to be stopped before Idle, which empties the handle needed to stop it.
        StopRoutine(beam);
        Idle();
        isShutdown = true;
    }
    // False on a running beam has just stopped it above, so it starts again from the warning. True
    // on a trap with no beam changes nothing.
    if (!toggle) {
        // Cleared before Beam starts, because its final loop runs only while isShutdown is false.
        isShutdown = false;
        beam = StartRoutine(Beam());
    }
}

void HorizontalRayTrap::Emitters(const engine::SpriteRef& look) {
    trap::SetSprite(trapLeft.get(), look);
    trap::SetSprite(trapRight.get(), look);
}

void HorizontalRayTrap::Lights(bool shown) {
    trap::Show(lightLeft.get(), shown);
    trap::Show(lightRight.get(), shown);
}

engine::Routine HorizontalRayTrap::Beam() {
    Emitters(trapReady);
    co_await engine::WaitForSeconds(0.5f);
    Emitters(trapAttack);
    Lights(true);
    ShowRay(deathRay.get(), true);
    trap::Mute(raySound.get(), false);
    // The reference is read again after each wait further down, as the line may be gone by the
    // time the routine resumes.
    engine::LineRenderer* line = deathRay.get();
    if (line) line->SetWidth(0.05f);
    float progress = 0;
    while (progress < 1) {
        // Progress gains 4 a second and so takes 0.25 s. At 60 frames a second that is about 0.067
        // a frame, or 15 frames; halfway through, the width is 0.225. The clamp makes the last
        // step land on exactly 1.
        progress = engine::Mathf::Clamp01(progress + 4 * engine::Time::deltaTime);
        if ((line = deathRay.get())) line->SetWidth(engine::Mathf::Lerp(0.05f, 0.4f, progress));
        co_await engine::WaitForEndOfFrame();
    }
    while (!isShutdown) {
        trap::Mute(raySound.get(), false);
        const float shimmer = MathPlus::Oscillate(engine::Time::time / 0.1f, 0, 1);
        // Shimmer moves the width between 0.4, where the growth ended, and 0.45, so there is no
        // jump when this loop takes over.
        if ((line = deathRay.get())) line->SetWidth(engine::Mathf::Lerp(0.4f, 0.45f, shimmer));
        co_await engine::WaitForEndOfFrame();
    }
    beam = {};
}

}  // namespace game
