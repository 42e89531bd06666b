/*
 * Animates a loading title in two halves that share `current_`: the routine Run picks the text and
 * sets the alpha to zero, while Tick fades it in and draws it with its dots. Without Tick each
 * frame the title would stay invisible.
 */
#include "publisher/RunningTitle.h"

#include <algorithm>
#include <cmath>

#include "data/Lexicon.h"
#include "engine/Random.h"
#include "engine/Time.h"

namespace game {

std::string WithRunningDots(const std::string& title, float clock) {
    // A clock of 4.2 leaves 1.2 in the cycle, so two dots; a negative clock counts as 0 and gives
    // one.
    const int dots = static_cast<int>(std::floor(std::fmod(std::max(0.0f, clock), 3.0f))) + 1;
    return title + std::string(static_cast<std::size_t>(std::min(dots, 3)), '.');
}

engine::Routine RunningTitle::Run(engine::Ref<engine::Text> title, engine::Ref<engine::Text> desc, std::string firstKey,
                                  std::string secondKey) {
    if (engine::Text* t = title.get()) t->SetAlpha(0);
    current_ = Lexicon::GetDef(firstKey);
    if (engine::Text* d = desc.get()) d->SetText(Lexicon::GetDef("Tutorial.Loading.Help" + std::to_string(engine::Random::Range(0, 10))));
    co_await engine::WaitForSecondsRealtime(1.5f);
    if (engine::Text* t = title.get()) t->SetAlpha(0);
    current_ = Lexicon::GetDef(secondKey);
}

void RunningTitle::Tick(engine::Text* title) const {
    if (!title) return;
    // At 1.5 per second the fade takes about two thirds of a second.
    if (title->color.a < 1) title->SetAlpha(std::min(1.0f, title->color.a + 1.5f * engine::Time::unscaledDeltaTime));
    title->SetText(WithRunningDots(current_, engine::Time::unscaledTime));
}

}  // namespace game
