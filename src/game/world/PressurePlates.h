// Plates: the one-shot plate the knight steps on, the plate held down by an object, and the charging plate.
#pragma once

#include "audio/SoundObject.h"
#include "engine/EventList.h"
#include "engine/Sprite.h"
#include "game/world/Usable.h"

namespace game {

// A plate keeps the look it shows in `shownSprite` and shows it on its sprite renderer.
class PressurePlate : public Interactable {
    BRAZIER_COMPONENT(PressurePlate)
public:
    engine::SpriteRef plateNormal, plateActive;
    engine::Ref<SoundObject> plateOnSound;
    engine::EventList plateEvent;
    engine::SpriteRef shownSprite;

    void Describe(engine::Describer& d) override;
    void OnCharacterTrigger() override;
    void OnToggle(bool toggle) override;
};

class CratePressurePlate : public Interactable {
    BRAZIER_COMPONENT(CratePressurePlate)
public:
    engine::SpriteRef plateActive, plateDisabled;
    engine::Ref<SoundObject> plateOnSound, plateOffSound;
    bool isEndless = true;
    engine::EventList onActivePlateEvent, onDisablePlateEvent;
    bool isStanded = false;
    engine::SpriteRef shownSprite;

    void Describe(engine::Describer& d) override;
    void OnObjectTrigger(engine::Collider2D* collider) override;
    void OnObjectExitTrigger(engine::Collider2D* collider) override;
    void Update() override;
    // The contact logic on the collider's node.
    void ObjectEnter(engine::GameObject* node, bool isGround);
    void ObjectExit(engine::GameObject* node, bool isGround);

private:
    void Release();
    engine::Ref<engine::GameObject> objectTrigger;
};

class GoldenPressurePlate : public Usable {
    BRAZIER_COMPONENT(GoldenPressurePlate)
public:
    engine::SpriteRef plateActive, plateDisabled;
    engine::Ref<SoundObject> plateOnSound, plateOffSound;
    float chargeSpeed = 0.1f;
    float charge = 0;
    engine::SpriteRef shownSprite;

    void Describe(engine::Describer& d) override;
    void OnObjectTrigger(engine::Collider2D* collider) override;
    void OnObjectExitTrigger(engine::Collider2D* collider) override;
    void Update() override;
    float GetProgress() override { return charge; }
    void ObjectEnter(engine::GameObject* node, bool isGround);
    void ObjectExit(engine::GameObject* node, bool isGround);

private:
    engine::Ref<engine::GameObject> objectTrigger;
};

}  // namespace game
