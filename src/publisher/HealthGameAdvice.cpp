/*
 * A notice already shown destroys itself at once; otherwise a timer marks it shown, removes it and
 * runs Destroing.
 */
#include "publisher/HealthGameAdvice.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(HealthGameAdvice)

void HealthGameAdvice::Start() {
    if (IsShown) {
        engine::Destroy(gameObject());
        return;
    }
    Invoke(
        [this] {
            IsShown = true;
            engine::Destroy(gameObject());
            if (auto done = Destroing) done();
        },
        showSeconds);
}

}  // namespace game
