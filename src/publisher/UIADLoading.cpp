#include "publisher/UIADLoading.h"

#include <cmath>

#include "audio/SoundObject.h"
#include "data/Lexicon.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIADLoading)

std::string WithRunningDots(const std::string& title, float clock) {
    const int dots = static_cast<int>(std::floor(std::fmod(std::max(0.0f, clock), 3.0f))) + 1;
    return title + std::string(static_cast<std::size_t>(std::min(dots, 3)), '.');
}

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
        hideRoutine_.Stop();
        SoundObject::ForceSwitchEnable(false);
        if (engine::GameObject* p = panel.get()) p->SetActive(true);
        visible = true;
        titleRoutine_.Stop();
        titleRoutine_ = StartRoutine(TitleRoutine());
        return;
    }
    hideRoutine_.Stop();
    hideRoutine_ = StartRoutine(HideLater());
}

engine::Routine UIADLoading::TitleRoutine() {
    if (engine::Text* t = title.get()) t->SetAlpha(0);
    currentTitle_ = Lexicon::GetDef("UI.Services.ADTitle01");
    if (engine::Text* d = desc.get()) d->SetText(Lexicon::GetDef("Tutorial.Loading.Help" + std::to_string(engine::Random::Range(0, 10))));
    co_await engine::WaitForSecondsRealtime(1.5f);
    if (engine::Text* t = title.get()) t->SetAlpha(0);
    currentTitle_ = Lexicon::GetDef("UI.Services.ADTitle02");
}

engine::Routine UIADLoading::HideLater() {
    co_await engine::WaitForSecondsRealtime(1.0f);
    SoundObject::ForceSwitchEnable(true);
    if (engine::GameObject* p = panel.get()) p->SetActive(false);
    visible = false;
}

void UIADLoading::Update() {
    engine::Text* t = title.get();
    if (!visible || !t) return;
    if (t->color.a < 1) t->SetAlpha(std::min(1.0f, t->color.a + 1.5f * engine::Time::unscaledDeltaTime));
    t->SetText(WithRunningDots(currentTitle_, engine::Time::unscaledTime));
}

}  // namespace game
