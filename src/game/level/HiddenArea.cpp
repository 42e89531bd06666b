/*
 * Hides secret tiles under an overlay and fades it out once a point passed to RevealHiddenArea
 * lies on one of them. isReadyToDestroy marks the one-way step to revealed: from then on the area
 * no longer counts as hidden, the shimmer stops and the fade alone lowers alpha, which LateUpdate
 * copies to the renderer.
 */
#include "game/level/HiddenArea.h"

#include <cmath>

#include "audio/SoundObject.h"
#include "engine/Time.h"
#include "engine/render/TilemapRenderer.h"
#include "game/character/Character.h"
#include "game/progression/AchievementsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(HiddenArea)

void HiddenArea::Awake() {
    tilemap_ = GetComponent<engine::Tilemap>();
    sortingOrder = offsetID + 12;
    if (auto* r = GetComponent<engine::TilemapRenderer>()) r->sortingOrder = sortingOrder;
    hiddenAreas.Register(this);
}

void HiddenArea::FixedUpdate() {
    Character* knight = Character::active.get();
    if (isReadyToDestroy || !knight || !knight->HasStatusEffect(StatusEffect::TrueSight)) return;
    // Alpha swings between 0.9 and 1.05 and back in 3 seconds; the part above 1 is drawn as fully
    // opaque.
    alpha = 0.9f + engine::Mathf::PingPong(engine::Time::time * 0.1f, 0.15f);
}

void HiddenArea::LateUpdate() {
    // The fade drives the overlay's opacity, kept within 0..1 when drawn.
    if (auto* r = GetComponent<engine::TilemapRenderer>()) r->color.a = engine::Mathf::Clamp01(alpha);
}

bool HiddenArea::Covers(engine::Vector3 point) const {
    const engine::Tilemap* map = tilemap_.get();
    if (!map) return false;
    engine::Vector3 local = transform()->InverseTransformPoint(point);
    // Rounding down matters left of the origin: -0.5 cells must give cell -1, where a plain cast
    // would give 0.
    int x = static_cast<int>(std::floor((local.x - map->origin.x) / map->cellSize));
    int y = static_cast<int>(std::floor((local.y - map->origin.y) / map->cellSize));
    return map->HasTile(x, y);
}

void HiddenArea::RevealHiddenArea(engine::Vector3 point) {
    hiddenAreas.ForEach([&](HiddenArea* area) {
        if (!area->tilemap_) {
            engine::Destroy(area->gameObject());
            return;
        }
        if (area->isReadyToDestroy || !area->Covers(point)) return;
        // Set before the fade starts, so that the next frame's call does not start a second one.
        area->isReadyToDestroy = true;
        area->StartRoutine(area->Fade());
        // Alpha falls by 1 per second from at most 1.05, so the fade is over before this delay
        // ends.
        engine::Destroy(area->gameObject(), 4);
    });
}

bool HiddenArea::IsAreaHidden(engine::Vector3 point) {
    bool hidden = false;
    hiddenAreas.ForEach([&](HiddenArea* area) {
        if (!area->isReadyToDestroy && area->Covers(point)) hidden = true;
    });
    return hidden;
}

engine::Routine HiddenArea::Fade() {
    SoundObject::SingletonPlay("HiddenAreaReveal", transform()->position());
    AchievementsManager::SolidCondition(AchievementID::MysteryHunter, 1);
    while (alpha > 0) {
        alpha -= engine::Time::deltaTime;
        co_await engine::NextFrame();
    }
}

}  // namespace game
