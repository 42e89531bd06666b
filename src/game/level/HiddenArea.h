// An overlay over a secret part of a room; it fades away once the knight steps onto one of its tiles.
#pragma once

#include "engine/Describe.h"
#include "engine/Registry.h"
#include "engine/Routine.h"
#include "engine/Tilemap.h"

namespace game {

class HiddenArea : public engine::Component {
    BRAZIER_COMPONENT(HiddenArea)
public:
    static constexpr int HIDDEN_AREA_ARRAY_SIZE = 10;
    static inline engine::Registry<HiddenArea, HIDDEN_AREA_ARRAY_SIZE> hiddenAreas;

    bool isReadyToDestroy = false;
    int offsetID = 0;
    // The overlay's opacity; the tile renderer draws the map with it, in order offsetID + 12.
    float alpha = 1;
    int sortingOrder = 0;

    void Awake() override;
    // With TrueSight an unrevealed area shimmers: 0.9 plus a slow ping-pong up to 0.15.
    void FixedUpdate() override;
    void LateUpdate() override;
    void Describe(engine::Describer& d) override { d.Field("offsetID", offsetID); }

    // Called by the knight each frame with his position.
    static void RevealHiddenArea(engine::Vector3 point);
    // Whether the point lies on a tile of an area not yet revealed.
    static bool IsAreaHidden(engine::Vector3 point);

private:
    bool Covers(engine::Vector3 point) const;
    engine::Routine Fade();
    engine::Ref<engine::Tilemap> tilemap_;
};

}  // namespace game
