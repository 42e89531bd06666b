/*
 * Sweeps a black panel over the screen in two halves and runs a caller's action between them.
 * Slide records the request, replaces any running sweep and stores the action in middleAction; the
 * Sliding routine then moves the panel to the centre, runs the action and moves it out. With the
 * constants here a full sweep takes about 1.3 real seconds: 0.5 in, two holds of 0.15, and 0.5
 * out.
 */
#include "ui/UIBlackslides.h"

#include "audio/SoundObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/UIRect.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIBlackslides)

void UIBlackslides::Describe(engine::Describer& d) { d.Field("rectTransform", rectTransform); }

// The offsets are one 1920 by 1080 reference screen away from the centre, so the panel starts and
// ends just out of view.
bool UIBlackslides::Positions(SlidingType type, engine::Vector2& start, engine::Vector2& end) {
    switch (type) {
        case SlidingType::LeftToRight: start = {-1920, 0}, end = {1920, 0}; return true;
        case SlidingType::RightToLeft: start = {1920, 0}, end = {-1920, 0}; return true;
        case SlidingType::TopToDown: start = {0, 1080}, end = {0, -1080}; return true;
        case SlidingType::DownToTop: start = {0, -1080}, end = {0, 1080}; return true;
    }
    return false;
}

void UIBlackslides::Slide(SlidingType slidingType, std::function<void()> action) {
    lastType = slidingType;
    ++slideCount;
    UIBlackslides* m = manager.get();
    if (!m) {
        if (action) action();
        return;
    }
    if (m->rectSliding.IsRunning()) {
        // The old routine must end before middleAction is replaced, or it could run the new action
        // in its own sweep.
        m->rectSliding.Stop();
        // The new sweep wins; the old action is dropped, which callers waiting on it must survive.
        if (m->middleAction) engine::Log::Warning("[UIBlackslides] A sweep was cancelled before its middle action ran");
    }
    m->middleAction = std::move(action);
    engine::Vector2 start, end;
    if (!Positions(slidingType, start, end)) {
        // A sweep stopped half-way must not leave the panel over the screen.
        m->ShowPanel(false);
        return;
    }
    m->rectSliding = m->StartRoutine(m->Sliding(start, end));
}

void UIBlackslides::ShowPanel(bool shown) {
    if (engine::UIRect* r = rectTransform.get()) r->gameObject()->SetActive(shown);
}

engine::Routine UIBlackslides::Sliding(engine::Vector2 start, engine::Vector2 end) {
    SoundObject::SingletonPlay("SwitchLevel");
    ShowPanel(true);
    float progress = 0;
    do {
        // At 60 frames a second each step adds 2/60, about 30 steps. The clamp makes the last one
        // land exactly on the centre.
        progress = engine::Mathf::Clamp01(progress + kSpeed * engine::Time::unscaledDeltaTime);
        if (engine::UIRect* r = rectTransform.get()) r->anchoredPosition = engine::Vector2::Lerp(start, {0, 0}, progress);
        co_await engine::WaitForEndOfFrame();
    } while (progress < 1);
    co_await engine::WaitForSecondsRealtime(kHold);
    // Emptying middleAction before the call marks it as run, so a later Slide that cuts off the
    // second half logs no warning.
    std::function<void()> action = std::move(middleAction);
    middleAction = nullptr;
    if (action) action();
    co_await engine::WaitForSecondsRealtime(kHold);
    progress = 0;
    do {
        progress = engine::Mathf::Clamp01(progress + kSpeed * engine::Time::unscaledDeltaTime);
        if (engine::UIRect* r = rectTransform.get()) r->anchoredPosition = engine::Vector2::Lerp({0, 0}, end, progress);
        co_await engine::WaitForEndOfFrame();
    } while (progress < 1);
    ShowPanel(false);
    rectSliding = {};
}

}  // namespace game
