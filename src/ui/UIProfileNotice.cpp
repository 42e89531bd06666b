/*
 * Tells the player through a help box, when the component starts, that a damaged profile was moved
 * aside, and where to.
 */
#include "ui/UIProfileNotice.h"

#include "data/Lexicon.h"
#include "engine/SettingsStore.h"
#include "engine/ui/Text.h"
#include "ui/UIModalPanelsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIProfileNotice)

void UIProfileNotice::Start() {
    const std::string& aside = engine::SettingsStore::Get().MovedAsideTo();
    if (told || aside.empty() || !UIModalPanelsManager::manager) return;
    // Set only after the checks, so a start without a manager does not count as told.
    told = true;
    UIModalPanelsManager::ShowHelpBox(Lexicon::GetDef("UI.Screens.DamagedProfileTitle"),
                                      Lexicon::GetDef("UI.Screens.DamagedProfileDesc", engine::Text::Escape(aside)), nullptr);
}

}  // namespace game
