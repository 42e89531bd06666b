#include "ui/UIAdventureView.h"

#include "game/flow/GameRules.h"
#include "game/level/LevelGenerator.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIAdventureView)

void UIAdventureView::BeginAdventure() { GameRules::LoadLevel("Game", LevelGenerator::GenerateLevel); }

}  // namespace game
