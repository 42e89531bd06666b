/*
 * Writes the current level's number into the counter text through the lexicon.
 */
#include "ui/UILevelCounter.h"

#include "data/Lexicon.h"
#include "engine/ui/Text.h"
#include "game/flow/GameRules.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UILevelCounter)

void UILevelCounter::Describe(engine::Describer& d) { d.Field("levelCounter", levelCounter); }

void UILevelCounter::Refresh() {
    // The ID is shown one higher, so ID 11 reads as 12.
    if (engine::Text* text = levelCounter.get()) text->SetText(Lexicon::GetDef("UI.Game.Lvl", GameRules::currentLevelID() + 1));
}

}  // namespace game
