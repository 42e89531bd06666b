// Side doors that lead into nested locations placed below the level, and the way back.
#pragma once

#include <vector>

#include "core/Enums.h"
#include "fx/SmartAnimator.h"
#include "game/world/Usable.h"

namespace game {

// Describes both ends of a side passage and the ways to choose where it leads. DynamicDoor itself
// offers no location; NestedLocationDoor and BossRoomDoor override GetRandomLocation with their
// own lists, while the connecting and opening stay in the base class. Both ends need the same
// kUseTime of standing still.
class BackDoor;

class DynamicDoor : public Usable {
    BRAZIER_COMPONENT(DynamicDoor)
public:
    // A candidate location. Its chance is compared with a draw from 0 to 99, so 0 never passes and
    // 100 always does.
    struct NestedLocation {
        engine::TemplateRef nestedLocation;
        int animationID = 0;
        int chance = 50;
        void Describe(engine::Describer& d) {
            d.Field("nestedLocation", nestedLocation);
            d.Field("animationID", animationID);
            d.Field("chance", chance);
        }
    };
    // A candidate that takes part in the draw only when its difficulty equals the level's drawn
    // one.
    struct BossLocation : NestedLocation {
        GeneratorDifficulty generatorDifficulty = GeneratorDifficulty::Easy;
        void Describe(engine::Describer& d) {
            NestedLocation::Describe(d);
            d.Field("generatorDifficulty", generatorDifficulty);
        }
    };

    static constexpr int DOOR_ARRAY_SIZE = 15;
    static constexpr float kUseTime = 0.5f;  // seconds of standing still before a door opens
    // Filled by RegisterBases and walked by the level generator when it places nested locations.
    static inline engine::Registry<DynamicDoor, DOOR_ARRAY_SIZE> dynamicDoors;

    // FillData sets or clears both links together; the door does nothing on use while either is
    // unset.
    engine::Ref<LevelBox> connectedNestedLocation;
    engine::Ref<BackDoor> connectedNestedDoor;
    engine::Ref<SmartAnimator> doorAnimator;
    int animationID = 0;

    void Describe(engine::Describer& d) override;
    void OnAwake() override { Usable::OnAwake(); }
    void OnCharacterUse(float time) override;
    float UseProgress(float time) override { return StandShare(time, kUseTime); }

    // Connects the door to a placed location, or shuts it when there is none.
    virtual void FillData(LevelBox* locationBox, int animationID);
    // The location for this level, or none.
    virtual const NestedLocation* GetRandomLocation() { return nullptr; }

protected:
    void RegisterBases() override;
    // The look shown while the door opens.
    virtual int OpeningLook() const { return 2 * animationID + 2; }
    void ShowLook(int index);
};

class NestedLocationDoor : public DynamicDoor {
    BRAZIER_COMPONENT(NestedLocationDoor)
public:
    std::vector<NestedLocation> locations;
    void Describe(engine::Describer& d) override;
    const NestedLocation* GetRandomLocation() override;
};

class BossRoomDoor : public DynamicDoor {
    BRAZIER_COMPONENT(BossRoomDoor)
public:
    // Key of the character value that holds the level to keep away from.
    std::string bossTag = "CursedShell";
    int minLevel = 0;
    // Smallest distance, up or down, between the current level and the stored one at which a
    // location is offered.
    int distanceLevel = 4;
    std::vector<BossLocation> locations;
    void Describe(engine::Describer& d) override;
    const NestedLocation* GetRandomLocation() override;
    void FillData(LevelBox* locationBox, int animationID) override;

protected:
    int OpeningLook() const override { return 2; }
};

class BackDoor : public Usable {
    BRAZIER_COMPONENT(BackDoor)
public:
    engine::Ref<SmartAnimator> doorAnimator;
    // Both links are written by DynamicDoor::FillData and are not described fields, so until a
    // side door is connected the back door leads nowhere.
    engine::Ref<DynamicDoor> connectedDoorPlace;
    engine::Ref<LevelBox> connectedLevelBox;

    void Describe(engine::Describer& d) override;
    void OnCharacterUse(float time) override;
    float UseProgress(float time) override { return StandShare(time, DynamicDoor::kUseTime); }
};

}  // namespace game
