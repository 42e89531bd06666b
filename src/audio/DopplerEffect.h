// An after-image trail (the name notwithstanding, nothing here is heard): while on, it leaves a copy of the
// target sprite behind every `timeIterator` seconds of physics time. The copy template fades out by itself.
#pragma once

#include "engine/Describe.h"
#include "engine/Template.h"

#if __has_include("engine/render/SpriteRenderer.h")
#include "engine/render/SpriteRenderer.h"
#define BRAZIER_DOPPLER_HAS_SPRITES 1
namespace game {
using DopplerSprite = engine::SpriteRenderer;
}
#else
namespace game {
using DopplerSprite = engine::Component;
}
#endif

namespace game {

class DopplerEffect : public engine::Component {
    BRAZIER_COMPONENT(DopplerEffect)
public:
    bool useEffect = false;
    engine::TemplateRef preff;
    engine::Ref<DopplerSprite> target;
    float timeIterator = 0.05f;
    float delayIterator = 0;

    void Describe(engine::Describer& d) override;
    void FixedUpdate() override;
};

}  // namespace game
