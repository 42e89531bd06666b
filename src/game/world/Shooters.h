// Traps that fire projectiles when signalled: the cannon that shoots sideways from its muzzle, and the wall
// shooter that fires a dart in one of four directions.
#pragma once

#include "audio/SoundObject.h"
#include "engine/Enum.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/Trap.h"

namespace game {

enum class OneDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

}  // namespace game

template <>
struct engine::EnumTraits<game::OneDirection> {
    using E = game::OneDirection;
    static constexpr EnumEntry<E> entries[] = {
        {E::Up, "Up"}, {E::Down, "Down"}, {E::Left, "Left"}, {E::Right, "Right"}};
};

namespace game {

// Faces left as drawn; a mirrored renderer faces right. Every signal fires one ball at 8 units a second.
class Cannon : public Trap {
    BRAZIER_COMPONENT(Cannon)
public:
    engine::TemplateRef bullet;
    engine::Ref<engine::SpriteRenderer> cannonRenderer;
    engine::TemplateRef shotingEffect;
    engine::Ref<SoundObject> cannonShotSound;

    void Describe(engine::Describer& d) override;
    // Fires, whatever the value, unless frozen.
    void OnToggle(bool toggle) override;
    // Turn to face right, left, or the other way, and fire.
    void RotateRight();
    void RotateLeft();
    void RotateSide();

    bool facingRight() const;

private:
    void Face(bool right);
};

// Fires on every signal, switched off or frozen alike.
class Shooter : public Trap {
    BRAZIER_COMPONENT(Shooter)
public:
    engine::TemplateRef bulletPreff;
    OneDirection bulletDirection = OneDirection::Right;
    float bulletSpeed = 5;
    engine::Ref<SoundObject> shotSound;

    void Describe(engine::Describer& d) override;
    void OnToggle(bool toggle) override;
};

}  // namespace game
