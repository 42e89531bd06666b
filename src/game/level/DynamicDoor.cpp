/*
 * Links side doors with nested locations and takes the knight through them both ways. The level
 * generator asks a door for a location, places it and passes the result to FillData, which makes
 * the door and the location's BackDoor point at each other. From then on, standing long enough at
 * either end runs its OnCharacterUse and sends the knight to the other end.
 */
#include "game/level/DynamicDoor.h"

#include <cstdlib>

#include "audio/SoundObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "game/character/Character.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelBox.h"
#include "game/level/LevelGenerator.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(DynamicDoor)
BRAZIER_REGISTER_COMPONENT(NestedLocationDoor)
BRAZIER_REGISTER_COMPONENT(BossRoomDoor)
BRAZIER_REGISTER_COMPONENT(BackDoor)

void DynamicDoor::Describe(engine::Describer& d) {
    Usable::Describe(d);
    d.Field("doorAnimator", doorAnimator);
}

void DynamicDoor::RegisterBases() {
    dynamicDoors.Register(this);
    Usable::RegisterBases();
}

void DynamicDoor::ShowLook(int index) {
    if (auto* a = doorAnimator.get()) a->SetAnimation(index);
}

// A missing box and a box without a BackDoor end alike: links cleared, look 0, door shut. A
// location without a way back is thus not connected, as the knight could not return from it.
void DynamicDoor::FillData(LevelBox* locationBox, int id) {
    BackDoor* back = locationBox ? locationBox->GetComponentInChildren<BackDoor>(true) : nullptr;
    if (locationBox && !back)
        engine::Log::Error("[Generator] Nested location " + locationBox->gameObject()->name +
                           " has no BackDoor; the door stays shut");
    if (!back) {
        animationID = 0;
        connectedNestedLocation.reset();
        connectedNestedDoor.reset();
        ShowLook(0);
        isShutdown = true;
        return;
    }
    animationID = id;
    connectedNestedLocation = locationBox;
    connectedNestedDoor = back;
    // Look 0 is the shut door; after it come two looks per animationID, closed and opening. Id 1
    // uses 3 and 4.
    ShowLook(2 * animationID + 1);
    back->connectedDoorPlace = this;
    back->connectedLevelBox = GetRootLevelBox(transform()->parent());
    isShutdown = false;
}

void DynamicDoor::OnCharacterUse(float time) {
    if (time < kUseTime || isShutdown) return;
    LevelBox* location = connectedNestedLocation.get();
    BackDoor* back = connectedNestedDoor.get();
    Character* knight = Character::active.get();
    // A door that was never connected leads nowhere.
    if (!location || !back || !knight) return;
    SoundObject::SingletonPlay("DoorOpen", transform()->position());
    ShowLook(OpeningLook());
    knight->TransitionToLevelLocation(location, back->transform(), false);
    // The far door may be gone when the delayed call runs, so the call holds a Ref and checks it.
    engine::Ref<BackDoor> far(back);
    Invoke([far] {
        if (BackDoor* b = far.get()) SoundObject::SingletonPlay("DoorClose", b->transform()->position());
    }, 1.0f);
}

void NestedLocationDoor::Describe(engine::Describer& d) {
    DynamicDoor::Describe(d);
    d.Field("locations", locations);
}

// Entries are tried in order and the first that passes wins. Two entries of chance 50 are taken in
// 50% and 25% of the cases, and the remaining 25% give no location.
const DynamicDoor::NestedLocation* NestedLocationDoor::GetRandomLocation() {
    for (auto& l : locations)
        if (engine::Random::Range(0, 100) < l.chance) return &l;
    return nullptr;
}

void BossRoomDoor::Describe(engine::Describer& d) {
    DynamicDoor::Describe(d);
    d.Field("bossTag", bossTag);
    d.Field("minLevel", minLevel);
    d.Field("distanceLevel", distanceLevel);
    d.Field("locations", locations);
}

const DynamicDoor::NestedLocation* BossRoomDoor::GetRandomLocation() {
    int level = GameRules::currentLevelID();
    if (level < minLevel) return nullptr;
    int defeatedAt = Profiler::GetCharacterInt(bossTag, 0);
    // With distanceLevel 4 and a stored level of 10, levels 7 to 13 get no location. Without a
    // stored level the 0 counts, so levels 0 to 3 get none either.
    if (std::abs(defeatedAt - level) < distanceLevel) return nullptr;
    for (auto& l : locations) {
        if (l.generatorDifficulty != LevelGenerator::difficulty) continue;
        if (engine::Random::Range(0, 100) < l.chance) return &l;
    }
    return nullptr;
}

// The given id is replaced by 0, which leaves look 1 for closed and 2 for opening, matching
// OpeningLook.
void BossRoomDoor::FillData(LevelBox* locationBox, int) {
    DynamicDoor::FillData(locationBox, 0);
    if (connectedNestedLocation) ShowLook(1);
}

void BackDoor::Describe(engine::Describer& d) {
    Usable::Describe(d);
    d.Field("doorAnimator", doorAnimator);
}

void BackDoor::OnCharacterUse(float time) {
    if (time < DynamicDoor::kUseTime || isShutdown) return;
    DynamicDoor* side = connectedDoorPlace.get();
    LevelBox* room = connectedLevelBox.get();
    Character* knight = Character::active.get();
    if (!side || !room || !knight) return;
    SoundObject::SingletonPlay("DoorOpen", transform()->position());
    if (auto* a = doorAnimator.get()) a->SetAnimation(1);
    knight->TransitionToLevelLocation(room, side->transform(), false);
    engine::Ref<DynamicDoor> far(side);
    Invoke([far] {
        if (DynamicDoor* s = far.get()) SoundObject::SingletonPlay("DoorClose", s->transform()->position());
    }, 1.0f);
}

}  // namespace game
