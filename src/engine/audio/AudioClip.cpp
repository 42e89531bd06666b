#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "engine/Assets.h"
#include "engine/Describe.h"
#include "engine/Log.h"
#include "engine/audio/Synth.h"
#include "engine/audio/detail/AudioBackend.h"

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), frequency_(frequency > 0 ? frequency : 44100),
      data_(std::move(samples)) {
    if (data_.size() % channels_ != 0) data_.resize(data_.size() - data_.size() % channels_);
}

AudioClip::~AudioClip() { detail::AudioBackend::ReleaseClip(this); }

namespace AudioClips {
namespace {
namespace fs = std::filesystem;

struct Library {
    std::map<std::string, AudioClipPtr, std::less<>> clips;
    std::set<std::string, std::less<>> failed;
};
Library& Lib() {
    static Library lib;
    return lib;
}

bool LoadWav(const std::string& path, const std::string& name, AudioClipPtr& out) {
    SDL_AudioSpec wav;
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!SDL_LoadWAV(path.c_str(), &wav, &buffer, &length)) {
        Log::Error("[Audio] " + path + " is not a readable WAV file: " + SDL_GetError());
        return false;
    }
    const int channels = wav.channels >= 2 ? 2 : 1;
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, channels, wav.freq) < 0) {
        Log::Error("[Audio] " + path + ": unsupported sample format");
        SDL_FreeWAV(buffer);
        return false;
    }
    std::vector<Uint8> work(static_cast<std::size_t>(length) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::copy(buffer, buffer + length, work.begin());
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("[Audio] " + path + ": conversion failed");
        return false;
    }
    const int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    std::vector<float> samples(static_cast<std::size_t>(bytes) / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    out = std::make_shared<AudioClip>(name, channels, wav.freq, std::move(samples));
    return true;
}

AudioClipPtr LoadFromDisk(const std::string& name) {
    std::error_code ec;
    const std::string wav = Assets::Path(name + ".wav");
    if (fs::exists(wav, ec)) {
        AudioClipPtr clip;
        return LoadWav(wav, name, clip) ? clip : nullptr;
    }
    const std::string json = Assets::Path(name + ".json");
    if (fs::exists(json, ec)) {
        std::string text;
        if (!Assets::ReadText(json, text)) {
            Log::Error("[Audio] cannot read " + json);
            return nullptr;
        }
        // Parameter files under music/ are tunes; everything else is a sound effect.
        const bool isMusic = name.rfind("music/", 0) == 0;
        auto clip = isMusic ? Synth::MusicFromJson(text, name) : Synth::SoundFromJson(text, name);
        return clip;
    }
    Log::Error("[Audio] unknown clip '" + name + "' (no " + name + ".wav or " + name + ".json in the assets)");
    return nullptr;
}
}  // namespace

AudioClipPtr Load(std::string_view name) {
    if (name.empty()) return nullptr;
    Library& lib = Lib();
    if (auto it = lib.clips.find(name); it != lib.clips.end()) return it->second;
    if (lib.failed.count(name)) return nullptr;
    std::string key(name);
    AudioClipPtr clip = LoadFromDisk(key);
    if (!clip) {
        lib.failed.insert(key);
        return nullptr;
    }
    lib.clips.emplace(key, clip);
    return clip;
}

bool Exists(std::string_view name) {
    if (name.empty()) return false;
    if (Lib().clips.count(name)) return true;
    std::error_code ec;
    std::string n(name);
    return fs::exists(Assets::Path(n + ".wav"), ec) || fs::exists(Assets::Path(n + ".json"), ec);
}

void Add(AudioClipPtr clip) {
    if (!clip || clip->name().empty()) return;
    Lib().failed.erase(clip->name());
    Lib().clips[clip->name()] = std::move(clip);
}

void Clear() {
    Lib().clips.clear();
    Lib().failed.clear();
}
}  // namespace AudioClips

AudioClipRef::AudioClipRef(AudioClipPtr clip) : clip_(std::move(clip)), tried_(true) {
    if (clip_) name_ = clip_->name();
}

const AudioClip* AudioClipRef::Get() const { return Shared().get(); }

AudioClipPtr AudioClipRef::Shared() const {
    if (!clip_ && !tried_ && !name_.empty()) {
        tried_ = true;
        clip_ = AudioClips::Load(name_);
    }
    return clip_;
}

bool AudioClipRef::operator==(const AudioClipRef& o) const {
    if (clip_ && o.clip_) return clip_ == o.clip_;
    return name_ == o.name_ && (name_.empty() ? clip_ == o.clip_ : true);
}

void DescribeField(Describer& d, const char* name, AudioClipRef& ref) {
    std::string n = ref.name_;
    d.Value(name, n);
    if (d.reading() && n != ref.name_) {
        ref.name_ = std::move(n);
        ref.clip_.reset();
        ref.tried_ = false;
    }
}

}  // namespace engine
