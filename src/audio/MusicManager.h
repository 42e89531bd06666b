// The background track: a small catalogue of named entries, each with optional variants played in turn.
// Playing goes through the "Music" sound emitter: switching only hands it a new clip, which it cross-fades to.
#pragma once

#include <string>
#include <vector>

#include "audio/SoundObject.h"
#include "engine/Describe.h"
#include "engine/audio/AudioClip.h"

namespace game {

class MusicManager : public engine::Component {
    BRAZIER_COMPONENT(MusicManager)
public:
    struct MusicData {
        std::string musicName;
        engine::AudioClipRef musicClip;
        std::vector<engine::AudioClipRef> musicVariants;

        // The variant at tick modulo their number, or musicClip without variants.
        const engine::AudioClipRef& audioClip() const;
        void Tick() { ++tick_; }
        int tick() const { return tick_; }
        void Describe(engine::Describer& d);

    private:
        int tick_ = 0;
    };

    static inline engine::Ref<MusicManager> musicManager;

    std::vector<MusicData> music;
    engine::Ref<SoundObject> musicSingleton;

    static void SwitchMusic(const std::string& name);
    // The first entry of that name, or nullptr.
    static MusicData* FindMusic(const std::string& name);
    // The chosen entry's name; "Main" without a manager or a choice.
    static std::string musicName();
    static bool isPlaying();

    void Describe(engine::Describer& d) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void Switch(const std::string& name);
    int targetMusic_ = -1;  // index into music; -1: none chosen
};

}  // namespace game
