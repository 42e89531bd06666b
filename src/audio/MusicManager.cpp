#include "audio/MusicManager.h"

#include "engine/Application.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(MusicManager)

const engine::AudioClipRef& MusicManager::MusicData::audioClip() const {
    if (musicVariants.empty()) return musicClip;
    return musicVariants[static_cast<std::size_t>(tick_) % musicVariants.size()];
}

void MusicManager::MusicData::Describe(engine::Describer& d) {
    d.Field("musicName", musicName);
    d.Field("musicClip", musicClip);
    d.Field("musicVariants", musicVariants);
}

void MusicManager::Describe(engine::Describer& d) {
    d.Field("music", music);
    d.Op("SwitchMusic", &MusicManager::Switch);
}

void MusicManager::Awake() { musicManager = this; }

void MusicManager::Start() {
    musicSingleton = SoundObject::GetSingleton("Music");
    targetMusic_ = -1;
    Switch("Main");
}

void MusicManager::Update() {
    if (!musicSingleton) {
        // The scene may build the "Music" emitter a frame after this manager started.
        if (SoundObject* s = SoundObject::GetSingleton("Music")) {
            musicSingleton = s;
            targetMusic_ = -1;
            Switch("Main");
        }
        return;
    }
    if (!engine::Application::isFocused || targetMusic_ < 0) return;
    if (!musicSingleton->IsPlaying()) {
        // The track ended (it does not loop): choose the same entry again, which moves on to its next variant.
        const std::string name = music[static_cast<std::size_t>(targetMusic_)].musicName;
        targetMusic_ = -1;
        Switch(name);
    }
}

void MusicManager::SwitchMusic(const std::string& name) {
    if (MusicManager* m = musicManager.get()) m->Switch(name);
}

void MusicManager::Switch(const std::string& name) {
    SoundObject* emitter = musicSingleton.get();
    if (!emitter) return;
    int found = -1;
    for (std::size_t i = 0; i < music.size() && found < 0; ++i)
        if (music[i].musicName == name) found = static_cast<int>(i);
    if (found < 0 || found == targetMusic_) return;
    targetMusic_ = found;
    MusicData& entry = music[static_cast<std::size_t>(found)];
    emitter->SetAudioClip(entry.audioClip());
    // An emitter without a source counts as playing and would never start: give it one.
    if (!emitter->audioSource) emitter->CreateSource();
    if (!emitter->IsPlaying()) {
        // Nothing is heard, so there is nothing to cross-fade from: start the new track at once rather than
        // replaying the old clip while it fades.
        if (engine::AudioSource* source = emitter->audioSource.get()) source->clip = emitter->audioClip;
        emitter->Play();
    }
    entry.Tick();
}

MusicManager::MusicData* MusicManager::FindMusic(const std::string& name) {
    MusicManager* m = musicManager.get();
    if (!m) return nullptr;
    for (auto& e : m->music)
        if (e.musicName == name) return &e;
    return nullptr;
}

std::string MusicManager::musicName() {
    MusicManager* m = musicManager.get();
    if (!m || m->targetMusic_ < 0 || m->targetMusic_ >= static_cast<int>(m->music.size())) return "Main";
    return m->music[static_cast<std::size_t>(m->targetMusic_)].musicName;
}

bool MusicManager::isPlaying() {
    MusicManager* m = musicManager.get();
    if (!m || !m->musicSingleton) return false;
    return m->musicSingleton->IsPlaying();
}

}  // namespace game
