#include "game/level/MenuLevelBox.h"

#include "fx/CameraManager.h"
#include "game/flow/GameRules.h"
#include "game/level/LevelBox.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(MenuLevelBox)

void MenuLevelBox::Awake() {
    if (auto* rules = GameRules::gameRules.get()) rules->currentLevelBox = levelBox;
}

void MenuLevelBox::Start() {
    if (auto* cam = CameraManager::cameraManager.get()) cam->zoomScale = 0;
}

}  // namespace game
