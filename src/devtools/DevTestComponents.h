// Empty components the game's developers keep for trying things out in scenes and templates; they do nothing
// a player could notice.
#pragma once

#include "engine/Describe.h"
#include "engine/Log.h"

namespace game {

class cesa : public engine::Component {
    BRAZIER_COMPONENT(cesa)
public:
    void gameo() { engine::Log::Info("cc"); }
    void Describe(engine::Describer& d) override { d.Op("gameo", &cesa::gameo); }
};

class cesb : public engine::Component {
    BRAZIER_COMPONENT(cesb)
};

class cesd : public engine::Component {
    BRAZIER_COMPONENT(cesd)
public:
    engine::Ref<cesa> a;
    void aa() {}
    void Describe(engine::Describer& d) override {
        d.Field("a", a);
        d.Op("aa", &cesd::aa);
    }
};

class cesddd : public engine::Component {
    BRAZIER_COMPONENT(cesddd)
};

class ceseBase : public engine::Component {
    BRAZIER_COMPONENT(ceseBase)
};

class DeveloperNote : public engine::Component {
    BRAZIER_COMPONENT(DeveloperNote)
};

class DummyScript : public engine::Component {
    BRAZIER_COMPONENT(DummyScript)
};

}  // namespace game
