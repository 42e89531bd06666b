#include "game/world/Torch.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Torch)

void Torch::RegisterBases() {
    torches.Register(this);
}

Torch* Torch::GetTourchNear(engine::Vector3 point, float distance) {
    Torch* found = nullptr;
    torches.ForEach([&](Torch* t) {
        if (!t->gameObject()->activeInHierarchy()) return true;
        engine::Vector3 foot = t->transform()->position() - engine::Vector3(0, 0.25f, 0);
        if (engine::Vector2::Distance(foot, point) < distance) {
            found = t;
            return false;
        }
        return true;
    });
    return found;
}

}  // namespace game
