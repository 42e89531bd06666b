// Builds each level of a run: three rooms side by side chosen by world, transition and the recent-rooms path,
// the nested locations behind side doors, and the filling of the rooms' generator points.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Describe.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "game/world/SpriteField.h"

namespace game {

class LevelBox;

class LevelGenerator : public engine::Component {
    BRAZIER_COMPONENT(LevelGenerator)
public:
    struct ClayUrnVariant {
        engine::SpriteRef urnSprite;
        engine::TemplateRef urnDebris;
        void Describe(engine::Describer& d) {
            SpriteField(d, "urnSprite", urnSprite);
            d.Field("urnDebris", urnDebris);
        }
    };

    static inline engine::Ref<LevelGenerator> currentLevel;
    static inline bool isADSkipLocked = false;
    static inline GeneratorDifficulty difficulty = GeneratorDifficulty::Easy;
    // The run clock in seconds; written only by the generator.
    static inline float levelTime = 0;
    static inline int CompletedLevels = 0;
    static constexpr int LENGTH_OF_LEVEL_PATH = 16;

    engine::Color ambientColor = engine::Color::white();
    std::array<engine::Ref<LevelBox>, 3> levelBoxes;
    std::vector<engine::Ref<LevelBox>> nestedLocations;
    engine::TemplateRef merchantPreff, heartWellPreff, spellStatuePreff, stoneOfLifePreff;
    std::vector<engine::TemplateRef> containers;
    std::vector<ClayUrnVariant> urns;
    std::vector<engine::TemplateRef> groundEnemies, flyingEnemies;
    std::vector<engine::TemplateRef> groundTraps, topTraps;
    std::vector<engine::TemplateRef> startBoxiesBase, middleBoxiesBase, endBoxiesBase;
    bool isGenerated = false;
    // Set when a generation had to stop (no room at all for a world and transition).
    bool generationFailed = false;

    void Awake() override { currentLevel = this; }
    void Update() override;
    void Describe(engine::Describer& d) override;

    static void GenerateLevel();
    static void SetCurrentBox(LevelBox* levelBox);
    static LevelBox* GetLevelBox(int levelBoxID);
    static const ClayUrnVariant* GetRandomUrn();
    static void ZeroingByTorvel() { CompletedLevels = 0; }

    // The difficulty draw of a level number.
    static GeneratorDifficulty DrawDifficulty(int levelID);

    // Room choice; the empty reference when the set has no room for the world (and transition).
    engine::TemplateRef GetLevelBoxIDByWorld(const std::vector<engine::TemplateRef>& set, LevelBoxType type,
                                             EndlessWorld world);
    engine::TemplateRef GetLevelBoxIDByTransition(const std::vector<engine::TemplateRef>& set, LevelBoxType type,
                                                  EndlessWorld world, TransitionType transition);

    // The whole generation, over several frames.
    engine::Routine Generate();

    // The steps without their frame waits (the routine runs them in order; benchmarks time them).
    bool SetUpAndPlaceRooms();             // step 0; false when the generation must stop
    void PlaceNestedLocations();           // step 1
    void FillGeneratorPoints(GeneratorDifficulty d);  // step 2
    void CallOnGenerate();                 // step 6
    void FinishLevel();                    // step 7
    GeneratorDifficulty fillDifficulty = GeneratorDifficulty::Easy;

    // What a room template declares, read once per template without waking a copy.
    struct RoomInfo {
        bool valid = false;
        bool isCampaignLevel = false;
        EndlessWorld endlessWorld = EndlessWorld::DungeonWorld;
        TransitionType enterTransition = TransitionType::LevelEnter;
        TransitionType exitTransition = TransitionType::LevelExit;
    };
    static const RoomInfo& GetRoomInfo(const engine::TemplateRef& room);
    static void ClearRoomInfoCache();

    // The last segment of a template's name, which generator points match against their ignored tags.
    static std::string TemplateTag(const engine::TemplateRef& t);

private:
    engine::TemplateRef ChooseRoom(const std::vector<engine::TemplateRef>& set, LevelBoxType type, EndlessWorld world,
                                   const TransitionType* transition);
    void StopGeneration(const std::string& why);

    // Read in step 0 and used in step 7.
    int hearts_ = 3, gold_ = 0, knivesLevel_ = 0, immortalsLevel_ = 0, jumpsLevel_ = 0;
    std::string orbs_, statusEffects_;
};

}  // namespace game
