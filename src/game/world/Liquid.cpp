/*
 * Drives the height of an acid pool from the state of its sinks. A sink changes state in OnToggle,
 * which freezing and thawing also go through. The pool is not told of this: its Update polls the
 * sinks' isShutdown flags, derives its own flag and slides the surface toward one of two heights.
 * The collider and the light follow the size of a sprite by polling too.
 */
#include "game/world/Liquid.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/progression/AchievementsManager.h"
#include "game/world/TrapParts.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(AcidWormSink)
BRAZIER_REGISTER_COMPONENT(Liquid)
BRAZIER_REGISTER_COMPONENT(LiquidCollider)
BRAZIER_REGISTER_COMPONENT(LiquidLight)

namespace {
void Fade(SoundObject* s, bool out) {
    if (s) s->isLerpMuteEnabled = out;
}
}  // namespace

void AcidWormSink::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("smartAnimator", smartAnimator);
    d.Field("startWormSound", startWormSound);
    d.Field("loopWormSound", loopWormSound);
    d.Field("endWormSound", endWormSound);
    d.Field("wormLight", wormLight);
}

void AcidWormSink::OnAwake() {
    // Starts in a settled pose, 1 or 3, so no opening or closing animation plays on waking.
    trap::Animate(smartAnimator.get(), isShutdown ? 1 : 3);
    Fade(loopWormSound.get(), isShutdown);
    trap::Show(wormLight.get(), !isShutdown);
}

void AcidWormSink::OnToggle(bool toggle) {
    isShutdown = toggle;
    SmartAnimator* anim = smartAnimator.get();
    // Read before anything changes: only an open or opening sink gets the closing animation, while
    // one already closing or shut is left as it is.
    const bool opening = anim && (anim->ID == 2 || anim->ID == 3);
    if (toggle) {
        Fade(loopWormSound.get(), true);
        trap::Play(endWormSound.get());
        if (opening) anim->SetAnimation(0);
        trap::Show(wormLight.get(), false);
        return;
    }
    Fade(loopWormSound.get(), false);
    trap::Play(startWormSound.get());
    // OnUnfreeze calls OnToggle(false) again, so the nested call may already have started the
    // opening; the test below then leaves animation 2 or 3 running.
    if (isFrozen()) OnUnfreeze();
    if (anim && anim->ID != 2 && anim->ID != 3) anim->SetAnimation(2);
    trap::Show(wormLight.get(), true);
}

void AcidWormSink::OnFreeze() {
    AchievementsManager::SolidCondition(AchievementID::MintCandy, 1);
    FreezeWithIceAt(transform()->position());
    OnToggle(true);
}

// Thawing switches the sink on whatever its state was before the freeze.
void AcidWormSink::OnUnfreeze() {
    // Thawed first, so the switch back on below does not thaw again.
    Interactable::OnUnfreeze();
    OnToggle(false);
}

// ---- Liquid

void Liquid::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("liquid", liquid);
    d.Field("boxZone", boxZone);
    d.Field("acidSound", acidSound);
    d.Field("sinks", sinks);
}

void Liquid::Update() {
    // A pool without sinks keeps its own isShutdown. An empty Ref in the list counts as a running
    // sink, so the pool stays full.
    if (!sinks.empty())
        isShutdown = std::all_of(sinks.begin(), sinks.end(),
                                 [](const engine::Ref<AcidWormSink>& s) { return s && s->isShutdown; });
    Fade(acidSound.get(), isShutdown);
    engine::GameObject* surface = liquid.get();
    if (!surface) return;
    engine::Vector3 p = surface->transform()->localPosition();
    const float step = engine::Time::deltaTime;
    // The surface moves one unit per second between -0.1 and -3.1, so a full drain takes 3
    // seconds. The clamp stops overshoot: from -3.05 with a step of 0.1, max(-3.1, -3.15) gives
    // -3.1.
    if (isShutdown && p.y > -3.1f) p.y = std::max(-3.1f, p.y - step);
    else if (!isShutdown && p.y < -0.1f) p.y = std::min(-0.1f, p.y + step);
    else return;
    surface->transform()->SetLocalPosition(p);
}

void LiquidCollider::Describe(engine::Describer& d) {
    d.Field("liquid", liquid);
    d.Field("boxCollider", boxCollider);
}

void LiquidCollider::Update() {
    engine::SpriteRenderer* pool = liquid.get();
    engine::BoxCollider2D* box = boxCollider.get();
    if (!pool || !box) return;
    if (box->size() != pool->size) box->SetSize(pool->size);
    // Half the height down puts the top edge of the box at the node's origin: a pool 4 high gets
    // an offset of -2.
    const engine::Vector2 offset(0, -pool->size.y * 0.5f);
    if (box->offset() != offset) box->SetOffset(offset);
}

void LiquidLight::Describe(engine::Describer& d) {
    d.Field("liquid", liquid);
    d.Field("light", light);
}

void LiquidLight::Update() {
    if (engine::SpriteRenderer* pool = liquid.get())
        if (engine::SpriteRenderer* glow = light.get()) glow->size.x = pool->size.x;
}

}  // namespace game
