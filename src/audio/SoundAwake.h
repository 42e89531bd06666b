// Plays a named sound where it stands, once, before its first frame (or `delay` seconds later).
#pragma once

#include <string>

#include "engine/Describe.h"

namespace game {

class SoundAwake : public engine::Component {
    BRAZIER_COMPONENT(SoundAwake)
public:
    std::string singletonTag;
    float delay = 0;

    void Describe(engine::Describer& d) override;
    void Start() override;

private:
    void PlayHere();
};

}  // namespace game
