// The ear of the mix. Distances for roll-off and panning are measured from its world position (x, y and z).
#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/Describe.h"

namespace engine {

class AudioListener final : public Component {
    BRAZIER_COMPONENT(AudioListener)
public:
    // The ear of the mix: the most recently enabled listener that is still enabled, or nullptr.
    static AudioListener* current();
    // Master gain of the whole mix.
    static inline float volume = 1;
    // A setting: silent while the window has lost focus.
    static inline bool muteWhenUnfocused = false;

    void OnEnable() override;
    void OnDisable() override;

private:
    static inline std::vector<AudioListener*> enabled_;
};

}  // namespace engine
