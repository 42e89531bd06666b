/*
 * Keeps the slots the level generator fills and spawns template copies at them. Points join the
 * list in Awake by comparing with the drawn difficulty, so that must be drawn before the rooms are
 * spawned. The generator picks a point by type, locks it and applies a template; DestroyAllPoints
 * closes the filling.
 */
#include "game/level/GeneratorPoint.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "game/level/LevelGenerator.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(GeneratorPoint)

void GeneratorPoint::Describe(engine::Describer& d) {
    d.Field("awakeDifficulty", awakeDifficulty);
    d.Field("pointType", pointType);
    d.Field("isLocked", isLocked);
    d.Field("ignoredTags", ignoredTags);
    d.Field("places", places);
}

void GeneratorPoint::Awake() {
    if (static_cast<int>(LevelGenerator::difficulty) >= static_cast<int>(awakeDifficulty))
        generatorPoints.Register(this);
}

bool GeneratorPoint::IsTagIgnored(std::string_view objectTag) const {
    engine::Log::Info("[TorvelLog] ObjectTag is " + std::string(objectTag));
    // The object's name is searched for in the list, so "SpikesSaw" refuses "Saw" and also
    // "Spike". An empty name would be found in any list, hence the check for it.
    return !objectTag.empty() && !ignoredTags.empty() && ignoredTags.find(objectTag) != std::string::npos;
}

GeneratorPoint* GeneratorPoint::GetPointByType(GeneratorPointType pointType, int chanceLimit,
                                               std::string_view objectTag) {
    for (std::size_t i = 0; i < generatorPoints.size(); ++i) {
        GeneratorPoint* p = generatorPoints[i];
        if (!p || p->IsDestroyRequested() || p->isLocked || p->pointType != pointType) continue;
        if (p->IsTagIgnored(objectTag)) continue;
        // Each eligible point draws anew, so more points raise the chance: limit 50 passes 51 of
        // 100 draws, and two points give about 76%.
        if (chanceLimit >= engine::Random::Range(0, 100)) return p;
    }
    return nullptr;
}

int GeneratorPoint::GetTotalCountOf(GeneratorPointType pointType) {
    int n = 0;
    generatorPoints.ForEach([&](GeneratorPoint* p) {
        if (!p->IsDestroyRequested() && !p->isLocked && p->pointType == pointType) ++n;
    });
    return n;
}

void GeneratorPoint::DestroyAllPoints() {
    generatorPoints.ForEach([](GeneratorPoint* p) { engine::Destroy(p->gameObject()); });
}

std::vector<engine::GameObject*> GeneratorPoint::ApplyObjectGenerator(const engine::TemplateRef& interactable,
                                                                       engine::Vector3 offset) {
    std::vector<engine::GameObject*> made;
    // Copies become children of the room, not of the point, so they stay when the points are
    // destroyed.
    engine::Transform* room = transform()->parent();
    auto place = [&](engine::Vector3 at) {
        if (engine::GameObject* copy = engine::Spawn(interactable, at + offset, 0, room)) made.push_back(copy);
    };
    if (!places.empty()) {
        for (auto& p : places)
            if (p) place(p->position());
    } else {
        place(transform()->position());
    }
    return made;
}

}  // namespace game
