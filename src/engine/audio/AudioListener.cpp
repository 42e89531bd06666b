/*
 * Keeps enabled listeners in enabling order, so disabling the newest hands the ear back to the one
 * before it.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace engine {

BRAZIER_REGISTER_COMPONENT(AudioListener)

AudioListener* AudioListener::current() { return enabled_.empty() ? nullptr : enabled_.back(); }

void AudioListener::OnEnable() {
    std::erase(enabled_, this);
    enabled_.push_back(this);
}

void AudioListener::OnDisable() { std::erase(enabled_, this); }

}  // namespace engine
