/*
 * Shows the advert overlay and mutes the sound at once, but takes both back only after a further
 * second of real time. The first instance to awake owns the static manager and visible; a later
 * copy neither takes them over nor clears them. Showing again during that second cancels the hide.
 */
#include "publisher/UIADLoading.h"

#include "audio/SoundObject.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIADLoading)

void UIADLoading::Describe(engine::Describer& d) {
    d.Field("panel", panel);
    d.Field("title", title);
    d.Field("desc", desc);
}

void UIADLoading::Awake() {
    // A copy that comes with a later scene (and goes with its bridge) leaves the first in charge.
    if (manager && manager.get() != this) return;
    manager = this;
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
    visible = false;
}

void UIADLoading::OnDestroy() {
    if (manager.get() != this) return;
    manager = nullptr;
    visible = false;
}

void UIADLoading::SetVisible(bool show) {
    if (show) {
        // A hide still waiting from the previous advert would unmute the sound and close the panel
        // under this one.
        hideRoutine_.Stop();
        SoundObject::ForceSwitchEnable(false);
        if (engine::GameObject* p = panel.get()) p->SetActive(true);
        visible = true;
        titleRoutine_.Stop();
        titleRoutine_ = StartRoutine(running_.Run(title, desc, "UI.Services.ADTitle01", "UI.Services.ADTitle02"));
        return;
    }
    hideRoutine_.Stop();
    hideRoutine_ = StartRoutine(HideLater());
}

engine::Routine UIADLoading::HideLater() {
    co_await engine::WaitForSecondsRealtime(1.0f);
    SoundObject::ForceSwitchEnable(true);
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
    visible = false;
}

void UIADLoading::Update() {
    if (visible) running_.Tick(title.get());
}

}  // namespace game
