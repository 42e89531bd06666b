/*
 * Runs the emitters: a play request by tag finds the registered emitter, which builds its audio
 * source on first use, draws its random offsets and starts it. From then on Update hands each
 * frame to UpdateSound, which cross-fades a changed clip, places the source and multiplies the
 * volume together. The setters mostly store values that this frame step or the next Play picks up.
 * Emitters with the same tag share the registered one: Play and Stop are passed on to it, while
 * the other methods act on the emitter they are called on.
 */
#include "audio/SoundObject.h"

#include <algorithm>
#include <cfloat>
#include <set>

#include "audio/SoundListener.h"
#include "audio/SoundManager.h"
#include "core/MathPlus.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/flow/GameRules.h"

namespace game {

using engine::Vector2;
using engine::Vector3;

BRAZIER_REGISTER_COMPONENT(SoundObject)

void SoundObject::Describe(engine::Describer& d) {
    d.Field("isMuted", isMuted);
    d.Field("isCreateOnEnable", isCreateOnEnable);
    d.Field("isPlayOnCreate", isPlayOnCreate);
    d.Field("isLooped", isLooped);
    d.Field("isSelfDestroy", isSelfDestroy);
    d.Field("extraDestroyTime", extraDestroyTime);
    d.Field("singletonTag", singletonTag);
    d.Field("audioClip", audioClip);
    d.Field("audioSource", audioSource);
    d.Field("shuffleClips", shuffleClips);
    d.Field("pitch", pitch_);
    d.Field("volume", volume_);
    d.Field("minDistance", minDistance_);
    d.Field("maxDistance", maxDistance_);
    d.Field("isLerpMuteEnabled", isLerpMuteEnabled);
    d.Field("lerpMuteSpeed", lerpMuteSpeed);
    d.Field("lerpMuteValue", lerpMuteValue_);
    d.Field("soundChangeSpeed", soundChangeSpeed);
    d.Field("useRandomPitchOffset", useRandomPitchOffset);
    d.Field("randomPitchOffset", randomPitchOffset);
    d.Field("useRandomVolumeOffset", useRandomVolumeOffset);
    d.Field("randomVolumeOffset", randomVolumeOffset);
    d.Field("useLoopDelayedRestart", useLoopDelayedRestart);
    d.Field("loopRestartTime", loopRestartTime);
    d.Field("loopRestartDelay", loopRestartDelay);
    d.Field("soundType", soundType);
    d.Field("positionDependence", positionDependence);
    d.Field("pointOfSound", pointOfSound);
    d.Field("existanceObjectXSound", existanceObjectXSound);
    d.Field("boxZoneXSound", boxZoneXSound);
    d.Field("lineZoneXSound", lineZoneXSound);
    d.Field("useCustomCurve", useCustomCurve);
    d.Field("customCurve", customCurve);
    // Loading writes straight into the private fields and bypasses the setters, so the ranges are
    // restored here.
    if (d.reading()) ApplyClamps();
    d.Op("Play", &SoundObject::Play);
    d.Op("Stop", &SoundObject::Stop);
}

// The order matters: the minimum is fitted under the maximum first, then the maximum is held at or
// above the result. A pair of 30 and 25 becomes 25 and 25. The inner max keeps the upper bound
// from going below 0, which std::clamp does not allow: a maximum of -5 ends with both at 0.
void SoundObject::ApplyClamps() {
    pitch_ = std::clamp(pitch_, 0.0f, 2.0f);
    volume_ = std::clamp(volume_, 0.0f, 1.0f);
    lerpMuteValue_ = std::clamp(lerpMuteValue_, 0.0f, 1.0f);
    minDistance_ = std::clamp(minDistance_, 0.0f, std::max(0.0f, maxDistance_));
    maxDistance_ = std::clamp(maxDistance_, minDistance_, FLT_MAX);
}

// Each bound is limited by the other's present value, so to raise both, set the maximum first. An
// existing source keeps its distances; only CreateSource and SetDistance pass them on.
void SoundObject::SetMinDistance(float v) { minDistance_ = std::clamp(v, 0.0f, maxDistance_); }
void SoundObject::SetMaxDistance(float v) { maxDistance_ = std::clamp(v, minDistance_, FLT_MAX); }

bool SoundObject::IsGamePaused() { return GameRules::isPaused; }

// ---- creation

void SoundObject::Awake() {
    ApplyClamps();
    sounds.Register(this);  // a full registry leaves the emitter unlisted; it works all the same
    // Registration comes before the Play below, which looks the tag up. A tag whose emitter is
    // gone keeps its empty entry, and this one takes it over; otherwise Answering would return
    // nullptr and the emitter would stay silent. A second living emitter leaves the entry alone
    // and its Play goes to the first.
    if (!singletonTag.empty()) {
        auto it = singletons.find(singletonTag);
        if (it == singletons.end()) singletons.emplace(singletonTag, engine::Ref<SoundObject>(this));
        else if (!it->second) it->second = this;
    }
    if (isCreateOnEnable) CreateSource();
    if (isPlayOnCreate) Play();
}

void SoundObject::OnDestroy() {
    // A shared source outlives its emitter; a loop left behind would play on for good, so let it end.
    if (engine::AudioSource* s = audioSource.get(); s && s->gameObject() && !s->transform()->IsChildOf(transform()))
        s->loop = false;
}

// Called for each play, so repeats vary: a randomPitchOffset of 0.1 on pitch 1 gives 0.9 to 1.1.
// With its flag off, an offset keeps the value it had.
void SoundObject::DrawOffsets() {
    if (useRandomPitchOffset) pitchOffset = engine::Random::Range(-randomPitchOffset, randomPitchOffset);
    if (useRandomVolumeOffset) volumeOffset = engine::Random::Range(-randomVolumeOffset, randomVolumeOffset);
}

// Does nothing when a source exists, so Play and Stop can call it every time.
void SoundObject::CreateSource() {
    if (audioSource) return;
    const bool tagged = !singletonTag.empty();
    const std::string name = gameObject()->name + (tagged ? ": Singleton_" + singletonTag : ": AudioSource");
    engine::Transform* parent = nullptr;
    // An untagged or Child source hangs under the emitter and goes with it; other tagged sources
    // hang under the manager and outlive the emitter.
    if (!tagged || positionDependence == SoundPositionDependence::Child) {
        parent = transform();
    } else if (SoundManager* manager = SoundManager::soundManager.get()) {
        parent = manager->transform();
    }
    engine::GameObject* holder = engine::GameObject::Create(name, parent);
    if (parent) {
        holder->transform()->SetLocalPosition({0, 0, 0});
    } else {
        // No manager: the source stands at the root of the emitter's own scene.
        engine::World::Get().SetSceneOfTree(holder, gameObject()->scene());
        holder->transform()->SetPosition(transform()->position());
    }
    auto* source = holder->AddComponent<engine::AudioSource>();
    source->playOnAwake = false;
    DrawOffsets();
    source->pitch = std::max(0.0f, pitchOffset + pitch_);
    // Silent until the UpdateSound at the end works out the real volume.
    source->volume = 0;
    if (soundType == SoundType::World) {
        source->spatialBlend = 1;
    } else {
        source->spatialBlend = 0;
        source->reverbZoneMix = 0;
    }
    source->minDistance = minDistance_;
    // The source gets double the emitter's distance: 25 becomes 50.
    source->maxDistance = 2 * maxDistance_;
    source->clip = audioClip;
    source->loop = isLooped;
    // The curve is handed over for completeness; linear roll-off is what applies.
    if (useCustomCurve) source->customRolloffCurve = customCurve;
    else if (SoundManager* manager = SoundManager::soundManager.get()) source->customRolloffCurve = manager->defaultRolloff;
    source->rolloffMode = engine::AudioRolloffMode::Linear;
    source->dopplerLevel = 0;
    // Must be set before UpdateSound, which returns at once without a source. That call places the
    // source and sets its volume now instead of at the next Update.
    audioSource = source;
    UpdateSound(engine::Time::unscaledDeltaTime);
}

// ---- playing

SoundObject* SoundObject::Answering() {
    if (singletonTag.empty()) return this;
    auto it = singletons.find(singletonTag);
    // A tag that no Awake has registered, such as one assigned later in code, leaves the emitter
    // to answer for itself.
    if (it == singletons.end()) return this;
    return it->second.get();  // nullptr once the registered emitter is gone
}

// Passing on ends after one hop while tags stay as registered, because the registered emitter
// finds itself under the same tag.
void SoundObject::Play() {
    SoundObject* target = Answering();
    if (!target) return;
    if (target != this) {
        target->Play();
        return;
    }
    CreateSource();
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    // The new pitch applies at once, the new volume offset from the next UpdateSound.
    DrawOffsets();
    // A pitch of 0.2 with an offset of -0.5 gives 0, not a negative pitch.
    source->pitch = std::max(0.0f, pitchOffset + pitch_);
    if (!shuffleClips.empty()) {
        audioClip = shuffleClips[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(shuffleClips.size())))];
        // Both clips change together; if only audioClip did, UpdateSound would see a difference
        // and start a cross-fade.
        source->clip = audioClip;
    }
    source->Play();
}

// Builds a missing source too, which the positioned SingletonPlay relies on.
void SoundObject::Stop() {
    SoundObject* target = Answering();
    if (!target) return;
    if (target != this) {
        target->Stop();
        return;
    }
    CreateSource();
    if (engine::AudioSource* source = audioSource.get()) source->Stop();
}

bool SoundObject::IsPlaying() const {
    const engine::AudioSource* source = audioSource.get();
    // Counting a missing source as playing keeps the delayed restart in Update from starting an
    // emitter that never had one.
    return !source || source->isPlaying();
}

// Without a source this gives 1 against GetSoundFullTime's 0, so the sound compares as past its
// end.
float SoundObject::GetSoundCurrentTime() const {
    const engine::AudioSource* source = audioSource.get();
    return source ? source->time() : 1.0f;
}

float SoundObject::GetSoundFullTime() const {
    const engine::AudioSource* source = audioSource.get();
    if (!source) return 0;
    // The source's own clip is measured, so during a cross-fade this is still the old clip's
    // length.
    const engine::AudioClip* clip = source->clip.Get();
    return clip ? clip->length() : 0.0f;
}

// Gives nullptr both for an unknown tag and for one whose emitter has been destroyed.
SoundObject* SoundObject::GetSingleton(std::string_view tag) {
    auto it = singletons.find(tag);
    return it == singletons.end() ? nullptr : it->second.get();
}

namespace {
// A name nobody authored is a content fault; say so once per name rather than on every play.
SoundObject* FindForPlay(std::string_view tag) {
    SoundObject* s = SoundObject::GetSingleton(tag);
    if (!s) {
        static std::set<std::string, std::less<>> reported;
        if (reported.emplace(tag).second)
            engine::Log::Warning("[SoundSystem] No sound is registered as '" + std::string(tag) + "'");
    }
    return s;
}
}  // namespace

// Leaves lastSingletonPosition alone, so that still holds the last request made with a position.
void SoundObject::SingletonPlay(std::string_view tag) {
    lastSingletonName = tag;
    ++singletonCount;
    if (SoundObject* s = FindForPlay(tag)) s->Play();
}

void SoundObject::SingletonPlay(std::string_view tag, Vector2 position) {
    lastSingletonName = tag;
    lastSingletonPosition = Vector3(position.x, position.y, 0);
    ++singletonCount;
    SoundObject* s = FindForPlay(tag);
    if (!s) return;
    // Stop silences the old sound before the source moves and creates a source if there is none,
    // so that PlaceSource has something to move before Play.
    s->Stop();
    s->pointOfSound = position;
    // The change lasts: a World emitter authored with a Box stays at the point afterwards. UI and
    // Music emitters keep their mode and only store the point.
    if (s->soundType == SoundType::World) s->positionDependence = SoundPositionDependence::Point;
    s->PlaceSource();
    s->Play();
}

void SoundObject::ForceSwitchEnable(bool) {}
void SoundObject::_ForcedSwitchEnable(bool) {}

// ---- each frame

void SoundObject::Update() {
    const float dt = engine::Time::unscaledDeltaTime;  // fades go on while the game is paused
    // The wait runs only while the source is silent, so it is the gap between the end of one play
    // and the next start. The first gap is the authored loopRestartDelay, later ones are
    // loopRestartTime. A plain Stop counts as silence too, so the sound comes back after the wait.
    if (!IsPlaying() && useLoopDelayedRestart) {
        loopRestartDelay -= dt;
        if (loopRestartDelay <= 0) {
            loopRestartDelay = loopRestartTime;
            Play();
        }
    }
    if (engine::AudioSource* source = audioSource.get()) {
        if (SoundListener* listener = SoundListener::instance.get()) {
            Vector3 p = source->transform()->position();
            // The UpdateSound below writes the depth again in modes that set a position; the ear's
            // depth stays where PlaceSource leaves the source alone, as with Existance.
            p.z = listener->EarPosition().z;
            source->transform()->SetPosition(p);
        }
    }
    UpdateSound(dt);
}

void SoundObject::PlaceSource() {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    engine::Transform* st = source->transform();
    SoundListener* listener = SoundListener::instance.get();
    const bool world = soundType == SoundType::World;
    // A World emitter without its object changes to Child for good, so its warning is not repeated
    // each frame. The source itself moves to the emitter at the next call.
    auto fallBack = [&] {
        if (world) positionDependence = SoundPositionDependence::Child;
    };
    switch (positionDependence) {
        case SoundPositionDependence::Point:
            st->SetPosition({pointOfSound.x, pointOfSound.y, 0});
            break;
        case SoundPositionDependence::Line: {
            Vector3 a, b;
            const engine::Transform* space = nullptr;
            if (!SoundZones::LineOf(lineZoneXSound.get(), a, b, space)) {
                engine::Log::Warning("[SoundSystem] Dependence Line need object assigned!");
                fallBack();
                break;
            }
            if (!listener) break;  // nothing to be near to: keep the last place
            // With a space, the line's ends are local to it, so the ear is taken into that space
            // for the comparison and the result is brought back to world coordinates.
            const Vector3 ear = space ? space->InverseTransformPoint(listener->EarPosition()) : listener->EarPosition();
            Vector3 nearest = MathPlus::GetClosestPointOnLineSegment(a, b, ear);
            if (space) nearest = space->TransformPoint(nearest);
            st->SetPosition({nearest.x, nearest.y, 0});
            break;
        }
        case SoundPositionDependence::Box: {
            Vector2 centre, half;
            if (!SoundZones::BoxOf(boxZoneXSound.get(), centre, half)) {
                engine::Log::Warning("[SoundSystem] Dependence Box need object be assigned! Object: " + gameObject()->name);
                fallBack();
                break;
            }
            if (!listener) break;
            const Vector3 ear = listener->EarPosition();
            // The point of the box nearest the ear: for a centre of (0, 0) and half size (5, 2),
            // an ear at (8, 1) puts the source at (5, 1). With the ear inside the box, the source
            // sits right at its x and y.
            st->SetPosition({std::clamp(ear.x, centre.x - half.x, centre.x + half.x),
                             std::clamp(ear.y, centre.y - half.y, centre.y + half.y), 0});
            break;
        }
        case SoundPositionDependence::Existance:
            if (!existanceObjectXSound) {
                engine::Log::Warning("[SoundSystem] Dependence Existance need object be assigned!");
                fallBack();
                break;
            }
            // This mode moves nothing. It drives the mute fade instead: the sound fades out while
            // the object is active and returns while it is not, overriding SetLerpMuteStatus.
            isLerpMuteEnabled = existanceObjectXSound->activeInHierarchy();
            break;
        case SoundPositionDependence::Camera: {
            Vector3 cam;
            if (SoundZones::CameraPosition(cam)) st->SetPosition({cam.x, cam.y, 0});
            break;
        }
        case SoundPositionDependence::Listener:
            if (listener) {
                const Vector3 ear = listener->EarPosition();
                st->SetPosition({ear.x, ear.y, 0});
            }
            break;
        case SoundPositionDependence::Child:
        default:
            // Copied each time because a tagged source may hang under the manager and would not
            // follow the emitter by itself.
            st->SetPosition(transform()->position());
            break;
    }
}

// The volume is a product, so one factor at zero silences the sound: volume 0.8 with offset -0.1,
// half way through a clip change and nothing else muting, gives 0.7 * 0.5 = 0.35. Without a source
// nothing advances, the fades included.
void SoundObject::UpdateSound(float deltaTime) {
    engine::AudioSource* source = audioSource.get();
    if (!source) return;
    // 1. A changed clip fades the old one out, swaps, and fades the new one in.
    if (source->clip == audioClip) {
        // At soundChangeSpeed 2 a swap takes half a second down and half a second up. If the old
        // clip is set again before the swap, the scale simply climbs back from where it was.
        soundChangeScale_ = std::min(1.0f, soundChangeScale_ + soundChangeSpeed * deltaTime);
    } else {
        soundChangeScale_ = std::max(0.0f, soundChangeScale_ - soundChangeSpeed * deltaTime);
        // Steps that add up to exactly 1 leave a rounding crumb above 0; the fade is over in that frame all the same.
        if (soundChangeScale_ <= 1e-4f) {
            soundChangeScale_ = 0;
            source->Stop();
            // Once the clips match, the next frame takes the rising branch. An empty audioClip
            // leaves the source stopped.
            source->clip = audioClip;
            if (audioClip.Get()) source->Play();
            engine::Log::Info("[SoundSystem] Sound changed!");
        }
    }
    // 2. Where it stands.
    PlaceSource();
    // 3. The fade.
    const float step = lerpMuteSpeed * deltaTime;
    // A lerpMuteSpeed of 0.5 takes two seconds from full to silent; at 0 the value stays put
    // whatever the flag says.
    lerpMuteValue_ = std::clamp(lerpMuteValue_ + (isLerpMuteEnabled ? -step : step), 0.0f, 1.0f);
    // 4. The switches: music follows the music switch, everything else the sound switch; the world is
    // silent while the game is paused.
    float gate = soundType == SoundType::Music ? SoundManager::musicVolume() : SoundManager::soundVolume();
    // Only the volume drops: the source plays on unheard during the pause, and UI and music stay
    // audible.
    if (soundType == SoundType::World && IsGamePaused()) gate = 0;
    // 5. The volume.
    source->volume = (isMuted ? 0.0f : 1.0f) * (volume_ + volumeOffset) * gate * soundChangeScale_ * lerpMuteValue_;
}

// ---- setters

SoundObject* SoundObject::SetAudioClip(const engine::AudioClipRef& clip) {
    // The source is not touched here; UpdateSound notices the difference and cross-fades. Set
    // before the source exists, the clip is used directly, without a fade.
    audioClip = clip;
    return this;
}

SoundObject* SoundObject::SetLoopStatus(bool loop) {
    isLooped = loop;
    if (engine::AudioSource* source = audioSource.get()) {
        source->loop = loop;
        // Starts a silent source even when loop is false, and directly, so no new offsets or
        // shuffled clip are drawn.
        if (!source->isPlaying()) source->Play();
    }
    return this;
}

SoundObject* SoundObject::SetSoundType(SoundType type) {
    soundType = type;
    // Only the blend follows at once. The reverb mix is set in CreateSource alone, and the volume
    // switch changes at the next UpdateSound.
    if (engine::AudioSource* source = audioSource.get()) source->spatialBlend = type == SoundType::World ? 1.0f : 0.0f;
    return this;
}

SoundObject* SoundObject::SetVolume(float v) {
    volume_ = std::clamp(v, 0.0f, 1.0f);
    return this;
}

// Heard from the next Play, since UpdateSound leaves the pitch alone; a new volume is heard at the
// next UpdateSound.
SoundObject* SoundObject::SetPitch(float p) {
    pitch_ = std::clamp(p, 0.0f, 2.0f);
    return this;
}

SoundObject* SoundObject::RandomizeVolume(float range) {
    randomVolumeOffset = range;
    useRandomVolumeOffset = true;
    // Drawn now so that a sound already playing changes at the next UpdateSound; later plays draw
    // again.
    volumeOffset = engine::Random::Range(-range, range);
    return this;
}

// Unlike the volume offset, this one reaches the source only at the next Play.
SoundObject* SoundObject::RandomizePitch(float range) {
    randomPitchOffset = range;
    useRandomPitchOffset = true;
    pitchOffset = engine::Random::Range(-range, range);
    return this;
}

// Note the order of the arguments: maximum first. The stored minimum is held to the old maximum:
// from 1 and 25, a call with (60, 30) stores 25 and 60.
SoundObject* SoundObject::SetDistance(float max, float min) {
    minDistance_ = std::clamp(min, 0.0f, maxDistance_);
    maxDistance_ = std::clamp(max, minDistance_, FLT_MAX);
    // A live source takes the numbers as given, neither clamped nor doubled.
    if (engine::AudioSource* source = audioSource.get()) {
        source->minDistance = min;
        source->maxDistance = max;
    }
    return this;
}

// UI and Music emitters ignore the request. For World the source moves at the next UpdateSound,
// not here.
SoundObject* SoundObject::SetDependenceType(SoundPositionDependence mode) {
    if (soundType == SoundType::World) positionDependence = mode;
    return this;
}

// The mode is set before PlaceSource, which reads it, so a Play right after already sounds from
// the new place. Without a source that call does nothing, and CreateSource places it later. The
// line, box and object setters below work alike.
SoundObject* SoundObject::SetPointDependence(Vector2 point) {
    pointOfSound = point;
    if (soundType == SoundType::World) positionDependence = SoundPositionDependence::Point;
    PlaceSource();
    return this;
}

SoundObject* SoundObject::SetLineDependence(SoundLineZone* line) {
    lineZoneXSound = line;
    if (soundType == SoundType::World) positionDependence = SoundPositionDependence::Line;
    PlaceSource();
    return this;
}

SoundObject* SoundObject::SetBoxDependence(SoundBoxZone* box) {
    boxZoneXSound = box;
    if (soundType == SoundType::World) positionDependence = SoundPositionDependence::Box;
    PlaceSource();
    return this;
}

// A null object makes a World emitter with a source warn and change to Child at once.
SoundObject* SoundObject::SetExistanceDependence(engine::GameObject* object) {
    existanceObjectXSound = object;
    if (soundType == SoundType::World) positionDependence = SoundPositionDependence::Existance;
    PlaceSource();
    return this;
}

SoundObject* SoundObject::SetLerpMuteMultiply(float v) {
    lerpMuteValue_ = std::clamp(v, 0.0f, 1.0f);
    return this;
}

SoundObject* SoundObject::SetLerpMuteStatus(bool status) {
    isLerpMuteEnabled = status;
    return this;
}

SoundObject* SoundObject::SelfDestroyAudioByLength(bool destroy, float extra) {
    // The destruction step this asks for does not exist: nothing happens when it would fall due.
    isSelfDestroy = destroy;
    extraDestroyTime = extra;
    return this;
}

// Acts on this emitter's own source, without looking up the tag. Clearing the reference lets the
// next Play or Stop build a new source; until then IsPlaying reports true.
SoundObject* SoundObject::ForceDestroySource() {
    if (engine::AudioSource* source = audioSource.get()) engine::Destroy(source->gameObject());
    audioSource = nullptr;
    return this;
}

}  // namespace game
