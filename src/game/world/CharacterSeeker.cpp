/*
 * Runs the eye in Update as one of three states, caught, searching or calm, and ShowEyes lights
 * the matching eye. Distance is measured in the plane from a point one unit above the node. The
 * phase timer counts only while the knight is in range, so a phase he walks out of goes on when he
 * returns.
 */
#include "game/world/CharacterSeeker.h"

#include "engine/Time.h"
#include "game/character/Character.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(CharacterSeeker)

void CharacterSeeker::Describe(engine::Describer& d) {
    Usable::Describe(d);
    d.Field("normalEye", normalEye);
    d.Field("redEye", redEye);
    d.Field("yellowEye", yellowEye);
    d.Field("distance", distance);
    d.Field("statusSwitching", statusSwitching);
    d.Field("speedOfColor", speedOfColor);
    d.Field("seekerEvent", seekerEvent);
}

void CharacterSeeker::ShowEyes(bool normal, bool red, bool yellow) {
    if (auto* g = normalEye.get()) g->SetActive(normal);
    if (auto* g = redEye.get()) g->SetActive(red);
    if (auto* g = yellowEye.get()) g->SetActive(yellow);
}

void CharacterSeeker::Update() {
    if (isShutdown) {
        ShowEyes(false, false, true);
        return;
    }
    Character* knight = Character::active.get();
    const engine::Vector3 eye = transform()->position() + engine::Vector3(0, 1, 0);
    if (knight && engine::Vector2::Distance(engine::Vector2(knight->transform()->position()), engine::Vector2(eye)) <= distance) {
        switchingDelay -= engine::Time::deltaTime;
        // The delay starts at 0, so the first frame in range already turns the eye red.
        if (switchingDelay <= 0) {
            switchingDelay = statusSwitching;
            isSearching_ = !isSearching_;
        }
        if (isSearching_) {
            ShowEyes(false, true, false);
            // The body's own speed: standing still is safe, any motion (a fall too) fills the gaze.
            if (knight->velocity().magnitude() > 0.25f) progress += engine::Time::deltaTime * speedOfColor;
            progress = engine::Mathf::Clamp01(progress);
            if (progress >= 1) {
                ShowEyes(false, false, true);
                isShutdown = true;
                seekerEvent.Invoke();
            }
            return;
        }
    }
    // Reached when he is out of range or the eye is calm, so the gaze must fill within one red
    // phase: with both defaults at 1, he has to move for nearly the whole second.
    progress = 0;
    ShowEyes(true, false, false);
}

}  // namespace game
