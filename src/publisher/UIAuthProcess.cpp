#include "publisher/UIAuthProcess.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIAuthProcess)

void UIAuthProcess::Describe(engine::Describer& d) {
    d.Field("mainPanel", mainPanel);
    d.Field("title", title);
    d.Field("desc", desc);
}

void UIAuthProcess::Awake() {
    // A copy that comes with a later scene (and goes with its bridge) leaves the first in charge.
    if (manager && manager.get() != this) return;
    manager = this;
    if (engine::GameObject* p = mainPanel.get()) p->SetActive(false);
    visible = false;
}

void UIAuthProcess::OnDestroy() {
    if (manager.get() != this) return;
    manager = nullptr;
    visible = false;
}

void UIAuthProcess::SetVisible(bool show) {
    if (engine::GameObject* p = mainPanel.get()) p->SetActive(show);
    visible = show;
    titleRoutine_.Stop();
    if (show) titleRoutine_ = StartRoutine(running_.Run(title, desc, "UI.Services.Auth00", "UI.Services.Auth01"));
}

void UIAuthProcess::Update() {
    if (visible) running_.Tick(title.get());
}

}  // namespace game
