/*
 * Shoves and breaks crates. Pushing is static and walks the shared registry, so the pusher needs a
 * point and no crate of its own. Trigger contact, a toggle and the described operation all lead to
 * DestroyCrate, the one place where a crate breaks. isShutdown marks a broken crate and keeps it
 * from being pushed or broken again.
 */
#include "game/world/WoodenCrate.h"

#include "audio/SoundObject.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(WoodenCrate)
BRAZIER_REGISTER_COMPONENT(CrateKiller)

void WoodenCrate::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("debris", debris);
    d.Field("dustEffect", dustEffect);
    d.Field("canBeDestroyed", canBeDestroyed);
    d.Field("innerObject", innerObject);
    d.Op("DestroyCrate", &WoodenCrate::DestroyCrate);
}

bool WoodenCrate::PushAllCratesAt(engine::Vector3 point, engine::Vector2 force) {
    bool pushed = false;
    woodenCrates.ForEach([&](WoodenCrate* crate) {
        if (crate->isShutdown || !crate->isActiveAndEnabled()) return;
        engine::Vector3 at = crate->transform()->position();
        // Measured in x and y only, and a crate at exactly kPushReach still moves. The search does
        // not stop at the first hit, so stacked or adjoining crates in reach shift together.
        if (engine::Vector2::Distance(engine::Vector2(at), engine::Vector2(point)) > kPushReach) return;
        // A body on the crate would fight a bare transform move; shift both together.
        if (auto* body = crate->GetComponent<engine::Rigidbody2D>())
            body->SetPosition(body->position() + force);
        else
            crate->transform()->SetPosition(at + engine::Vector3(force));
        crate->DustEffect(force.x < 0);
        pushed = true;
    });
    return pushed;
}

void WoodenCrate::DustEffect(bool isTurnedLeft) {
    // The delay runs down only in calls to this method, that is, while the crate is being pushed;
    // time at rest does not shorten it. It starts at 0, so the first push raises dust at once.
    dustDelay -= engine::Time::deltaTime;
    if (dustDelay > 0) return;
    dustDelay = 0.35f;
    if (dustEffect.empty()) return;
    if (engine::GameObject* dust = engine::Spawn(dustEffect, transform()->position() + engine::Vector3(0, -0.35f, 0), 0,
                                                 transform())) {
        engine::Vector3 s = dust->transform()->localScale();
        // Taking the absolute value first makes the direction alone decide the sign, whichever way
        // the template faces.
        dust->transform()->SetLocalScale({isTurnedLeft ? -std::abs(s.x) : std::abs(s.x), s.y, s.z});
    }
}

void WoodenCrate::DestroyCrate() {
    if (!canBeDestroyed || isShutdown) return;
    isShutdown = true;
    // Read before the crate is parked far below, so that sound, debris and contents appear where
    // it stood.
    engine::Vector3 at = transform()->position();
    SoundObject::SingletonPlay("Box", engine::Vector2(at));
    if (!debris.empty()) engine::Spawn(debris, at);
    if (!innerObject.empty()) engine::Spawn(innerObject, at);
    // Out of play at once, gone at the end of the frame.
    transform()->SetPosition({0, -999, 0});
    engine::Destroy(gameObject());
}

void CrateKiller::OnTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->gameObject()) return;
    // Looks for the crate on the collider's own object; anything else that enters is ignored, and
    // canBeDestroyed still applies.
    if (auto* crate = other->gameObject()->GetComponent<WoodenCrate>()) crate->DestroyCrate();
}

}  // namespace game
