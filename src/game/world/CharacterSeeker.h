// The watching eye: while the knight is near it turns red in phases, and a knight who moves while it is red
// fills its gaze; a full gaze catches him (the eye turns yellow for good and fires its event list).
#pragma once

#include "game/world/Usable.h"

namespace game {

class CharacterSeeker : public Usable {
    BRAZIER_COMPONENT(CharacterSeeker)
public:
    engine::Ref<engine::GameObject> normalEye, redEye, yellowEye;
    float distance = 5;
    float statusSwitching = 1;  // seconds per eye phase
    float speedOfColor = 1;
    engine::EventList seekerEvent;

    void Describe(engine::Describer& d) override;
    void Update() override;
    float GetProgress() override { return progress; }
    // Its progress is the gaze on the knight, not a use: no ring.
    float UseProgress(float) override { return 0; }
    bool isSearching() const { return isSearching_; }

private:
    void ShowEyes(bool normal, bool red, bool yellow);
    float switchingDelay = 0;
    bool isSearching_ = false;
    float progress = 0;
};

}  // namespace game
