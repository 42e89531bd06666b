#include "publisher/UIAuthProcess.h"

#include "data/Lexicon.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "publisher/UIADLoading.h"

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
    if (show) titleRoutine_ = StartRoutine(TitleRoutine());
}

engine::Routine UIAuthProcess::TitleRoutine() {
    if (engine::Text* t = title.get()) t->SetAlpha(0);
    currentTitle_ = Lexicon::GetDef("UI.Services.Auth00");
    if (engine::Text* d = desc.get()) d->SetText(Lexicon::GetDef("Tutorial.Loading.Help" + std::to_string(engine::Random::Range(0, 10))));
    co_await engine::WaitForSecondsRealtime(1.5f);
    if (engine::Text* t = title.get()) t->SetAlpha(0);
    currentTitle_ = Lexicon::GetDef("UI.Services.Auth01");
}

void UIAuthProcess::Update() {
    engine::Text* t = title.get();
    if (!visible || !t) return;
    if (t->color.a < 1) t->SetAlpha(std::min(1.0f, t->color.a + 1.5f * engine::Time::unscaledDeltaTime));
    t->SetText(WithRunningDots(currentTitle_, engine::Time::unscaledTime));
}

}  // namespace game
