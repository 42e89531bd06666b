// Every sound of the game: an authored emitter that owns one audio source and decides each frame where that
// source stands and how loud it is. Most emitters are singletons, found by their tag ("CoinCollect") and played
// with SingletonPlay, optionally at a world position.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Describe.h"
#include "engine/Registry.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioCurve.h"
#include "engine/audio/AudioSource.h"
#include "audio/SoundZones.h"

namespace game {

enum class SoundType { World = 0, UI = 1, Music = 2 };

enum class SoundPositionDependence { Point = 0, Child = 1, Line = 2, Box = 3, Existance = 4, Camera = 5, Listener = 6 };

}  // namespace game

template <>
struct engine::EnumTraits<game::SoundType> {
    static constexpr EnumEntry<game::SoundType> entries[] = {
        {game::SoundType::World, "World"}, {game::SoundType::UI, "UI"}, {game::SoundType::Music, "Music"}};
};

template <>
struct engine::EnumTraits<game::SoundPositionDependence> {
    using D = game::SoundPositionDependence;
    static constexpr EnumEntry<D> entries[] = {{D::Point, "Point"}, {D::Child, "Child"},         {D::Line, "Line"},
                                               {D::Box, "Box"},     {D::Existance, "Existance"}, {D::Camera, "Camera"},
                                               {D::Listener, "Listener"}};
};

namespace game {

class SoundObject : public engine::Component {
    BRAZIER_COMPONENT(SoundObject)
public:
    static constexpr int SOUND_BUFFER_SIZE = 800;
    static inline engine::Registry<SoundObject, SOUND_BUFFER_SIZE> sounds;
    // The emitter that answers for each tag: the first one created, until it is destroyed.
    static inline std::map<std::string, engine::Ref<SoundObject>, std::less<>> singletons;

    bool isMuted = false;
    bool isCreateOnEnable = false;
    bool isPlayOnCreate = false;
    bool isLooped = false;
    bool isSelfDestroy = false;
    float extraDestroyTime = 0;
    std::string singletonTag;
    engine::AudioClipRef audioClip;
    engine::Ref<engine::AudioSource> audioSource;
    std::vector<engine::AudioClipRef> shuffleClips;
    bool isLerpMuteEnabled = false;
    float lerpMuteSpeed = 0;
    float soundChangeSpeed = 1;
    bool useRandomPitchOffset = false;
    float randomPitchOffset = 0;
    float pitchOffset = 0;
    bool useRandomVolumeOffset = false;
    float randomVolumeOffset = 0;
    float volumeOffset = 0;
    bool useLoopDelayedRestart = false;
    float loopRestartTime = 0;
    float loopRestartDelay = 0;
    SoundType soundType = SoundType::World;
    SoundPositionDependence positionDependence = SoundPositionDependence::Point;
    engine::Vector2 pointOfSound;
    engine::Ref<engine::GameObject> existanceObjectXSound;
    engine::Ref<SoundBoxZone> boxZoneXSound;
    engine::Ref<SoundLineZone> lineZoneXSound;
    bool useCustomCurve = false;
    engine::AudioCurve customCurve = engine::AudioCurve::LinearFade();

    // ---- properties with their clamps
    float pitch() const { return pitch_; }
    float volume() const { return volume_; }
    float minDistance() const { return minDistance_; }
    float maxDistance() const { return maxDistance_; }
    float lerpMuteValue() const { return lerpMuteValue_; }
    float soundChangeScale() const { return soundChangeScale_; }
    void SetMinDistance(float v);
    void SetMaxDistance(float v);

    // ---- playing by name
    static void SingletonPlay(std::string_view tag);
    static void SingletonPlay(std::string_view tag, engine::Vector2 position);
    static void SingletonPlay(std::string_view tag, engine::Vector3 position) {
        SingletonPlay(tag, engine::Vector2(position));
    }
    static SoundObject* GetSingleton(std::string_view tag);
    // The last request by name, whether or not an emitter answered it, and how many there were: what the
    // developer panel shows, and what tests of the callers check.
    static inline std::string lastSingletonName;
    static inline engine::Vector3 lastSingletonPosition;
    static inline int singletonCount = 0;
    // Accepted for the advert overlay; muting there is not wanted, so these change nothing.
    static void ForceSwitchEnable(bool enable);
    void _ForcedSwitchEnable(bool enable);

    // ---- the emitter
    void CreateSource();
    void Play();
    void Stop();
    // True while no source exists yet, else whether the source plays.
    bool IsPlaying() const;
    // 1 without a source, else the playback time in seconds.
    float GetSoundCurrentTime() const;
    // 0 without a source or clip, else the clip's length in seconds.
    float GetSoundFullTime() const;
    void UpdateSound(float deltaTime);

    // ---- chainable setters
    SoundObject* SetAudioClip(const engine::AudioClipRef& clip);
    SoundObject* SetLoopStatus(bool loop);
    SoundObject* SetSoundType(SoundType type);
    SoundObject* SetVolume(float v);
    SoundObject* SetPitch(float p);
    SoundObject* RandomizeVolume(float range);
    SoundObject* RandomizePitch(float range);
    SoundObject* SetDistance(float max, float min);
    SoundObject* SetDependenceType(SoundPositionDependence mode);
    SoundObject* SetPointDependence(engine::Vector2 point);
    SoundObject* SetLineDependence(SoundLineZone* line);
    SoundObject* SetBoxDependence(SoundBoxZone* box);
    SoundObject* SetExistanceDependence(engine::GameObject* object);
    SoundObject* SetLerpMuteMultiply(float v);
    SoundObject* SetLerpMuteStatus(bool status);
    SoundObject* SelfDestroyAudioByLength(bool destroy, float extra);
    SoundObject* ForceDestroySource();

    void Describe(engine::Describer& d) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Forwarding of Play and Stop to the emitter that answers for the tag: this one, another one, or none.
    SoundObject* Answering();
    void DrawOffsets();
    // Step 2 of UpdateSound: where the source stands.
    void PlaceSource();
    void ApplyClamps();
    static bool IsGamePaused();

    float pitch_ = 1;
    float volume_ = 1;
    float minDistance_ = 1;
    float maxDistance_ = 25;
    float lerpMuteValue_ = 1;
    float soundChangeScale_ = 1;
};

}  // namespace game
