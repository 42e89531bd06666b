// An after-image trail (the name notwithstanding, nothing here is heard): while on, it leaves a copy of the
// target sprite behind every `timeIterator` seconds of physics time. The copy template fades out by itself.
#pragma once

#include "engine/Describe.h"
#include "engine/Template.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

class DopplerEffect : public engine::Component {
    BRAZIER_COMPONENT(DopplerEffect)
public:
    bool useEffect = false;
    engine::TemplateRef preff;
    engine::Ref<engine::SpriteRenderer> target;
    float timeIterator = 0.05f;
    float delayIterator = 0;

    void Describe(engine::Describer& d) override;
    void FixedUpdate() override;
};

}  // namespace game
