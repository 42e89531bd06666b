// A health notice shown once per process: it stays three seconds, then goes and runs `Destroing`.
#pragma once

#include <functional>

#include "engine/Describe.h"

namespace game {

class HealthGameAdvice : public engine::Component {
    BRAZIER_COMPONENT(HealthGameAdvice)
public:
    static inline bool IsShown = false;
    static inline std::function<void()> Destroing;
    float showSeconds = 3;

    void Describe(engine::Describer& d) override { d.Field("showSeconds", showSeconds); }
    void Start() override;
};

}  // namespace game
