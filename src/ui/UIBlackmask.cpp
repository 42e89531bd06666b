/*
 * Fades one full-screen image to or from black through static calls that act on the registered
 * manager. Each fade is a routine whose handle is kept in mask, so a new request replaces the one
 * in progress. A fade sets its own starting colour first and does not continue from the current
 * opacity.
 */
#include "ui/UIBlackmask.h"

#include "engine/Time.h"
#include "engine/ui/Image.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIBlackmask)

void UIBlackmask::Describe(engine::Describer& d) {
    d.Field("Hidden", Hidden);
    d.Field("blackMask", blackMask);
}

void UIBlackmask::SetVisible() {
    if (UIBlackmask* m = manager.get())
        if (engine::Image* image = m->blackMask.get()) image->gameObject()->SetActive(true);
}

bool UIBlackmask::isShown() {
    UIBlackmask* m = manager.get();
    engine::Image* image = m ? m->blackMask.get() : nullptr;
    return image && image->gameObject()->activeSelf();
}

void UIBlackmask::ShowBlackMask(float speed) {
    UIBlackmask* m = manager.get();
    if (!m) return;
    m->mask.Stop();
    m->mask = m->StartRoutine(m->Showing(speed));
}

void UIBlackmask::HideBlackMask(float speed) {
    UIBlackmask* m = manager.get();
    if (!m) return;
    // Two running fades would both write the image's alpha. A fade-out stopped here or by
    // ShowBlackMask never reaches its Hidden event.
    m->mask.Stop();
    m->mask = m->StartRoutine(m->Hiding(speed));
}

engine::Routine UIBlackmask::Showing(float speed) {
    engine::Image* image = blackMask.get();
    if (!image) co_return;
    image->color = engine::Color(0, 0, 0, 0);
    image->gameObject()->SetActive(true);
    // A speed of 0 or less would never arrive: it covers at once.
    while (speed > 0 && image->color.a < 1) {
        image->color.a += engine::Time::deltaTime * speed;
        co_await engine::WaitForEndOfFrame();
        // The image may be destroyed during the wait, so it is looked up again before the next
        // write.
        image = blackMask.get();
        if (!image) co_return;
    }
    image->color = engine::Color(0, 0, 0, 1);
}

engine::Routine UIBlackmask::Hiding(float speed) {
    engine::Image* image = blackMask.get();
    if (!image) co_return;
    image->color = engine::Color(0, 0, 0, 1);
    image->gameObject()->SetActive(true);
    // A speed of 0 or less would leave the player in front of a black screen for good: it clears at once.
    while (speed > 0 && image->color.a > 0) {
        image->color.a -= engine::Time::deltaTime * speed;
        // Leaving before the wait switches the object off in the same frame its alpha reaches
        // zero.
        if (image->color.a <= 0) break;
        co_await engine::WaitForEndOfFrame();
        image = blackMask.get();
        if (!image) co_return;
    }
    image->gameObject()->SetActive(false);
    Hidden.Invoke();
}

}  // namespace game
