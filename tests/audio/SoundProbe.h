// Named sound emitters for tests of code that plays sounds: each has a one-second clip, so a play shows as a
// playing source, and the position it was played at stays on the emitter.
#pragma once

#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "audio/SoundObject.h"
#include "engine/GameObject.h"

namespace testutil {

class SoundProbes {
public:
    explicit SoundProbes(std::initializer_list<const char*> tags) {
        std::vector<float> tone(44100);
        for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.3f * std::sin(6.2831853f * 440 * i / 44100);
        auto clip = std::make_shared<engine::AudioClip>("test/probe", 1, 44100, std::move(tone));
        for (const char* tag : tags) {
            engine::GameObject* go = engine::GameObject::Create(std::string("Probe ") + tag);
            go->SetActive(false);
            auto* s = go->AddComponent<game::SoundObject>();
            s->singletonTag = tag;
            s->audioClip = engine::AudioClipRef(clip);
            go->SetActive(true);
        }
    }
    // Whether the emitter for `tag` has been played and is still sounding.
    static bool Played(const char* tag) {
        game::SoundObject* s = game::SoundObject::GetSingleton(tag);
        return s && s->audioSource && s->audioSource->isPlaying();
    }
    static engine::Vector2 PlayedAt(const char* tag) {
        game::SoundObject* s = game::SoundObject::GetSingleton(tag);
        return s ? s->pointOfSound : engine::Vector2{};
    }
};

}  // namespace testutil
