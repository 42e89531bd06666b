// A slot in a room where the level generator may place a chest, a service object, a trap, an enemy or a potion.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "engine/Describe.h"
#include "engine/Registry.h"

namespace game {

class GeneratorPoint : public engine::Component {
    BRAZIER_COMPONENT(GeneratorPoint)
public:
    static constexpr int GENERATOR_ARRAY_SIZE = 40;
    static inline engine::Registry<GeneratorPoint, GENERATOR_ARRAY_SIZE> generatorPoints;

    GeneratorDifficulty awakeDifficulty = GeneratorDifficulty::Easy;
    GeneratorPointType pointType = GeneratorPointType::Chest;
    bool isLocked = false;
    // Names of templates this point refuses, matched as substrings.
    std::string ignoredTags;
    // When not empty, one copy goes to each of these instead of to the point.
    std::vector<engine::Ref<engine::Transform>> places;

    // Registers only when the level's drawn difficulty reaches awakeDifficulty.
    void Awake() override;
    void Describe(engine::Describer& d) override;

    // The first eligible point in slot order whose own draw passes (chanceLimit >= a draw in [0, 100)).
    static GeneratorPoint* GetPointByType(GeneratorPointType pointType, int chanceLimit, std::string_view objectTag);
    static int GetTotalCountOf(GeneratorPointType pointType);
    static void DestroyAllPoints();

    // Places copies of a template (at each of `places`, or at the point) under the point's parent.
    // Returns the copies made.
    std::vector<engine::GameObject*> ApplyObjectGenerator(const engine::TemplateRef& interactable,
                                                          engine::Vector3 offset);
    bool IsTagIgnored(std::string_view objectTag) const;
};

}  // namespace game
