/*
 * Turns contacts into plate looks, sounds and event calls or a charge. For the crate and golden
 * plates, the trigger callbacks reduce a collider to its node and a ground flag, then ObjectEnter
 * and ObjectExit decide. Both remember a single node in objectTrigger, and the exit of another
 * node changes nothing. Their Update reads that Ref each frame: the crate plate to notice a
 * vanished object, the golden plate to move its charge. PressurePlate keeps no node and relies on
 * isShutdown.
 */
#include "game/world/PressurePlates.h"

#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/SpriteField.h"
#include "game/world/TriggerRelays.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(PressurePlate)
BRAZIER_REGISTER_COMPONENT(CratePressurePlate)
BRAZIER_REGISTER_COMPONENT(GoldenPressurePlate)

namespace {
void PlaySound(const engine::Ref<SoundObject>& s) {
    if (auto* p = s.get()) p->Play();
}

// Remembers the look and shows it on the plate's sprite renderer, when it has one.
void ShowLook(engine::Component* plate, engine::SpriteRef& shown, const engine::SpriteRef& look) {
    // Remembered even when nothing can be drawn; with an empty look the renderer keeps its earlier
    // sprite.
    shown = look;
    if (auto* r = plate->GetComponent<engine::SpriteRenderer>(); r && !look.empty()) r->SetSprite(look.name());
}
}  // namespace

// ---- PressurePlate

void PressurePlate::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    SpriteField(d, "plateNormal", plateNormal);
    SpriteField(d, "plateActive", plateActive);
    d.Field("plateOnSound", plateOnSound);
    d.Field("plateEvent", plateEvent);
}

void PressurePlate::OnCharacterTrigger() {
    if (isShutdown) return;
    // Set before the event list runs, so a chain that leads back here finds the plate already
    // pressed.
    isShutdown = true;
    PlaySound(plateOnSound);
    ShowLook(this, shownSprite, plateActive);
    plateEvent.Invoke();
}

// Has no isShutdown guard, unlike a step: switching to true fires the list even on a pressed
// plate. Switching to false fires nothing and arms the plate for the knight again.
void PressurePlate::OnToggle(bool toggle) {
    isShutdown = toggle;
    PlaySound(plateOnSound);
    if (!toggle) {
        ShowLook(this, shownSprite, plateNormal);
    } else {
        ShowLook(this, shownSprite, plateActive);
        plateEvent.Invoke();
    }
}

// ---- CratePressurePlate

void CratePressurePlate::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    SpriteField(d, "plateActive", plateActive);
    SpriteField(d, "plateDisabled", plateDisabled);
    d.Field("plateOnSound", plateOnSound);
    d.Field("plateOffSound", plateOffSound);
    d.Field("isEndless", isEndless);
    d.Field("onActivePlateEvent", onActivePlateEvent);
    d.Field("onDisablePlateEvent", onDisablePlateEvent);
}

void CratePressurePlate::OnObjectTrigger(engine::Collider2D* c) { ObjectEnter(ColliderNode(c), IsGroundCollider(c)); }
void CratePressurePlate::OnObjectExitTrigger(engine::Collider2D* c) {
    ObjectExit(ColliderNode(c), IsGroundCollider(c));
}

void CratePressurePlate::ObjectEnter(engine::GameObject* node, bool isGround) {
    // The first object to arrive holds the plate; later ones are ignored while it does, and the
    // knight never presses it.
    if (!node || isGround || IsCharacterNode(node) || objectTrigger) return;
    // The looks are named the other way round in the art: "disabled" is the pressed plate.
    ShowLook(this, shownSprite, plateDisabled);
    objectTrigger = node;
    PlaySound(plateOnSound);
    // The list runs before the two flags below change, so an entry that reads isShutdown here
    // still sees the old value.
    onActivePlateEvent.Invoke();
    isShutdown = true;
    isStanded = true;
}

void CratePressurePlate::ObjectExit(engine::GameObject* node, bool isGround) {
    // With isEndless false, neither the object's leaving nor its destruction releases the plate.
    if (!node || isGround || !isEndless || objectTrigger.get() != node) return;
    Release();
}

// Shared by ObjectExit and Update. Clearing objectTrigger and isStanded together keeps Update from
// releasing the same press twice.
void CratePressurePlate::Release() {
    ShowLook(this, shownSprite, plateActive);
    objectTrigger.reset();
    PlaySound(plateOffSound);
    onDisablePlateEvent.Invoke();
    isShutdown = false;
    isStanded = false;
}

void CratePressurePlate::Update() {
    // Catches an object destroyed while on the plate: its Ref reads empty though isStanded is
    // still true, so the release does not depend on an exit contact.
    if (isEndless && isStanded && !objectTrigger) Release();
}

// ---- GoldenPressurePlate

void GoldenPressurePlate::Describe(engine::Describer& d) {
    Usable::Describe(d);
    SpriteField(d, "plateActive", plateActive);
    SpriteField(d, "plateDisabled", plateDisabled);
    d.Field("plateOnSound", plateOnSound);
    d.Field("plateOffSound", plateOffSound);
    d.Field("chargeSpeed", chargeSpeed);
}

void GoldenPressurePlate::OnObjectTrigger(engine::Collider2D* c) {
    ObjectEnter(ColliderNode(c), IsGroundCollider(c));
}
void GoldenPressurePlate::OnObjectExitTrigger(engine::Collider2D* c) {
    ObjectExit(ColliderNode(c), IsGroundCollider(c));
}

void GoldenPressurePlate::ObjectEnter(engine::GameObject* node, bool isGround) {
    // There is no character test here, so the knight's own node can hold this plate too.
    if (!node || isGround || objectTrigger) return;
    objectTrigger = node;
    PlaySound(plateOnSound);
}

void GoldenPressurePlate::ObjectExit(engine::GameObject* node, bool isGround) {
    if (!node || isGround || objectTrigger.get() != node) return;
    objectTrigger.reset();
    PlaySound(plateOffSound);
}

void GoldenPressurePlate::Update() {
    // Read from the Ref each frame, so the charge also starts to fall when the object is destroyed
    // without an exit contact.
    bool held = static_cast<bool>(objectTrigger);
    // Here plateActive is the held look, the reverse of the crate plate.
    ShowLook(this, shownSprite, held ? plateActive : plateDisabled);
    float step = chargeSpeed * engine::Time::deltaTime;
    // Charge rises and falls at the same rate within 0 to 1, and GetProgress reports it. At the
    // default speed of 0.1, three seconds of holding give 0.3, a full charge takes ten, and
    // letting go drains it just as slowly.
    charge = engine::Mathf::Clamp(charge + (held ? step : -step), 0.0f, 1.0f);
}

}  // namespace game
