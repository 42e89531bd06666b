// Picks the frame rate the device can hold: 60 with at least 2700 MB of memory, else 30.
#pragma once

#include "engine/Describe.h"

namespace game {

class FrameRateLocker : public engine::Component {
    BRAZIER_COMPONENT(FrameRateLocker)
public:
    static constexpr int kMemoryThresholdMB = 2700;
    static int TargetFor(int memoryMB) { return memoryMB >= kMemoryThresholdMB ? 60 : 30; }
    void Start() override;
};

}  // namespace game
