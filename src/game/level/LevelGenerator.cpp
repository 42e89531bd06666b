/*
 * Builds a level out of room templates and puts the knight into it. Generate runs the stages in a
 * fixed order with frame ends between them: three main rooms, nested locations behind the side
 * doors, objects at the generator points, tile colliders, notifications, and the knight's start.
 * The stages share the placed rooms, the difficulties and the knight's saved values, which are
 * read in the first stage and used in the last. If no fitting room is found, the run ends in the
 * first stage. Picked rooms are remembered in the profile so that they do not soon come back.
 */
#include "game/level/LevelGenerator.h"

#include <charconv>
#include <cmath>
#include <map>

#include "audio/MusicManager.h"
#include "data/Lexicon.h"
#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "fx/CameraManager.h"
#include "game/character/Character.h"
#include "game/character/InventoryManager.h"
#include "game/enemies/Unit.h"
#include "game/flow/GameMetrics.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "game/level/BoxExit.h"
#include "game/level/CampaignLevelsManager.h"
#include "game/level/DynamicDoor.h"
#include "game/level/GeneratorPoint.h"
#include "game/level/LevelBox.h"
#include "game/progression/TemporaryBuffUI.h"
#include "game/world/BrazierCheckpoint.h"
#include "game/world/Interactable.h"
#include "ui/UIAmbientColor.h"
#include "ui/UIBlackmask.h"
#include "ui/UISplashTitle.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(LevelGenerator)

using engine::Log::Info;

void LevelGenerator::Describe(engine::Describer& d) {
    d.Field("ambientColor", ambientColor);
    d.Field("merchantPreff", merchantPreff);
    d.Field("heartWellPreff", heartWellPreff);
    d.Field("spellStatuePreff", spellStatuePreff);
    d.Field("stoneOfLifePreff", stoneOfLifePreff);
    d.Field("containers", containers);
    d.Field("urns", urns);
    d.Field("groundEnemies", groundEnemies);
    d.Field("flyingEnemies", flyingEnemies);
    d.Field("groundTraps", groundTraps);
    d.Field("topTraps", topTraps);
    d.Field("startBoxiesBase", startBoxiesBase);
    d.Field("middleBoxiesBase", middleBoxiesBase);
    d.Field("endBoxiesBase", endBoxiesBase);
}

// Time counts from the end of the generation and stands still once the knight is dead or
// victorious. It continues from the saved "GameTime" set in SetUpAndPlaceRooms.
void LevelGenerator::Update() {
    Character* knight = Character::active.get();
    if (isGenerated && knight && !knight->isDead && !knight->isVictory) levelTime += engine::Time::deltaTime;
}

// Returns before the level is ready, because the routine waits for frame ends; isGenerated tells
// when it is done.
void LevelGenerator::GenerateLevel() {
    if (LevelGenerator* g = currentLevel.get()) g->StartRoutine(g->Generate());
}

void LevelGenerator::SetCurrentBox(LevelBox* levelBox) {
    if (!currentLevel) return;
    if (GameRules* rules = GameRules::gameRules.get()) rules->currentLevelBox = levelBox;
}

// Numbers outside the main rooms are clamped, so -1 gives the start room and 3 the end room. The
// result is null for a room that was not placed.
LevelBox* LevelGenerator::GetLevelBox(int levelBoxID) {
    LevelGenerator* g = currentLevel.get();
    if (!g) return nullptr;
    return g->levelBoxes[engine::Mathf::Clamp(levelBoxID, 0, 2)].get();
}

// The result points into the current generator's list, so it must not outlive that generator.
const LevelGenerator::ClayUrnVariant* LevelGenerator::GetRandomUrn() {
    LevelGenerator* g = currentLevel.get();
    if (!g || g->urns.empty()) return nullptr;
    return &g->urns[engine::Random::Range(0, static_cast<int>(g->urns.size()))];
}

// The base grows by one every five levels and the random spread grows with it. Level 23 has base 3
// and spread 0.75, so 2.25 to 3.75 rounds to 2, 3 or 4. Levels below 10 give 0, and from level 30
// on the result is 4.
GeneratorDifficulty LevelGenerator::DrawDifficulty(int levelID) {
    int base = std::max(levelID / 5 - 1, 0);
    float spread = 0.25f * static_cast<float>(base);
    float r = engine::Random::Range(-spread, spread);
    int d = engine::Mathf::Clamp(engine::Mathf::RoundToInt(static_cast<float>(base) + r), 0, 4);
    return static_cast<GeneratorDifficulty>(d);
}

// Cuts the folders off, so "Traps/Saw" becomes "Saw". This is the name that GeneratorPoint looks
// for in its ignoredTags.
std::string LevelGenerator::TemplateTag(const engine::TemplateRef& t) {
    auto slash = t.name.find_last_of('/');
    return slash == std::string::npos ? t.name : t.name.substr(slash + 1);
}

// ---- room templates

namespace {
// A std::map keeps its elements in place when others are added. GetRoomInfo hands out references
// into it, and the setup still holds the start room's while it looks up further rooms, so another
// container could break them. ClearRoomInfoCache ends all such references.
std::map<std::string, LevelGenerator::RoomInfo>& RoomCache() {
    static std::map<std::string, LevelGenerator::RoomInfo> cache;
    return cache;
}
}  // namespace

void LevelGenerator::ClearRoomInfoCache() { RoomCache().clear(); }

const LevelGenerator::RoomInfo& LevelGenerator::GetRoomInfo(const engine::TemplateRef& room) {
    // The asset root is part of the key, so a room of the same name under another root gets its
    // own entry.
    std::string key = engine::Assets::Root() + "|" + room.name;
    auto& cache = RoomCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    RoomInfo info;
    if (!room.empty()) {
        // A copy under an inactive holder never wakes: its points and doors do not register. Only the room's
        // outline is read: rooms that are never chosen are never parsed whole.
        engine::GameObject* holder = engine::GameObject::Create("RoomProbe");
        holder->SetActive(false);
        if (engine::GameObject* copy = engine::Templates::SpawnOutline(room, holder->transform())) {
            if (LevelBox* box = copy->GetComponent<LevelBox>()) {
                info.valid = true;
                info.isCampaignLevel = box->isCampaignLevel;
                info.endlessWorld = box->endlessWorld;
                info.enterTransition = box->enterTransition();
                info.exitTransition = box->exitTransition();
            } else {
                engine::Log::Error("[LevelGenerator] Room " + room.name + " has no LevelBox");
            }
        }
        // Removed at once rather than left for later, so that no probe copy remains in the world
        // while the level is built.
        engine::World::Get().DestroyNow(holder);
    }
    // Failures are stored as well: a room without a LevelBox stays invalid and is not parsed again
    // until the cache is cleared.
    return cache.emplace(key, info).first->second;
}

// ---- level paths

namespace {
// Splits at the bars: "3|7" gives "3" and "7". An empty text gives one empty piece, which counts
// towards the path's length.
std::vector<std::string> ReadPath(const std::string& stored) {
    std::vector<std::string> list;
    std::size_t start = 0;
    while (true) {
        std::size_t bar = stored.find('|', start);
        list.push_back(stored.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // A damaged path (anything but decimal indices) is read as a fresh one.
    for (auto& piece : list) {
        int v = 0;
        // An empty piece is valid, since a fresh path starts with one.
        if (piece.empty()) continue;
        auto [p, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), v);
        if (ec != std::errc() || p != piece.data() + piece.size() || v < 0) {
            engine::Log::Warning("[LevelGenerator] Level path is damaged, starting it afresh: " + stored);
            return {std::string()};
        }
    }
    return list;
}

// The reverse of ReadPath, empty pieces included: an empty piece and "4" become "|4", which reads
// back as the same two.
std::string JoinPath(const std::vector<std::string>& list) {
    std::string s;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) s += '|';
        s += list[i];
    }
    return s;
}
}  // namespace

engine::TemplateRef LevelGenerator::GetLevelBoxIDByWorld(const std::vector<engine::TemplateRef>& set,
                                                         LevelBoxType type, EndlessWorld world) {
    return ChooseRoom(set, type, world, nullptr);
}

engine::TemplateRef LevelGenerator::GetLevelBoxIDByTransition(const std::vector<engine::TemplateRef>& set,
                                                              LevelBoxType type, EndlessWorld world,
                                                              TransitionType transition) {
    return ChooseRoom(set, type, world, &transition);
}

// Filters the set by world and, if given, by entrance transition, sets aside the rooms on the
// type's remembered path, and draws evenly among the rest. The pick is then added to the path. The
// path holds positions in the set, not names, so reordering a set changes which rooms a saved path
// blocks. An empty reference is returned, and the path left as it was, when nothing fits.
engine::TemplateRef LevelGenerator::ChooseRoom(const std::vector<engine::TemplateRef>& set, LevelBoxType type,
                                               EndlessWorld world, const TransitionType* transition) {
    const std::string typeName = engine::EnumName(type);
    const std::string key = "LevelPath_" + std::to_string(static_cast<int>(type));
    std::string stored = Profiler::GetCharacterString(key, "");
    std::vector<std::string> path = ReadPath(stored);
    Info("[LevelGenerator] Current level path for " + typeName + ": " + stored);

    std::vector<int> candidates, blocked;
    for (std::size_t i = 0; i < set.size(); ++i) {
        const RoomInfo& info = GetRoomInfo(set[i]);
        if (!info.valid || info.isCampaignLevel || info.endlessWorld != world) continue;
        if (transition && info.enterTransition != *transition) continue;
        std::string text = std::to_string(i);
        if (std::find(path.begin(), path.end(), text) != path.end()) {
            Info("[LevelGenerator] Block is blocked by level path: " + text + " Type: " + typeName);
            blocked.push_back(static_cast<int>(i));
        } else {
            candidates.push_back(static_cast<int>(i));
        }
    }
    if (candidates.empty() && !blocked.empty()) {
        // Too few rooms for the path memory: this pick ignores the path.
        Info("[LevelGenerator] Every room is blocked by level path, ignoring it. Type: " + typeName);
        candidates = blocked;
    }
    if (candidates.empty()) {
        engine::Log::Error("[LevelGenerator] No room for Type: " + typeName + " World: " + engine::EnumName(world) +
                           (transition ? " Transition: " + engine::EnumName(*transition) : std::string()));
        return {};
    }
    int picked = candidates[engine::Random::Range(0, static_cast<int>(candidates.size()))];
    std::string text = std::to_string(picked);
    // The order decides how much is remembered. Adding before trimming keeps LENGTH_OF_LEVEL_PATH
    // entries for picks without a transition; trimming before adding lets the path of the other
    // picks grow to one more than that.
    if (!transition) {
        path.push_back(text);
        if (static_cast<int>(path.size()) > LENGTH_OF_LEVEL_PATH) path.erase(path.begin());
    } else {
        if (static_cast<int>(path.size()) > LENGTH_OF_LEVEL_PATH) path.erase(path.begin());
        path.push_back(text);
    }
    std::string joined = JoinPath(path);
    Info("[LevelGenerator] New level path for " + typeName + ": " + joined);
    // Stored in the character group, but CleanCharacter leaves the paths alone, so a new run goes
    // on avoiding recent rooms.
    Profiler::SetCharacterString(key, joined);
    return set[picked];
}

// ---- the generation

void LevelGenerator::StopGeneration(const std::string& why) {
    generationFailed = true;
    engine::Log::Error("[LevelGenerator] Generation stopped: " + why);
    // Never leave the player in front of a black screen.
    UIBlackmask::HideBlackMask(2);
}

// Reads the saved run, chooses the three rooms and spawns them. All choices are made before the
// first spawn, so a false result means that no room was placed. The difficulty has to be drawn
// before the spawning, since generator points compare with it when they wake.
bool LevelGenerator::SetUpAndPlaceRooms() {
    generationFailed = false;
    isADSkipLocked = false;
    UIBlackmask::SetVisible();
    // Must come before the saved inventory is added below, or the items would come on top of those
    // still held.
    InventoryManager::DestroyAllItems();
    UIAmbientColor::SetColor(ambientColor);

    int levelID = Profiler::GetCharacterInt("LevelID", 0);
    if (levelID < 0 || levelID > GameRules::kMaxLevelID) {
        const int kept = engine::Mathf::Clamp(levelID, 0, GameRules::kMaxLevelID);
        engine::Log::Warning("[Generator] the saved level " + std::to_string(levelID) + " is out of range; level " +
                             std::to_string(kept) + " is played");
        levelID = kept;
        // Written back so that later readers of the key see the level that is really played.
        Profiler::SetCharacterInt("LevelID", levelID);
    }
    GameRules::SetCurrentLevelData(levelID);
    difficulty = DrawDifficulty(levelID);
    Info("[Generator] Difficulty: " + engine::EnumName(difficulty));
    // Two difficulties are kept. A campaign entry may replace this one, which governs the filling
    // of points, while the drawn one still decides which points wake, which boss locations fit,
    // what OnGenerate receives and what the title shows.
    fillDifficulty = difficulty;

    hearts_ = Profiler::GetCharacterInt("Hearts", 3);
    // A run saved with no hearts left would start without any, so it gets 3, and the change is
    // flushed at once.
    if (hearts_ == 0) {
        hearts_ = 3;
        Profiler::SetCharacterInt("Hearts", 3);
        Profiler::Save();
    }
    Profiler::SetCharacterInt("IsPlaying", 1);
    // These values wait in members until FinishLevel, because the knight can be placed only when
    // the rooms and their first brazier exist.
    gold_ = Profiler::GetCharacterInt("Gold", 0);
    knivesLevel_ = Profiler::GetCharacterInt("KnivesLevel", 0);
    immortalsLevel_ = Profiler::GetCharacterInt("ImmortalsLevel", 0);
    jumpsLevel_ = Profiler::GetCharacterInt("JumpsLevel", 0);
    orbs_ = Profiler::GetCharacterString("Orbs", "");
    statusEffects_ = Profiler::GetCharacterString("StatusEffects", "");
    InventoryManager::AddItemsBySaveString(Profiler::GetCharacterString("Inventory", ""));

    GameMetrics::AwakeMetrics();
    // The counters go on from the saved run instead of starting at zero with each level.
    GameMetrics::SetValue("Kills", Profiler::GetCharacterInt("GameKills", 0));
    GameMetrics::SetValue("Gold", Profiler::GetCharacterInt("GameGold", 0));
    GameMetrics::SetValue("Items", Profiler::GetCharacterInt("GameItems", 0));
    levelTime = static_cast<float>(Profiler::GetCharacterInt("GameTime", 0));

    const CampaignLevelsManager::CampaignLevel* campaign = CampaignLevelsManager::GetCampaignLevel(levelID);
    // The markers are set below when the fixed room is taken, so levels 0 and 1 use it once. Since
    // markers survive CleanCharacter, later runs draw a random start room there. Campaign entries
    // for other levels are not limited this way.
    if (levelID == 0 && Profiler::GetSpecialMarker("TutorialEnds0")) campaign = nullptr;
    if (levelID == 1 && Profiler::GetSpecialMarker("TutorialEnds1")) campaign = nullptr;

    EndlessWorld world;
    engine::TemplateRef start;
    if (!campaign) {
        int worldID = Profiler::GetCharacterInt("WorldID", 0);
        if (!engine::EnumDefinedInt<EndlessWorld>(worldID)) {
            engine::Log::Warning("[Generator] the saved world " + std::to_string(worldID) + " does not exist; " +
                                 engine::EnumName(EndlessWorld::DungeonWorld) + " is played");
            worldID = engine::ToInt(EndlessWorld::DungeonWorld);
            Profiler::SetCharacterInt("WorldID", worldID);
        }
        world = static_cast<EndlessWorld>(worldID);
        start = GetLevelBoxIDByWorld(startBoxiesBase, LevelBoxType::Start, world);
    } else {
        // A campaign entry fixes the start room and the world; the middle and end rooms are still
        // drawn from the common sets.
        world = campaign->endlessWorld;
        fillDifficulty = campaign->generatorDifficulty;
        start = campaign->levelBox;
        isADSkipLocked = campaign->skipLocked;
        if (levelID == 0) Profiler::SetSpecialMarker("TutorialEnds0", true);
        if (levelID == 1) Profiler::SetSpecialMarker("TutorialEnds1", true);
    }
    const RoomInfo& startInfo = GetRoomInfo(start);
    if (!startInfo.valid) {
        StopGeneration("no start room");
        return false;
    }
    // The rooms form a chain: the middle room's entrance must match the start room's exit, and the
    // end room's entrance the middle room's exit.
    engine::TemplateRef middle =
        GetLevelBoxIDByTransition(middleBoxiesBase, LevelBoxType::Middle, world, startInfo.exitTransition);
    if (middle.empty()) {
        StopGeneration("no middle room");
        return false;
    }
    engine::TemplateRef end =
        GetLevelBoxIDByTransition(endBoxiesBase, LevelBoxType::End, world, GetRoomInfo(middle).exitTransition);
    if (end.empty()) {
        StopGeneration("no end room");
        return false;
    }

    GeneratorDifficulty shown = difficulty;
    if (!campaign || campaign->LXStoryTitle.empty()) {
        // The callback can run after this method has returned, so it captures copies. The two
        // title numbers are drawn when it runs, not here.
        TemporaryBuffUI::IsClosed = [world, shown] {
            int a = engine::Random::Range(0, 100);
            int b = engine::Random::Range(0, 100);
            UISplashTitle::Show(a, b, world, shown);
        };
    } else {
        std::string title = Lexicon::GetDef(campaign->LXStoryTitle);
        TemporaryBuffUI::IsClosed = [title, shown] { UISplashTitle::Show(title, shown); };
    }

    const engine::TemplateRef rooms[3] = {start, middle, end};
    for (int i = 0; i < 3; ++i) {
        // The rooms stand in a row at x 0, 120 and 240. With the default boxSize of 20 a room is
        // 40 wide, so they stay well apart; a much larger room would need a wider step.
        engine::GameObject* copy = engine::Spawn(rooms[i], engine::Vector3(120.0f * i, -50, 0));
        levelBoxes[i] = copy ? copy->GetComponent<LevelBox>() : nullptr;
    }
    return true;
}

// Asks the registered doors for a location, spawns it and connects the two. It needs the main
// rooms' doors to be registered already.
void LevelGenerator::PlaceNestedLocations() {
    // Snapshot first: doors inside the locations placed here are not asked in this walk.
    std::vector<engine::Ref<DynamicDoor>> doors;
    DynamicDoor::dynamicDoors.ForEach([&](DynamicDoor* d) { doors.emplace_back(d); });
    for (auto& ref : doors) {
        DynamicDoor* door = ref.get();
        if (!door) continue;
        const DynamicDoor::NestedLocation* location = door->GetRandomLocation();
        LevelBox* placed = nullptr;
        if (location) {
            // Counts the locations placed so far: the first goes to x 0, the second to x 120, in a
            // row below the main rooms. A failed placement does not use up a spot.
            float k = static_cast<float>(nestedLocations.size() + 1);
            engine::Vector3 at(120.0f * k - 120.0f, -150, 0);
            if (engine::GameObject* copy = engine::Spawn(location->nestedLocation, at)) {
                placed = copy->GetComponent<LevelBox>();
                if (placed) {
                    // With -1, passages inside the location are ignored by BoxExit, so the way out
                    // is the BackDoor.
                    placed->levelBoxID = -1;
                    nestedLocations.emplace_back(placed);
                } else {
                    engine::Log::Error("[Generator] Nested location " + location->nestedLocation.name +
                                       " has no LevelBox");
                    engine::Destroy(copy);
                }
            }
        }
        // Doors without a location are passed on too, because FillData is what shuts them.
        door->FillData(placed, placed ? location->animationID : 0);
    }
}

// Fills the points type by type and then removes them all. A higher difficulty d, from 0 to 4,
// lowers the odds of chests and services and raises those of traps and enemies. Points are
// searched in slot order and locked when used, so a point takes one template at most.
void LevelGenerator::FillGeneratorPoints(GeneratorDifficulty dd) {
    const int d = static_cast<int>(dd);
    auto randomOf = [](const std::vector<engine::TemplateRef>& set) -> const engine::TemplateRef& {
        return set[engine::Random::Range(0, static_cast<int>(set.size()))];
    };
    // Passes when the chance is at least the draw from 0 to 99: 25 passes 26 of 100 draws, and 99
    // or more passes all of them.
    auto accept = [](float chance) { return chance >= static_cast<float>(engine::Random::Range(0, 100)); };
    auto place = [](GeneratorPoint* p, const engine::TemplateRef& t, engine::Vector3 offset) {
        p->isLocked = true;
        p->ApplyObjectGenerator(t, offset);
    };
    auto single = [&](const engine::TemplateRef& t, GeneratorPointType type, int limit, const char* what) {
        if (t.empty()) {
            Info(std::string("[Generator] No ") + what + " template; skipped");
            return;
        }
        if (GeneratorPoint* p = GeneratorPoint::GetPointByType(type, limit, TemplateTag(t))) place(p, t, {});
    };
    const engine::Vector3 up(0, 1, 0);

    if (!containers.empty()) {
        // The upper bound is excluded: 1 to 5 attempts at d 0, exactly 1 at d 4. An attempt may
        // still place nothing, as the point's own draw has to pass.
        int n = engine::Random::Range(1, 6 - d);
        for (int i = 0; i < n; ++i) {
            const engine::TemplateRef& t = randomOf(containers);
            if (GeneratorPoint* p = GeneratorPoint::GetPointByType(GeneratorPointType::Chest, 50, TemplateTag(t)))
                place(p, t, {});
        }
    }
    // The limits fall with difficulty. From d 0 to d 4 they go from 50 to 26 here, from 50 to 18
    // for the heart well, from 40 to 24 for the statue and from 25 to 9 for the stone.
    single(merchantPreff, GeneratorPointType::Merchant, 50 - 6 * d, "merchant");
    single(heartWellPreff, GeneratorPointType::HeartWell, 50 - 8 * d, "heart well");
    single(spellStatuePreff, GeneratorPointType::SpellStatue, 40 - 4 * d, "spell statue");
    single(stoneOfLifePreff, GeneratorPointType::StoneOfLife, 25 - 4 * d, "stone of life");

    // Traps get 25, 50, 75, 100 and 125 for d 0 to 4, enemies 30, 60, 90, 120 and 150. From d 3 on
    // both are accepted every time.
    const float trapChance = (d + 1) * 0.5f * 50;
    const float enemyChance = (d + 1) * 0.6f * 50;
    // Each row with its attempts, point type, limit, acceptance and offset.
    auto row = [&](const std::vector<engine::TemplateRef>& set, int attempts, GeneratorPointType type, int limit,
                   float chance, engine::Vector3 offset) {
        if (set.empty()) return;
        for (int i = 0; i < attempts; ++i) {
            const engine::TemplateRef& t = randomOf(set);
            GeneratorPoint* p = GeneratorPoint::GetPointByType(type, limit, TemplateTag(t));
            // A refused attempt leaves the point unlocked, so the next attempt can find the same
            // one again.
            if (p && accept(chance)) place(p, t, offset);
        }
    };
    // Counted before the row runs, because placing locks points and would lower the number. At d 0
    // the ground traps skip the low trap chance and are accepted every time.
    int groundTrapPoints = GeneratorPoint::GetTotalCountOf(GeneratorPointType::GroundTrap);
    row(groundTraps, groundTrapPoints, GeneratorPointType::GroundTrap, 100, d == 0 ? 100.0f : trapChance, {});
    if (!topTraps.empty()) {
        int n = static_cast<int>(topTraps.size());
        // Whole-number division makes the attempts a multiple of the template count: 3 templates
        // and 8 points give 6 attempts, and fewer points than templates give none.
        int attempts = n * (GeneratorPoint::GetTotalCountOf(GeneratorPointType::TopTrap) / n);
        row(topTraps, attempts, GeneratorPointType::TopTrap, 100, trapChance, up);
    }
    // Attempts grow with difficulty: none at d 0, and 8 for 4 templates at d 2. Flying enemies
    // also have a limit on the point's draw, 50 at d 2 and 90 at d 4.
    row(groundEnemies, static_cast<int>(groundEnemies.size()) * d, GeneratorPointType::GroundEnemy, 100,
        enemyChance, {});
    row(flyingEnemies, static_cast<int>(flyingEnemies.size()) * d, GeneratorPointType::FlyingEnemy, 20 * d + 10,
        enemyChance, up);

    // The empty name is refused by no point, so ignoredTags has no effect on potions.
    if (GeneratorPoint* p = GeneratorPoint::GetPointByType(GeneratorPointType::HeartPotion, 50, "")) {
        p->isLocked = true;
        ItemData* potion = InventoryManager::FindItem(ItemID::HeartPotion);
        if (potion && !potion->itemPreff.empty())
            engine::Spawn(potion->itemPreff, p->transform()->position() + engine::Vector3(0, 0.5f, 0), 0,
                          p->transform()->parent());
        else
            Info("[Generator] No heart potion template; skipped");
    }
    GeneratorPoint::DestroyAllPoints();
}

// Runs after the filling, so the objects placed there are told as well as those authored in the
// rooms. The start room becomes the current one before the knight appears.
void LevelGenerator::CallOnGenerate() {
    auto& world = engine::World::Get();
    for (Interactable* i : world.FindObjectsOfType<Interactable>()) i->OnGenerate(difficulty);
    for (Unit* u : world.FindObjectsOfType<Unit>()) u->OnGenerate(difficulty);
    SetCurrentBox(levelBoxes[0].get());
}

void LevelGenerator::FinishLevel() {
    UIBlackmask::HideBlackMask(2);
    BrazierCheckpoint* first = BrazierCheckpoint::GetFirstCheckpoint();
    engine::Vector3 at;
    if (first) {
        // The first brazier is switched on and the knight starts one unit to its right. Without a
        // brazier he starts at the position of the start room.
        first->OnToggle(true);
        at = first->transform()->position() + engine::Vector3(1, 0, 0);
    } else {
        engine::Log::Error("[Generator] The level has no brazier checkpoint");
        if (LevelBox* start = levelBoxes[0].get()) at = start->transform()->position();
    }
    // Starts the level clock in Update.
    isGenerated = true;
    Character::RespawnCharacter(at, hearts_, gold_, knivesLevel_, immortalsLevel_, jumpsLevel_, orbs_,
                                statusEffects_);
    CameraManager::SetCameraPosition(at);
    MusicManager::SwitchMusic("Level");
    Info("[TorvelLog] Count before increasement:" + std::to_string(CompletedLevels));
    ++CompletedLevels;
    Info("[TorvelLog] Count after increasement:" + std::to_string(CompletedLevels));
}

// The order of the stages matters: the rooms' doors must be registered before nested locations are
// placed, and the points of those locations before the filling, so that they are filled too.
// Notifications come after the last spawn of the filling.
engine::Routine LevelGenerator::Generate() {
    if (!SetUpAndPlaceRooms()) co_return;
    co_await engine::WaitForEndOfFrame();
    PlaceNestedLocations();
    co_await engine::WaitForEndOfFrame();
    FillGeneratorPoints(fillDifficulty);
    co_await engine::WaitForEndOfFrame();
    // Main rooms are rebuilt one after another, and each waits for a frame end while its collider
    // is off. The knight is therefore placed only after all of them are solid again.
    for (int i = 0; i < 3; ++i)
        if (LevelBox* box = levelBoxes[i].get()) co_await box->Generate(fillDifficulty);
    CallOnGenerate();
    co_await engine::WaitForEndOfFrame();
    FinishLevel();
}

}  // namespace game
