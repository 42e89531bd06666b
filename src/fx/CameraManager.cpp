#include "fx/CameraManager.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "game/flow/GameRules.h"
#include "game/level/LevelBox.h"

namespace game {
BRAZIER_REGISTER_COMPONENT(CameraManager)

void CameraManager::SetCameraPosition(engine::Vector3 position) {
    CameraManager* c = cameraManager.get();
    if (!c) return;
    c->targetPosition = position;
    engine::Vector3 at = position;
    const GameRules* rules = GameRules::gameRules.get();
    const LevelBox* room = rules ? rules->currentLevelBox.get() : nullptr;
    const engine::Camera* camera = c->GetComponent<engine::Camera>();
    if (room && camera) {
        float halfH = camera->halfHeight(), halfW = halfH * camera->aspect();
        engine::Vector3 lo = room->leftDown(), hi = room->rightTop();
        // A room smaller than the view is centred.
        at.x = lo.x + halfW <= hi.x - halfW ? std::clamp(at.x, lo.x + halfW, hi.x - halfW) : (lo.x + hi.x) / 2;
        at.y = lo.y + halfH <= hi.y - halfH ? std::clamp(at.y, lo.y + halfH, hi.y - halfH) : (lo.y + hi.y) / 2;
    }
    engine::Transform* t = c->transform();
    t->SetPosition(engine::Vector3(at.x, at.y, t->position().z));
}

}  // namespace game
