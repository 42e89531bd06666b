// The advert-loading overlay: a fading title with running dots and a random loading hint, on unscaled time so
// it moves while the game stands still. While it shows, the game counts as paused.
#pragma once

#include "engine/Describe.h"
#include "engine/ui/Text.h"
#include "publisher/RunningTitle.h"

namespace game {

class UIADLoading : public engine::Component {
    BRAZIER_COMPONENT(UIADLoading)
public:
    static inline engine::Ref<UIADLoading> manager;
    static bool isVisible() { return visible; }
    static inline bool visible = false;

    engine::Ref<engine::GameObject> panel;
    engine::Ref<engine::Text> title;
    engine::Ref<engine::Text> desc;

    void Describe(engine::Describer& d) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void SetVisible(bool show);

private:
    engine::Routine HideLater();
    engine::RoutineHandle titleRoutine_;
    engine::RoutineHandle hideRoutine_;
    RunningTitle running_;
};

}  // namespace game
