// The sign-in overlay: a fading title with running dots and a loading hint. While it shows the game counts as
// paused and game time stands still, so its motion runs on unscaled time.
#pragma once

#include "engine/Describe.h"
#include "engine/ui/Text.h"
#include "publisher/RunningTitle.h"

namespace game {

class UIAuthProcess : public engine::Component {
    BRAZIER_COMPONENT(UIAuthProcess)
public:
    static inline engine::Ref<UIAuthProcess> manager;
    static bool isVisible() { return visible; }
    static inline bool visible = false;

    engine::Ref<engine::GameObject> mainPanel;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> desc;

    void Describe(engine::Describer& d) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void SetVisible(bool show);

private:
    engine::RoutineHandle titleRoutine_;
    RunningTitle running_;
};

}  // namespace game
