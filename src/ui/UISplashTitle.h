// The title that drops onto the screen when a level begins: "Crypts of Ash", and the difficulty under it.
// About three seconds of real time: the banner drops in over a dimmed screen, the words fade in, rest, and
// the banner drops out. The knight takes no damage while it shows.
#pragma once

#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/Describe.h"

namespace engine {
class Image;
class Text;
class UIRect;
}  // namespace engine

namespace game {

class UISplashTitle : public engine::Component {
    BRAZIER_COMPONENT(UISplashTitle)
public:
    // How many place names and adjectives a world's titles draw from (lexicon keys Place0.., Adjective0..).
    struct TitleList {
        EndlessWorld endlessWorld = EndlessWorld::DungeonWorld;
        int placesCount = 0;
        int adjectivesCount = 0;
        void Describe(engine::Describer& d);
    };

    static inline engine::Ref<UISplashTitle> manager;

    // ---- authored
    engine::Ref<engine::GameObject> mainPanel;  // a child: the splash routine runs on this object
    engine::Ref<engine::UIRect> titleField;
    engine::Ref<engine::Image> blackmask, titleBack;
    engine::Ref<engine::Text> title, difficulty;
    std::vector<TitleList> titleLists;

    engine::RoutineHandle splash;  // the running splash, or none

    static constexpr float kRate = 1.5f;          // each phase in 2/3 s
    static constexpr float kRest = 1;             // real seconds with the title in full view
    static constexpr float kMaskOpacity = 0.55f;
    static constexpr float kFieldTop = 1000, kFieldBottom = -1000;
    static constexpr float kFieldThin = 35, kFieldFull = 230;

    // Both forms are ignored while a splash runs; nothing without a manager.
    static void Show(int startID, int middleID, EndlessWorld endlessWorld, GeneratorDifficulty difficulty);
    static void Show(const std::string& title, GeneratorDifficulty difficulty);
    static bool isVisible();

    // The composed title's parts: index = id modulo count (a count of 0 keeps the id).
    static int PickIndex(int id, int count) { return count == 0 ? id : id % count; }
    static std::string ComposeTitle(EndlessWorld world, int place, int adjective);
    static std::string DifficultyLine(GeneratorDifficulty difficulty);

    void Awake() override { manager = this; }
    void Describe(engine::Describer& d) override;

private:
    void Begin(const std::string& titleText, GeneratorDifficulty level);
    void SetWordsAlpha(float a);
    engine::Routine Splash();
};

}  // namespace game
