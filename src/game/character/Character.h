// The knight, as far as the level and the rules need it: the run state and its save, the use state the world
// objects reset, the respawn, the room move and the victory. Movement, damage and the rest build on this.
#pragma once

#include <string>

#include "engine/Describe.h"

namespace game {

class LevelBox;
class Usable;

class Character : public engine::Component {
    BRAZIER_COMPONENT(Character)
public:
    static inline engine::Ref<Character> active;

    int hearts = 3;
    int gold = 0;
    int knivesLevel = 0;
    int immortalsLevel = 0;
    int jumpsLevel = 0;
    std::string orbs, statusEffects, inventory;
    bool isDead = false;
    bool isVictory = false;
    engine::Ref<Usable> lastUsable;
    float usableTime = 0;

    void Awake() override { active = this; }
    void Describe(engine::Describer& d) override;
    // Writes hearts, gold, the three spell levels, orbs, status effects and inventory to the profile.
    void SaveCharacter();

    // Level start: place the knight with the stored run values. Nothing without a knight.
    static void RespawnCharacter(engine::Vector3 position, int hearts, int gold, int knivesLevel,
                                 int immortalsLevel, int jumpsLevel, const std::string& orbsSaveString,
                                 const std::string& statusEffectsSaveString);
    // Level exit: once per level, and never for a dead knight.
    static void PlayVictory();
    // Moves the knight to a point of another room and makes that room current.
    void TransitionToLevelLocation(LevelBox* levelBox, engine::Transform* exitPoint, bool isBackWay);
};

}  // namespace game
