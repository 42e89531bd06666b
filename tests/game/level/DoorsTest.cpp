/*
 * Exercises the ways a knight moves between rooms and the things he meets there: side and boss
 * doors, passages, the exit door, braziers and hidden areas. The tests build small rooms by hand,
 * or let the generator place them, and call the use and enter handlers directly. FillData first
 * ties a door to the back door inside its target room; using either one then moves the knight and
 * changes the current room in GameRules. Results are read from static state such as the last
 * sound, the profile and the achievement counters, and frames are run where an effect is delayed.
 */
#include <vector>

#include "audio/SoundObject.h"
#include "game/flow/Profiler.h"
#include "game/level/BoxExit.h"
#include "game/level/DynamicDoor.h"
#include "game/level/ExitDoor.h"
#include "game/level/LevelBox.h"
#include "game/level/LevelFixture.h"
#include "game/progression/AchievementsFixture.h"
#include "game/progression/AchievementsManager.h"
#include "game/world/BrazierCheckpoint.h"
#include "ModalPanelsFixture.h"
#include "ui/UIModalPanelsManager.h"

using namespace game;
using engine::GameObject;
using engine::Vector3;

namespace {

class Doors : public testutil::LevelTest {
protected:
    // The knight is looked up last because MakeGame has to run before Character::active can be
    // read. The door tests count on him starting at the origin.
    void SetUp() override {
        LevelTest::SetUp();
        testutil::InstallAchievements();
        generator = MakeGame();
        knight = Character::active.get();
    }
    // The tests give side locations the id -1 and main rooms an id from 0 up. BoxExit depends on
    // the difference, as it refuses to lead out of a room that is not a main one.
    LevelBox* Room(const char* name, Vector3 at, int id) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<LevelBox>();
        box->levelBoxID = id;
        return box;
    }
    // The position is local to the room: {3, 0, 0} under a room at {0, -50, 0} puts the door at
    // {3, -50, 0} in the world.
    template <class T>
    T* Under(LevelBox* room, const char* name, Vector3 local = {}) {
        GameObject* go = GameObject::Create(name, room->transform());
        go->transform()->SetLocalPosition(local);
        go->AddComponent<SmartAnimator>();
        T* t = go->template AddComponent<T>();
        // The condition is settled at compile time, so types outside these two families, such as
        // BoxExit, need no doorAnimator member to be built with this helper.
        if constexpr (std::is_base_of_v<DynamicDoor, T> || std::is_same_v<T, BackDoor>)
            t->doorAnimator = go->template GetComponent<SmartAnimator>();
        return t;
    }
    LevelGenerator* generator = nullptr;
    Character* knight = nullptr;
};

TEST_F(Doors, FillingConnectsBothDoorsOrShutsTheSideDoor) {
    LevelBox* start = Room("Start", {0, -50, 0}, 0);
    auto* door = Under<NestedLocationDoor>(start, "Door", {3, 0, 0});
    LevelBox* cellar = Room("Cellar", {0, -150, 0}, -1);
    auto* back = Under<BackDoor>(cellar, "Back");

    // Filling finds the BackDoor under the cellar and links both ways, so the back door knows the
    // door and the room to return to. The closed animation numbers fit twice the look plus one:
    // look 2 gives 5 here, and look 0 gives 1 on the boss door further down.
    door->FillData(cellar, 2);
    EXPECT_FALSE(door->isShutdown);
    EXPECT_EQ(door->doorAnimator->ID, 5) << "closed look of look 2";
    EXPECT_EQ(door->connectedNestedDoor.get(), back);
    EXPECT_EQ(back->connectedDoorPlace.get(), door);
    EXPECT_EQ(back->connectedLevelBox.get(), start);

    // Without a location the look passed in is dropped: 3 goes in, and both the look and the
    // animation end at 0.
    door->FillData(nullptr, 3);
    EXPECT_TRUE(door->isShutdown);
    EXPECT_EQ(door->animationID, 0);
    EXPECT_EQ(door->doorAnimator->ID, 0);

    LevelBox* bare = Room("Bare", {120, -150, 0}, -1);
    testutil::LogCapture log;
    door->FillData(bare, 1);
    EXPECT_TRUE(door->isShutdown) << "a location without a way back is not offered";
    EXPECT_EQ(log.errors.size(), 1u);
    // Two seconds is well over the half second a working door needs, so the knight staying at the
    // origin shows that the shut door ignores him.
    door->OnCharacterUse(2);
    EXPECT_EQ(knight->transform()->position(), Vector3(0, 0, 0));
}

TEST_F(Doors, NestedDoorDrawsEachEntryInTurn) {
    LevelBox* start = Room("Start", {}, 0);
    auto* door = Under<NestedLocationDoor>(start, "Door");
    // Both entries keep their default chance, and the scripted draws sit on either side of it: 49
    // wins and 50 does not.
    door->locations.resize(2);
    door->locations[0].nestedLocation = "nested/Cellar";
    door->locations[1].nestedLocation = "nested/Other";
    std::vector<int> draws;
    std::size_t next = 0;
    // The lambda holds draws and next by reference, so each round can load a new script, but next
    // must go back to 0 each time.
    engine::Random::SetOverrides({[&](int, int) { return draws[next++]; }, nullptr});
    draws = {50, 99};
    next = 0;
    EXPECT_EQ(door->GetRandomLocation(), nullptr) << "r < chance, so 50 fails";
    draws = {50, 49};
    next = 0;
    EXPECT_EQ(door->GetRandomLocation(), &door->locations[1]);
    // One draw is scripted because the first entry wins at once. Drawing for the second entry as
    // well would read past the end of the script.
    draws = {0};
    next = 0;
    EXPECT_EQ(door->GetRandomLocation(), &door->locations[0]);
}

TEST_F(Doors, BossDoorKeepsItsDistanceAndDifficulty) {
    LevelBox* start = Room("Start", {}, 0);
    auto* door = Under<BossRoomDoor>(start, "BossDoor");
    DynamicDoor::BossLocation hard;
    hard.nestedLocation = "nested/Cellar";
    hard.generatorDifficulty = GeneratorDifficulty::Hard;
    // A chance of 100 is meant to win the draw, leaving the level and the difficulty to decide the
    // cases below.
    hard.chance = 100;
    door->locations.push_back(hard);
    door->minLevel = 5;
    Profiler::SetCharacterInt("CursedShell", 12);
    LevelGenerator::difficulty = GeneratorDifficulty::Hard;
    struct Case {
        int level;
        bool offered;
    };
    // Level 4 is under the minimum of 5. The others are measured from the 12 stored under
    // CursedShell: 9 and 15 are 3 levels away and refused, while 8 and 16 are 4 away and offered,
    // so the distance counts in both directions.
    for (Case c : {Case{4, false}, Case{8, true}, Case{9, false}, Case{12, false}, Case{15, false},
                   Case{16, true}}) {
        GameRules::SetCurrentLevelData(c.level);
        EXPECT_EQ(door->GetRandomLocation() != nullptr, c.offered) << "level " << c.level;
    }
    // Level 20 is above the minimum and 8 levels from 12, so the difficulty is the one thing left
    // to refuse the room.
    LevelGenerator::difficulty = GeneratorDifficulty::Easy;
    GameRules::SetCurrentLevelData(20);
    EXPECT_EQ(door->GetRandomLocation(), nullptr) << "no boss room for Easy";

    LevelBox* lair = Room("Lair", {0, -150, 0}, -1);
    Under<BackDoor>(lair, "Back");
    // The boss door has a single look: the 3 passed here is ignored, and the closed animation is
    // that of look 0.
    door->FillData(lair, 3);
    EXPECT_EQ(door->animationID, 0);
    EXPECT_EQ(door->doorAnimator->ID, 1);
}

TEST_F(Doors, SideDoorTakesTheKnightAfterHalfASecondAndClosesBehindHim) {
    LevelBox* start = Room("Start", {0, -50, 0}, 0);
    auto* door = Under<NestedLocationDoor>(start, "Door", {3, 0, 0});
    LevelBox* cellar = Room("Cellar", {0, -150, 0}, -1);
    auto* back = Under<BackDoor>(cellar, "Back", {-2, 1, 0});
    door->FillData(cellar, 0);
    door->OnCharacterUse(0.4f);
    EXPECT_EQ(knight->transform()->position(), Vector3(0, 0, 0));
    // The limit is inclusive, as exactly 0.5 is enough where 0.4 was not. The back door stands at
    // (0 - 2, -150 + 1), or (-2, -149), and the half unit along his facing brings the knight to x
    // = -1.5.
    door->OnCharacterUse(0.5f);
    // The knight lands half a unit beyond the arrival point, along his facing (right).
    EXPECT_EQ(knight->transform()->position(), Vector3(-1.5f, -149, 0));
    EXPECT_EQ(SoundObject::lastSingletonName, "DoorOpen");
    EXPECT_EQ(door->doorAnimator->ID, 2);
    EXPECT_EQ(GameRules::gameRules->currentLevelBox.get(), cellar);
    // The closing sound is bracketed, not timed exactly: it must come after frame 50 and no later
    // than frame 65. It plays at the back door, on the side where the knight now is.
    Frames(50);
    EXPECT_EQ(SoundObject::lastSingletonName, "DoorOpen");
    Frames(15);
    EXPECT_EQ(SoundObject::lastSingletonName, "DoorClose");
    EXPECT_EQ(SoundObject::lastSingletonPosition, back->transform()->position());

    // The way back uses the link made by FillData: the door is at x = 3, so the knight lands at
    // 3.5 and the first room is current again.
    back->OnCharacterUse(0.6f);
    EXPECT_EQ(knight->transform()->position(), Vector3(3.5f, -50, 0));
    EXPECT_EQ(back->doorAnimator->ID, 1);
    EXPECT_EQ(GameRules::gameRules->currentLevelBox.get(), start);
}

TEST_F(Doors, PassagesLeadToTheNeighbouringRoomsArrivalPoint) {
    ASSERT_TRUE(generator->SetUpAndPlaceRooms());
    LevelBox* start = generator->levelBoxes[0].get();
    LevelBox* middle = generator->levelBoxes[1].get();
    // A room's exit passage leads to the arrival point of the next room's enter passage, and that
    // enter passage leads back to the arrival point of the exit passage.
    start->exitShadow->CharacterEnter(knight->gameObject());
    const Vector3 facing(0.5f, 0, 0);  // half a unit beyond the arrival point, along the facing
    EXPECT_EQ(knight->transform()->position(), middle->enterShadow->exitPoint->position() + facing);
    EXPECT_EQ(GameRules::gameRules->currentLevelBox.get(), middle);
    middle->enterShadow->CharacterEnter(knight->gameObject());
    EXPECT_EQ(knight->transform()->position(), start->exitShadow->exitPoint->position() + facing) << "back way";

    GameObject* crate = GameObject::Create("Crate");
    Vector3 before = knight->transform()->position();
    start->exitShadow->CharacterEnter(crate);
    EXPECT_EQ(knight->transform()->position(), before) << "only the knight travels";
    testutil::LogCapture log;
    // With the neighbour's enter passage gone there is nowhere to arrive, so the knight stays
    // where he is and the reason is logged.
    middle->enterShadow.reset();
    start->exitShadow->CharacterEnter(knight->gameObject());
    EXPECT_EQ(knight->transform()->position(), before);
    EXPECT_TRUE(log.Contains("no arrival passage"));

    // A room with id -1 has no neighbours in the main row, so its passage must refuse too. Both
    // refusals are logged below error level, which the last check confirms.
    LevelBox* cellar = Room("Cellar", {0, -150, 0}, -1);
    auto* inner = Under<BoxExit>(cellar, "Passage");
    inner->levelBox = cellar;
    inner->CharacterEnter(knight->gameObject());
    EXPECT_EQ(knight->transform()->position(), before);
    EXPECT_TRUE(log.Contains("not in a main room"));
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(Doors, TheExitDoorWinsTheLevelOnce) {
    GameRules::SetCurrentLevelData(6);
    LevelBox* end = Room("End", {240, -50, 0}, 2);
    GameObject* go = GameObject::Create("Exit", end->transform());
    go->transform()->SetLocalPosition({15, -18, 0});
    auto* anim = go->AddComponent<SmartAnimator>();
    auto* exit = go->AddComponent<ExitDoor>();
    exit->smartAnimator = anim;
    // An object other than the knight must not use up the door, or he could no longer win through
    // it.
    exit->CharacterEnter(GameObject::Create("Crate"));
    EXPECT_FALSE(exit->used());
    // A knight who cannot take the victory (dead, or behind the game-over panel) leaves the door waiting.
    knight->isDead = true;
    exit->CharacterEnter(knight->gameObject());
    EXPECT_FALSE(exit->used());
    EXPECT_EQ(Profiler::GetCharacterInt("LevelID", 0), 0);
    knight->isDead = false;
    // Winning puts the knight on the door and stores the next level: the current level is 6, so
    // LevelID becomes 7.
    exit->CharacterEnter(knight->gameObject());
    EXPECT_EQ(knight->transform()->position(), go->transform()->position());
    EXPECT_EQ(anim->ID, 1);
    EXPECT_EQ(Profiler::GetCharacterInt("LevelID", 0), 7);
    // The 100 is a marker: a second win would overwrite it with a level number. Clearing the
    // victory flag leaves the door's own used state as the only thing that can stop that win.
    Profiler::SetCharacterInt("LevelID", 100);
    knight->isVictory = false;  // even a knight whose victory flag was cleared
    exit->CharacterEnter(knight->gameObject());
    exit->CharacterEnter(knight->gameObject());
    EXPECT_EQ(Profiler::GetCharacterInt("LevelID", 0), 100) << "the level is won once";
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::JourneyBeginning, 0), 1);
}

TEST_F(Doors, BraziersCommitAchievementsExceptTheFirstsSaved) {
    LevelBox* start = Room("Start", {0, -50, 0}, 0);
    auto* a = Under<BrazierCheckpoint>(start, "A", {-10, 0, 0});
    auto* b = Under<BrazierCheckpoint>(start, "B", {10, 0, 0});
    EXPECT_EQ(a->levelBoxID, 0);
    EXPECT_EQ(BrazierCheckpoint::GetFirstCheckpoint(), a);
    // Lighting the first checkpoint makes it the active one but leaves the Saved counter at 0.
    // Lighting the second raises it to 1.
    a->OnToggle(true);
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::Saved, 0), 0);
    EXPECT_EQ(BrazierCheckpoint::GetLastActiveCheckpoint(), a);
    // A recorded value is pending until a checkpoint commits it, so the recorded amount is back at
    // 0 once the second brazier burns.
    AchievementsManager::RecordCondition(AchievementID::Wealth1, 3);
    b->OnToggle(true);
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::Saved, 0), 1);
    EXPECT_EQ(AchievementsManager::GetRecordedValue(AchievementID::Wealth1, 0), 0) << "records are committed";
    EXPECT_EQ(BrazierCheckpoint::GetLastActiveCheckpoint(), b);
    b->OnToggle(false);
    EXPECT_EQ(BrazierCheckpoint::GetLastActiveCheckpoint(), b) << "putting out leaves the checkpoint";
}

TEST_F(Doors, UsingAnUnlitBrazierAsksOnceThenRestsForTwoAndAHalfSeconds) {
    LevelBox* start = Room("Start", {0, -50, 0}, 0);
    auto* b = Under<BrazierCheckpoint>(start, "B");
    UIModalPanelsManager* modal = testutil::MakeModalPanels();
    // A hold of 2.0 seconds is too short and 2.1 is enough. The handler is called directly, so the
    // knight's own usableTime is set by hand to show that the question clears it.
    b->OnCharacterUse(2.0f);
    EXPECT_FALSE(UIModalPanelsManager::isVisible());
    knight->usableTime = 2.1f;
    b->OnCharacterUse(2.1f);
    ASSERT_TRUE(UIModalPanelsManager::isVisible());
    EXPECT_EQ(testutil::ModalTitle(), "UI.Modal.BrazierLightTitle");
    EXPECT_EQ(knight->usableTime, 0);
    modal->OnAnswerModalDialog(false);
    EXPECT_FALSE(b->isShutdown) << "the answer does not light it";
    // The rest shows after one frame and is over 150 frames later, which is 2.5 seconds at 60
    // frames per second.
    Frames(1);
    EXPECT_TRUE(b->isForceIgnoredByCharacter);
    Frames(150);
    EXPECT_FALSE(b->isForceIgnoredByCharacter);
    // A new brazier replaces the first so that no rest or answer left from it affects the second
    // question.
    engine::Destroy(b->gameObject());
    Frames(1);
    b = Under<BrazierCheckpoint>(start, "C");
    b->OnCharacterUse(3);
    ASSERT_TRUE(UIModalPanelsManager::isVisible());
    engine::Destroy(b->gameObject());
    Frames(2);
    EXPECT_FALSE(UIModalPanelsManager::isVisible()) << "the brazier is gone: its question goes with it";
}

}  // namespace

#include "game/level/HiddenArea.h"
#include "game/character/Character.h"

namespace {

TEST_F(Doors, HiddenAreaFadesOnceSteppedOnAndIsGoneAfterFourSeconds) {
    GameObject* go = GameObject::Create("Secret");
    go->transform()->SetPosition({10, 0, 0});
    // The object is kept inactive until the map has its size and tile, so the area finds a
    // finished map when it is activated.
    go->SetActive(false);
    auto* map = go->AddComponent<engine::Tilemap>();
    map->Resize(2, 2);
    map->SetTile(1, 1, 3);
    auto* area = go->AddComponent<HiddenArea>();
    go->SetActive(true);
    engine::Ref<GameObject> ref(go);
    // The map starts at x = 10 and its one tile is in cell (1, 1). World x 11.5 is 1.5 from the
    // origin and falls in cell 1, while 10.5 falls in the empty cell 0.
    EXPECT_TRUE(HiddenArea::IsAreaHidden({11.5f, 1.5f, 0}));
    EXPECT_FALSE(HiddenArea::IsAreaHidden({10.5f, 0.5f, 0}));
    HiddenArea::RevealHiddenArea({10.5f, 0.5f, 0});
    EXPECT_FALSE(area->isReadyToDestroy) << "an empty cell reveals nothing";
    HiddenArea::RevealHiddenArea({11.2f, 1.9f, 0});
    EXPECT_TRUE(area->isReadyToDestroy);
    // Stepping on the same cell again while the area fades must not count twice, so the
    // achievement stays at 1.
    HiddenArea::RevealHiddenArea({11.2f, 1.9f, 0});
    EXPECT_EQ(AchievementsManager::GetConditionValue(AchievementID::MysteryHunter, 0), 1);
    EXPECT_EQ(SoundObject::lastSingletonName, "HiddenAreaReveal");
    // The area stops counting as hidden at the moment it is revealed, although its object still
    // exists and is fading.
    EXPECT_FALSE(HiddenArea::IsAreaHidden({11.5f, 1.5f, 0}));
    Frames(62);
    EXPECT_LE(area->alpha, 0);
    // Together with the 62 frames above this makes 242, just over four seconds at 60 frames per
    // second. The Ref then tests false because its object has been destroyed.
    Frames(180);
    EXPECT_FALSE(ref);

    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<HiddenArea>();
    engine::Ref<GameObject> bareRef(bare);
    // The reveal comes before any frame has run, so it has to cope with an area that has no map.
    HiddenArea::RevealHiddenArea({0, 0, 0});
    Frames(1);
    EXPECT_FALSE(bareRef) << "an area without a map removes itself";
}

TEST_F(Doors, HiddenAreaShimmersForTrueSightUntilRevealed) {
    GameObject* go = GameObject::Create("Secret");
    go->SetActive(false);
    go->AddComponent<engine::Tilemap>()->Resize(1, 1);
    auto* area = go->AddComponent<HiddenArea>();
    go->SetActive(true);
    Frames(30);
    EXPECT_FLOAT_EQ(area->alpha, 1) << "no knight with TrueSight, no shimmer";
    // This local knight hides the fixture's member of the same name; the effect goes to the new
    // character.
    auto* knight = GameObject::Create("Knight")->AddComponent<Character>();
    knight->AddStatusEffect(StatusEffect::TrueSight, false);
    // Both start outside the expected band, so the first sample replaces them.
    float lo = 2, hi = -1;
    for (int i = 0; i < 200; ++i) {
        Frames(1);
        lo = std::min(lo, area->alpha);
        hi = std::max(hi, area->alpha);
    }
    EXPECT_GE(lo, 0.9f);
    EXPECT_LE(hi, 1.05f + 1e-4f);
    // An alpha fixed at 1 would satisfy both limits above, so the spread has to be checked as
    // well.
    EXPECT_GT(hi - lo, 0.01f) << "it moves";
}

}  // namespace
