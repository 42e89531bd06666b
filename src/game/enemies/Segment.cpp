/*
 * Forwards hits on a body piece to its worm and shows a flash sprite while damagedTime is
 * positive; the time is only read here, not counted down.
 */
#include "game/enemies/Segment.h"

#include "engine/render/SpriteRenderer.h"
#include "game/enemies/Worm.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Segment)

void Segment::Describe(engine::Describer& d) {
    d.Field("parentWorm", parentWorm);
    d.Field("sprite", sprite);
    d.Field("damageBlinks", damageBlinks);
}

void Segment::TakeDamage(int damage, engine::Vector3 position) {
    // The segment passes itself along to tell the worm which piece was struck.
    if (Worm* worm = parentWorm.get(); worm && !worm->isDead()) worm->OnSegmentDamage(this, damage, position);
}

void Segment::Update() {
    engine::SpriteRenderer* blink = damageBlinks.get();
    if (!blink) return;
    if (damagedTime > 0) {
        if (engine::SpriteRenderer* piece = sprite.get()) {
            // Copied on every flash frame so the flash keeps the piece's current picture and
            // facing.
            blink->sprite = piece->sprite;
            blink->flipX = piece->flipX;
        }
        blink->SetEnabled(true);
    } else if (blink->enabled()) {
        blink->SetEnabled(false);
    }
}

}  // namespace game
