// A repeating blip (a fuse ticking): plays a named sound where it stands every `dotTime` seconds, optionally
// only `dotsLimit` + 1 times.
#pragma once

#include <string>

#include "engine/Describe.h"

namespace game {

class SoundDotsLoop : public engine::Component {
    BRAZIER_COMPONENT(SoundDotsLoop)
public:
    std::string singletonTag;
    bool isMuted = false;
    float dotTime = 1;
    float dotDelay = 0;
    bool useDotsLimit = false;
    int dotsLimit = 0;

    void Describe(engine::Describer& d) override;
    void Update() override;
};

}  // namespace game
