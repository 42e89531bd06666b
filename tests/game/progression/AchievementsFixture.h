// The real achievement records (the shipped template) in a test's scene, with no progress stored yet.
#pragma once

#include <string>

#include "engine/Assets.h"
#include "engine/Enum.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "game/progression/AchievementsManager.h"

namespace testutil {

inline game::AchievementsManager* InstallAchievements() {
    for (const auto& entry : engine::EnumTraits<game::AchievementID>::entries)
        engine::SettingsStore::Get().DeleteKey("Ach_" + game::AchievementsManager::ConditionLink(entry.value, 0));
    // The records come from the real assets whatever the test's own asset root is.
    const std::string overlay = engine::Assets::Overlay();
    engine::Assets::SetOverlay(BRAZIER_SOURCE_DIR "/assets");
    engine::GameObject* go = engine::Spawn(engine::TemplateRef("progression/Achievements"));
    engine::Assets::SetOverlay(overlay);
    return go ? go->GetComponent<game::AchievementsManager>() : nullptr;
}

}  // namespace testutil
