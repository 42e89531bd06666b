// Stand-in for the room component of the level generator: only what the camera needs, its square
// bounds around the room's position. The level generator replaces this with the whole room.
#pragma once

#include "engine/Describe.h"

namespace game {

class LevelBox : public engine::Component {
    BRAZIER_COMPONENT(LevelBox)
public:
    int boxSize = 20;  // half the side of the room's square in world units

    engine::Vector2 leftDown() const {
        engine::Vector3 p = transform()->position();
        return {p.x - boxSize, p.y - boxSize};
    }
    engine::Vector2 rightTop() const {
        engine::Vector3 p = transform()->position();
        return {p.x + boxSize, p.y + boxSize};
    }
    void Describe(engine::Describer& d) override { d.Field("boxSize", boxSize); }
};

}  // namespace game
