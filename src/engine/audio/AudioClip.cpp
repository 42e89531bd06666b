/*
 * Turns clip names into shared PCM clips. Load asks the library, then the list of failed names,
 * then the background worker, and last the disk, where a WAV recording wins over a parameter file
 * whose synthesised samples may come from the cache folder. The worker runs the same disk path and
 * hands its results over through Preparer, under that struct's mutex. The library itself has no
 * lock, so Load, Add, Clear, Exists and Prepare belong on one thread. AudioClipRef sits on top and
 * calls Load at its first use.
 */
#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/Assets.h"
#include "engine/Describe.h"
#include "engine/Log.h"
#include "engine/audio/Synth.h"
#include "engine/audio/detail/AudioBackend.h"

namespace engine {

// Channel counts other than 2 become 1 and a frequency of 0 or less becomes 44100, so the
// divisions in samples() and length() have usable divisors.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels == 2 ? 2 : 1), frequency_(frequency > 0 ? frequency : 44100),
      data_(std::move(samples)) {
    // Drops a trailing partial frame: 7 values in a stereo clip become 6.
    if (data_.size() % channels_ != 0) data_.resize(data_.size() - data_.size() % channels_);
}

// The backend is told while the samples still exist, since members are destroyed after this body
// has run.
AudioClip::~AudioClip() { detail::AudioBackend::ReleaseClip(this); }

namespace AudioClips {
namespace {
namespace fs = std::filesystem;

struct Library {
    std::map<std::string, AudioClipPtr, std::less<>> clips;
    // Names that failed to load. Load answers null for them without touching the disk until Add or
    // Clear removes them.
    std::set<std::string, std::less<>> failed;
};
Library& Lib() {
    static Library lib;
    return lib;
}

// Decodes to float at the file's own rate; SDL's converter brings files with more than two
// channels down to stereo.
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
    // SDL converts in place, so the buffer must hold the largest intermediate size, len_mult times
    // the input, and not just the input.
    std::vector<Uint8> work(static_cast<std::size_t>(length) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
    std::copy(buffer, buffer + length, work.begin());
    SDL_FreeWAV(buffer);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("[Audio] " + path + ": conversion failed");
        return false;
    }
    // len_cvt is the size after conversion. When none was needed the bytes are native floats
    // already and the original length stands.
    const int bytes = cvt.needed ? cvt.len_cvt : static_cast<int>(length);
    std::vector<float> samples(static_cast<std::size_t>(bytes) / sizeof(float));
    std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    out = std::make_shared<AudioClip>(name, channels, wav.freq, std::move(samples));
    return true;
}

// ---- synthesised clips kept on disk

struct DiskCache {
    std::mutex mutex;
    std::string folder;
    uint64_t program = 0;  // the synthesiser is part of the program: another build makes its clips anew
};
DiskCache& Disk() {
    static DiskCache d;
    return d;
}

// Mixes in each byte by xor and then multiply. Passing an earlier result as `h` continues the hash
// over another string, which is how CacheFile joins program, name and text.
uint64_t Fnv(std::string_view text, uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Path, size and modification time stand for the build. 0 means the link could not be read, and
// SetCacheFolder then tries again at its next call.
uint64_t ProgramIdentity() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return 0;
    auto size = fs::file_size(exe, ec);
    auto time = fs::last_write_time(exe, ec).time_since_epoch().count();
    return Fnv(exe.string() + "|" + std::to_string(size) + "|" + std::to_string(time));
}

constexpr uint32_t kCacheMagic = 0x31435242;  // "BRC1"

// Gives an empty path while no folder is set, which LoadFromDisk takes as caching switched off.
// Edited parameters hash to another file name, so an old entry is simply not found any more.
std::string CacheFile(const std::string& name, const std::string& text) {
    DiskCache& d = Disk();
    std::lock_guard lock(d.mutex);
    if (d.folder.empty()) return {};
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(Fnv(text, Fnv(name, d.program))));
    return d.folder + "/" + hex + ".clip";
}

// The header holds the magic, channel count, sample rate and number of floats. A mismatch or a
// short read gives null, and the caller then synthesises the clip again.
AudioClipPtr ReadCached(const std::string& file, const std::string& name) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return nullptr;
    uint32_t head[4] = {};
    AudioClipPtr clip;
    if (std::fread(head, sizeof head, 1, f) == 1 && head[0] == kCacheMagic && (head[1] == 1 || head[1] == 2) &&
        head[2] > 0 && head[3] < (1u << 30)) {
        std::vector<float> samples(head[3]);
        if (std::fread(samples.data(), sizeof(float), samples.size(), f) == samples.size())
            clip = std::make_shared<AudioClip>(name, static_cast<int>(head[1]), static_cast<int>(head[2]), std::move(samples));
    }
    std::fclose(f);
    return clip;
}

// Failures are silent here: the caller already holds the clip in memory and loses only the faster
// next start.
void WriteCached(const std::string& file, const AudioClip& clip) {
    std::error_code ec;
    fs::create_directories(fs::path(file).parent_path(), ec);
    // Written aside and renamed, so that a reader never sees half a file.
    const std::string part = file + "." + std::to_string(::getpid()) + "." +
                             std::to_string(std::hash<std::thread::id>()(std::this_thread::get_id())) + ".part";
    std::FILE* f = std::fopen(part.c_str(), "wb");
    if (!f) return;
    const uint32_t head[4] = {kCacheMagic, static_cast<uint32_t>(clip.channels()), static_cast<uint32_t>(clip.frequency()),
                              static_cast<uint32_t>(clip.data().size())};
    bool ok = std::fwrite(head, sizeof head, 1, f) == 1 &&
              std::fwrite(clip.data().data(), sizeof(float), clip.data().size(), f) == clip.data().size();
    // fclose stands first so that it runs even after a failed write. Its result counts too,
    // because buffered data may reach the disk only then.
    ok = std::fclose(f) == 0 && ok;
    if (ok) fs::rename(part, file, ec);
    if (!ok || ec) fs::remove(part, ec);
}

// Runs on the main thread and on the worker, so it must not touch the Library. A WAV that exists
// but cannot be decoded gives null; the parameter file is not tried in its place.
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
        const std::string cached = CacheFile(name, text);
        if (!cached.empty())
            if (AudioClipPtr clip = ReadCached(cached, name)) return clip;
        // Parameter files under music/ are tunes; everything else is a sound effect.
        const bool isMusic = name.rfind("music/", 0) == 0;
        auto clip = isMusic ? Synth::MusicFromJson(text, name) : Synth::SoundFromJson(text, name);
        if (clip && !cached.empty()) WriteCached(cached, *clip);
        return clip;
    }
    Log::Error("[Audio] unknown clip '" + name + "' (no " + name + ".wav or " + name + ".json in the assets)");
    return nullptr;
}
}  // namespace

// ---- the worker that makes clips ahead of their first use

namespace {
// The mutex guards queue, current, made and stopping. The thread object is handled outside it, by
// the side that calls Prepare and Stop.
struct Preparer {
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> queue;
    std::string current;                            // being made now
    std::map<std::string, AudioClipPtr, std::less<>> made;  // made, not yet taken (null: it failed)
    std::thread worker;
    bool stopping = false;

    // Destroying a std::thread that is still joinable ends the program, so the worker is joined
    // first.
    ~Preparer() { Stop(); }
    // Lets the clip in progress finish, then discards the results nobody took; a later Load makes
    // those clips itself.
    void Stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            queue.clear();
        }
        changed.notify_all();
        // The lock is released before the join: Run needs it to store its last result and to see
        // `stopping`.
        if (worker.joinable()) worker.join();
        std::lock_guard lock(mutex);
        stopping = false;
        made.clear();
    }
    // Returns when the queue is empty, but the finished thread stays joinable until Stop joins it.
    // The mutex is not held during LoadFromDisk, so Take can look at the queue meanwhile.
    void Run() {
        for (;;) {
            std::string name;
            {
                std::lock_guard lock(mutex);
                if (stopping || queue.empty()) {
                    current.clear();
                    return;
                }
                name = queue.front();
                queue.pop_front();
                current = name;
            }
            AudioClipPtr clip = LoadFromDisk(name);
            {
                std::lock_guard lock(mutex);
                // Stored under the same lock that clears `current`, so a waiter woken in Take
                // finds the entry.
                made[name] = std::move(clip);
                current.clear();
            }
            changed.notify_all();
        }
    }
    // The worker's result for `name`, waiting while it is being made; false when the caller must make it.
    bool Take(const std::string& name, AudioClipPtr& out) {
        std::unique_lock lock(mutex);
        if (auto it = std::find(queue.begin(), queue.end(), name); it != queue.end()) {
            queue.erase(it);  // not begun: quicker made here than waited for
            return false;
        }
        // Passes at once unless this very name is being made; a name that was never queued then
        // falls out at the lookup below.
        changed.wait(lock, [&] { return current != name; });
        auto it = made.find(name);
        if (it == made.end()) return false;
        // A null clip still returns true: the worker has tried and failed, and Load must not
        // repeat the attempt.
        out = std::move(it->second);
        made.erase(it);
        return true;
    }
};
Preparer& Prep() {
    static Preparer p;
    return p;
}
}  // namespace

void SetCacheFolder(std::string folder) {
    DiskCache& d = Disk();
    std::lock_guard lock(d.mutex);
    d.folder = std::move(folder);
    if (!d.folder.empty() && d.program == 0) d.program = ProgramIdentity();
}

// A relative XDG_CACHE_HOME is passed over in favour of HOME. With neither usable the result is
// empty, which keeps nothing on disk.
std::string DefaultCacheFolder() {
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/brazier/audio";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.cache/brazier/audio";
    return {};
}

// Skips a parameter file with a recording beside it, since LoadFromDisk would use the recording.
// Names are sorted within a folder because directory order is unspecified, while the folders keep
// the caller's order. A missing folder adds nothing.
std::vector<std::string> ParameterFiles(const std::vector<std::string>& folders) {
    std::vector<std::string> names;
    for (const std::string& folder : folders) {
        std::error_code ec;
        std::vector<std::string> here;
        for (auto& e : fs::directory_iterator(Assets::Path(folder), ec))
            if (e.path().extension() == ".json" && !fs::exists(fs::path(e.path()).replace_extension(".wav"), ec))
                here.push_back(folder + "/" + e.path().stem().string());
        std::sort(here.begin(), here.end());
        names.insert(names.end(), here.begin(), here.end());
    }
    return names;
}

void Prepare(std::vector<std::string> names) {
    Preparer& p = Prep();
    // Assigning to a joinable std::thread ends the program, so an earlier batch is stopped and
    // joined first, even one that has run to its end.
    if (p.worker.joinable()) p.Stop();
    {
        std::lock_guard lock(p.mutex);
        for (auto& n : names)
            if (!Lib().clips.count(n)) p.queue.push_back(std::move(n));
        if (p.queue.empty()) return;
    }
    p.worker = std::thread([&p] { p.Run(); });
}

void StopPreparing() { Prep().Stop(); }

AudioClipPtr Load(std::string_view name) {
    if (name.empty()) return nullptr;
    Library& lib = Lib();
    if (auto it = lib.clips.find(name); it != lib.clips.end()) return it->second;
    if (lib.failed.count(name)) return nullptr;
    std::string key(name);
    AudioClipPtr clip;
    if (!Prep().Take(key, clip)) clip = LoadFromDisk(key);
    if (!clip) {
        lib.failed.insert(key);
        return nullptr;
    }
    lib.clips.emplace(key, clip);
    return clip;
}

// Looks only for files or a cached clip, so a file that exists but does not load still counts as
// existing.
bool Exists(std::string_view name) {
    if (name.empty()) return false;
    if (Lib().clips.count(name)) return true;
    std::error_code ec;
    std::string n(name);
    return fs::exists(Assets::Path(n + ".wav"), ec) || fs::exists(Assets::Path(n + ".json"), ec);
}

// Replaces a clip of the same name and forgets an earlier failure, so the next Load finds this
// one.
void Add(AudioClipPtr clip) {
    if (!clip || clip->name().empty()) return;
    Lib().failed.erase(clip->name());
    Lib().clips[clip->name()] = std::move(clip);
}

// Results still waiting in the Preparer are left alone; a later Load can take them.
void Clear() {
    Lib().clips.clear();
    Lib().failed.clear();
}
}  // namespace AudioClips

// Marked as tried, so that a reference built from a null clip is not looked up.
AudioClipRef::AudioClipRef(AudioClipPtr clip) : clip_(std::move(clip)), tried_(true) {
    if (clip_) name_ = clip_->name();
}

const AudioClip* AudioClipRef::Get() const { return Shared().get(); }

// Looks the name up once. After a failure the reference stays null until DescribeField gives it a
// different name.
AudioClipPtr AudioClipRef::Shared() const {
    if (!clip_ && !tried_ && !name_.empty()) {
        tried_ = true;
        clip_ = AudioClips::Load(name_);
    }
    return clip_;
}

// Two resolved references compare by clip object, otherwise names decide. With both names empty
// the pointers are compared, so an unnamed clip made in code differs from an empty reference.
bool AudioClipRef::operator==(const AudioClipRef& o) const {
    if (clip_ && o.clip_) return clip_ == o.clip_;
    return name_ == o.name_ && (name_.empty() ? clip_ == o.clip_ : true);
}

void DescribeField(Describer& d, const char* name, AudioClipRef& ref) {
    std::string n = ref.name_;
    d.Value(name, n);
    // Only a changed name drops the resolved clip; reading the same name back keeps a clip made in
    // code.
    if (d.reading() && n != ref.name_) {
        ref.name_ = std::move(n);
        ref.clip_.reset();
        ref.tried_ = false;
    }
}

}  // namespace engine
