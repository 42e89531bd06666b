// The base of every enemy, as far as the level uses it: the registry and the per-level call.
#pragma once

#include "core/Enums.h"
#include "engine/Describe.h"
#include "engine/Registry.h"

namespace game {

class Unit : public engine::Component {
public:
    static inline engine::Registry<Unit, 50> units;
    void Awake() override { units.Register(this); }
    virtual void OnGenerate(GeneratorDifficulty /*difficulty*/) {}
};

}  // namespace game
