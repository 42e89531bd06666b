// Sound data: PCM clips, the clip library ("sounds/CoinCollect" -> a recording or a synthesiser file) and the
// clip reference that components author by name.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Describer;

// Float PCM, mono or stereo (interleaved), at its own sample rate.
class AudioClip {
public:
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Sample frames (one value per channel each).
    int samples() const { return frequency_ > 0 && channels_ > 0 ? static_cast<int>(data_.size()) / channels_ : 0; }
    // Seconds.
    float length() const { return frequency_ > 0 ? static_cast<float>(samples()) / frequency_ : 0.0f; }
    const std::vector<float>& data() const { return data_; }

private:
    std::string name_;
    int channels_;
    int frequency_;
    std::vector<float> data_;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

namespace AudioClips {
// A clip by asset name, loaded once: assets/<name>.wav when that recording exists, else the synthesiser's
// parameter file assets/<name>.json. nullptr, logged once per name, when neither exists or it is malformed.
AudioClipPtr Load(std::string_view name);
// Whether a clip of that name could be found (a recording, a parameter file, or one added in code).
bool Exists(std::string_view name);
// Makes a clip made in code findable by its name (copies of objects refer to clips by name).
void Add(AudioClipPtr clip);
// Drops the cached clips (tests, hot reload); clips in use stay alive until released.
void Clear();

// Keeps what the synthesiser made in `folder` (created when needed), one file per parameter file, named by a
// hash of its text and of this program: a later start reads the samples instead of making them again. An
// empty folder (the default) keeps nothing on disk.
void SetCacheFolder(std::string folder);
// The folder for that: $XDG_CACHE_HOME/brazier/audio, or ~/.cache/brazier/audio.
std::string DefaultCacheFolder();
// Makes these clips on a worker thread, in order, while the main thread goes on (the boot's splash); a Load
// of one of them takes the worker's result, waiting for it only while it is being made.
void Prepare(std::vector<std::string> names);
// Every parameter file under these asset folders ("music", "sounds"), as clip names.
std::vector<std::string> ParameterFiles(const std::vector<std::string>& folders);
// Stops the worker (what it has not begun is dropped) and waits for it.
void StopPreparing();
}  // namespace AudioClips

// A clip field: authored as the clip's asset name, or holding a clip made in code. Resolved on first use.
class AudioClipRef {
public:
    AudioClipRef() = default;
    AudioClipRef(std::string name) : name_(std::move(name)) {}
    AudioClipRef(const char* name) : name_(name) {}
    AudioClipRef(AudioClipPtr clip);

    const std::string& name() const { return name_; }
    bool empty() const { return name_.empty() && !clip_; }
    // nullptr for an empty reference or a clip that cannot be loaded.
    const AudioClip* Get() const;
    AudioClipPtr Shared() const;
    explicit operator bool() const { return Get() != nullptr; }
    // Two references are equal when they name the same clip.
    bool operator==(const AudioClipRef& o) const;

    friend void DescribeField(Describer& d, const char* name, AudioClipRef& ref);

private:
    std::string name_;
    mutable AudioClipPtr clip_;
    mutable bool tried_ = false;
};

}  // namespace engine
