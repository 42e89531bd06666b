// One room of a level: a square area with its solid tiles, optional entrance and exit passages, and a
// background map that tells where game logic may drop things.
#pragma once

#include "core/Enums.h"
#include "engine/Describe.h"
#include "engine/Routine.h"
#include "engine/Tilemap.h"

namespace game {

class BoxExit;

class LevelBox : public engine::Component {
    BRAZIER_COMPONENT(LevelBox)
public:
    EndlessWorld endlessWorld = EndlessWorld::DungeonWorld;
    bool isCampaignLevel = false;
    bool isNestedLevel = false;
    // 0 start, 1 middle, 2 end; nested locations get -1 when placed.
    int levelBoxID = 0;
    engine::Ref<BoxExit> enterShadow, exitShadow;
    int boxSize = 20;
    // The solid tiles' collider; reactivating its object rebuilds it.
    engine::Ref<engine::GameObject> tileMapCollider;
    engine::Ref<engine::Tilemap> logicFields;

    void Awake() override;
    void Describe(engine::Describer& d) override;

    // Rebuilds the room's tile collider after the generator has added objects. The difficulty is not used.
    engine::Routine Generate(GeneratorDifficulty difficulty);
    // Whether the background map has a tile at the integer cell of a world point.
    bool IsLogicEnabled(engine::Vector3 point) const;

    TransitionType enterTransition() const;
    TransitionType exitTransition() const;
    engine::Vector3 leftDown() const;
    engine::Vector3 rightTop() const;
};

}  // namespace game
