// Parameter file formats.
//
// A tone (one layer of a sound, or one layer of an instrument):
//   "wave"       "sine" | "triangle" | "square" | "pulse" | "saw" | "noise" | "fm"      (sine)
//   "duty"       pulse width of square/pulse, 0..1                                      (0.5, pulse 0.25)
//   "freq"       Hz or a note name ("A4"); instruments take the note's frequency         (440)
//   "ratio"      instruments: multiple of the note's frequency                           (1)
//   "freqEnd" / "sweep"   end frequency in Hz / end as a multiple of the start           (no sweep)
//   "sweepTime", "sweepCurve"  seconds of the sweep (the whole tone), "exp" | "linear"
//   "notes", "noteLength"      arpeggio: frequencies or note names, each for noteLength seconds
//   "vibrato"    {"rate": Hz, "depth": fraction of the frequency, "delay": s}
//   "attack", "decay", "sustain", "release", "duration"   envelope; duration is the held part (s)
//   "gain"       layer level                                                             (1)
//   "filter"     {"type": "lowpass" | "highpass" | "bandpass", "cutoff": Hz, "cutoffEnd": Hz, "q": 0.707}
//   "fm"         {"ratio": modulator/carrier, "index": depth, "indexEnd": depth at the end}   (wave "fm")
//   "drive"      tanh saturation amount; "crush": bits of a bit crusher (0: off)
//   "unison", "detune"   voices and their total spread in cents
//   "noiseHold"  noise: new random value this many times a second (0: white noise)
//   "start"      delay of the layer in the sound (s)
//   "repeat"     {"count": extra hits, "interval": s, "gain": factor per hit, "pitch": factor per hit}
//   "seed"       noise seed
// A sound: {"peak": 0.8, "layers": [tone, ...], "echo": {...}, "reverb": {...}}.
//   "echo"   {"delay": s, "feedback": 0..0.9, "mix": 0..1}
//   "reverb" {"mix": 0..1, "room": 0..1, "damp": 0..1}
// A tune: {"tempo": bpm, "stepsPerBeat": 4, "beatsPerBar": 4, "bars": N, "swing": 0..0.5, "peak": 0.7,
//          "instruments": {"name": tone | {"layers": [tone, ...], "fixedPitch": bool, "gate": 0..1,
//                                          "gain": g, "pan": -1..1}},
//          "tracks": [{"instrument": "name", "pattern": "A3 - . C4+E4 ...", "gain": g, "pan": p}],
//          "echo": {"steps": n, "feedback": f, "mix": m}, "reverb": {...}}
//   A pattern is one token per step ("|" separates bars for the eye): a note or a chord ("A3+C4+E4"), "-" holds
//   the previous note one more step, "." rests, "x" (and the accented "X") hits a fixed-pitch instrument.
//   A pattern shorter than the tune repeats.
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/Log.h"
#include "engine/detail/Json.h"

namespace engine::Synth {
namespace {
using detail::Json;
constexpr float kTwoPi = 6.28318530718f;
constexpr float kSr = static_cast<float>(kSampleRate);

enum class Wave { Sine, Triangle, Square, Pulse, Saw, Noise, Fm };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

// One layer's settings after reading. Negative values in sweepTime, cutoffEnd and fmIndexEnd mean
// that the field was not given.
struct Tone {
    Wave wave = Wave::Sine;
    float duty = 0.5f;
    float freq = 440;
    float ratio = 1;
    // End frequency as a multiple of the start, so the same sweep fits whatever note an instrument
    // plays; 1 is no sweep.
    float sweep = 1;
    float sweepTime = -1;
    bool sweepLinear = false;
    std::vector<float> notes;
    float noteLength = 0.08f;
    float vibratoRate = 0, vibratoDepth = 0, vibratoDelay = 0;
    float attack = 0.004f, decay = 0.1f, sustain = 1.0f, release = 0.05f, duration = 0.2f;
    float gain = 1;
    FilterType filter = FilterType::None;
    float cutoff = 2000, cutoffEnd = -1, q = 0.707f;
    float fmRatio = 2, fmIndex = 0, fmIndexEnd = -1;
    float drive = 0;
    int crush = 0;
    int unison = 1;
    float detune = 0;
    float noiseHold = 0;
    float start = 0;
    int repeatCount = 0;
    float repeatInterval = 0.1f, repeatGain = 0.7f, repeatPitch = 1;
    uint32_t seed = 1;
};

// The zero defaults switch the effect off. The delay is in seconds here, whatever unit the file
// used.
struct Echo {
    float delay = 0, feedback = 0, mix = 0;
};
struct Reverb {
    float mix = 0, room = 0.6f, damp = 0.4f;
};

// Reads fields with the file's name in every complaint; a bad value keeps the default.
class Reader {
public:
    explicit Reader(std::string file) : file_(std::move(file)) {}
    void Complain(const std::string& what) const { Log::Error("[Audio] " + file_ + ": " + what); }

    // Only reports: an unknown field is otherwise ignored and the sound is still made.
    void Known(const Json& obj, const std::set<std::string>& keys, const std::string& where) const {
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (!keys.count(it.key())) Complain(where + ": unknown field '" + it.key() + "'");
    }
    // A missing field returns `def` unchecked, so a default may lie outside lo..hi. A wrong type
    // also gives the default, with a complaint.
    float Number(const Json& obj, const char* key, float def, float lo, float hi, const std::string& where) const {
        auto it = obj.find(key);
        if (it == obj.end()) return def;
        if (!it->is_number()) {
            Complain(where + "." + key + " must be a number");
            return def;
        }
        float v = it->get<float>();
        if (!std::isfinite(v) || v < lo || v > hi) {
            std::ostringstream s;
            s << where << "." << key << " = " << v << " is outside " << lo << ".." << hi;
            Complain(s.str());
            // A finite value out of range goes to the nearest limit, not to the default: a sustain
            // of 1.5 becomes 1.
            return std::clamp(std::isfinite(v) ? v : def, lo, hi);
        }
        return v;
    }
    // A frequency: Hz or a note name.
    float Frequency(const Json& v, float def, const std::string& where) const {
        // A number outside 0..20000, or a name NoteFrequency rejects, falls through to the
        // complaint and the default.
        if (v.is_number()) {
            float f = v.get<float>();
            if (f > 0 && f < 20000) return f;
        } else if (v.is_string()) {
            if (float f = NoteFrequency(v.get<std::string>()); f > 0) return f;
        }
        Complain(where + ": " + detail::Show(v) + " is not a frequency or a note name");
        return def;
    }
    std::string Text(const Json& obj, const char* key, const std::string& def, const std::string& where) const {
        auto it = obj.find(key);
        if (it == obj.end()) return def;
        if (!it->is_string()) {
            Complain(where + "." + key + " must be a string");
            return def;
        }
        return it->get<std::string>();
    }
    const std::string& file() const { return file_; }

private:
    std::string file_;
};

// A field that ReadTone reads must be listed here too, or Known reports it as unknown.
const std::set<std::string> kToneKeys = {
    "wave",   "duty",    "freq",     "ratio",   "freqEnd", "sweep", "sweepTime", "sweepCurve", "notes",
    "noteLength", "vibrato", "attack", "decay", "sustain", "release", "duration",  "gain",       "filter",
    "fm",     "drive",   "crush",    "unison",  "detune",  "noiseHold", "start",  "repeat",     "seed"};

// Does not fail: faults are reported and defaults fill in, so the caller gets a playable tone in
// any case. Some fields serve as defaults or divisors for later ones, so the reading order
// matters.
Tone ReadTone(const Reader& r, const Json& j, const std::string& where) {
    Tone t;
    if (!j.is_object()) {
        r.Complain(where + " must be an object");
        return t;
    }
    r.Known(j, kToneKeys, where);
    static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},   {"triangle", Wave::Triangle},
                                                      {"square", Wave::Square}, {"pulse", Wave::Pulse},
                                                      {"saw", Wave::Saw},     {"noise", Wave::Noise},
                                                      {"fm", Wave::Fm}};
    std::string wave = r.Text(j, "wave", "sine", where);
    if (auto it = waves.find(wave); it != waves.end()) t.wave = it->second;
    else r.Complain(where + ".wave '" + wave + "' is not a wave form");
    // The wave is read first because a pulse has its own default width.
    t.duty = r.Number(j, "duty", t.wave == Wave::Pulse ? 0.25f : 0.5f, 0.01f, 0.99f, where);
    if (auto it = j.find("freq"); it != j.end()) t.freq = r.Frequency(*it, t.freq, where + ".freq");
    t.ratio = r.Number(j, "ratio", 1, 0.01f, 64, where);
    // Stored as a ratio, so `freq` must be known by now: 440 falling to 220 gives 0.5. An
    // unreadable end frequency falls back to the start and gives 1.
    if (auto it = j.find("freqEnd"); it != j.end()) t.sweep = r.Frequency(*it, t.freq, where + ".freqEnd") / t.freq;
    // The ratio from freqEnd is only the default here, so an explicit "sweep" wins over it.
    t.sweep = r.Number(j, "sweep", t.sweep, 0.001f, 1000, where);
    t.sweepTime = r.Number(j, "sweepTime", -1, -1, 60, where);
    t.sweepLinear = r.Text(j, "sweepCurve", "exp", where) == "linear";
    if (auto it = j.find("notes"); it != j.end()) {
        if (!it->is_array()) r.Complain(where + ".notes must be a list");
        else
            for (auto& n : *it) t.notes.push_back(r.Frequency(n, t.freq, where + ".notes"));
    }
    t.noteLength = r.Number(j, "noteLength", t.noteLength, 0.005f, 10, where);
    // The defaults in this block apply only when the object is there: an empty "vibrato" gives 5
    // Hz at a depth of 0.01, none at all leaves the depth at 0.
    if (auto it = j.find("vibrato"); it != j.end() && it->is_object()) {
        r.Known(*it, {"rate", "depth", "delay"}, where + ".vibrato");
        t.vibratoRate = r.Number(*it, "rate", 5, 0, 100, where + ".vibrato");
        t.vibratoDepth = r.Number(*it, "depth", 0.01f, 0, 1, where + ".vibrato");
        t.vibratoDelay = r.Number(*it, "delay", 0, 0, 60, where + ".vibrato");
    }
    // The shortest ramps still keep the waveform from starting or stopping with a click.
    t.attack = r.Number(j, "attack", t.attack, 0, 60, where);
    // Envelope divides by attack and release, so these minimums also keep it from dividing by
    // zero.
    t.attack = std::max(t.attack, 0.001f);
    t.decay = r.Number(j, "decay", t.decay, 0, 60, where);
    t.sustain = r.Number(j, "sustain", t.sustain, 0, 1, where);
    t.release = std::max(r.Number(j, "release", t.release, 0, 60, where), 0.003f);
    t.duration = r.Number(j, "duration", t.duration, 0, 60, where);
    t.gain = r.Number(j, "gain", 1, 0, 16, where);
    if (auto it = j.find("filter"); it != j.end()) {
        if (!it->is_object()) {
            r.Complain(where + ".filter must be an object");
        } else {
            r.Known(*it, {"type", "cutoff", "cutoffEnd", "q"}, where + ".filter");
            std::string type = r.Text(*it, "type", "lowpass", where + ".filter");
            if (type == "lowpass") t.filter = FilterType::Lowpass;
            else if (type == "highpass") t.filter = FilterType::Highpass;
            else if (type == "bandpass") t.filter = FilterType::Bandpass;
            else r.Complain(where + ".filter.type '" + type + "' is not a filter");
            t.cutoff = r.Number(*it, "cutoff", t.cutoff, 10, 20000, where + ".filter");
            // Defaults to the cutoff just read, which makes the ratio in RenderTone 1 and holds
            // the filter still.
            t.cutoffEnd = r.Number(*it, "cutoffEnd", t.cutoff, 10, 20000, where + ".filter");
            t.q = r.Number(*it, "q", t.q, 0.1f, 30, where + ".filter");
        }
    }
    // Without this object the index stays 0, and an "fm" wave comes out as practically a plain
    // sine.
    if (auto it = j.find("fm"); it != j.end() && it->is_object()) {
        r.Known(*it, {"ratio", "index", "indexEnd"}, where + ".fm");
        t.fmRatio = r.Number(*it, "ratio", 2, 0.01f, 64, where + ".fm");
        t.fmIndex = r.Number(*it, "index", 1, 0, 100, where + ".fm");
        t.fmIndexEnd = r.Number(*it, "indexEnd", t.fmIndex, 0, 100, where + ".fm");
    }
    t.drive = r.Number(j, "drive", 0, 0, 100, where);
    t.crush = static_cast<int>(r.Number(j, "crush", 0, 0, 16, where));
    // The upper limit of 8 matches the phase array in RenderTone; raising one means raising the
    // other.
    t.unison = static_cast<int>(r.Number(j, "unison", 1, 1, 8, where));
    t.detune = r.Number(j, "detune", 0, 0, 1200, where);
    t.noiseHold = r.Number(j, "noiseHold", 0, 0, 20000, where);
    t.start = r.Number(j, "start", 0, 0, 60, where);
    if (auto it = j.find("repeat"); it != j.end() && it->is_object()) {
        r.Known(*it, {"count", "interval", "gain", "pitch"}, where + ".repeat");
        // Counts the hits after the first, so an empty "repeat" object makes two hits in all.
        t.repeatCount = static_cast<int>(r.Number(*it, "count", 1, 0, 64, where + ".repeat"));
        t.repeatInterval = r.Number(*it, "interval", 0.1f, 0.001f, 10, where + ".repeat");
        t.repeatGain = r.Number(*it, "gain", 0.7f, 0, 2, where + ".repeat");
        t.repeatPitch = r.Number(*it, "pitch", 1, 0.1f, 10, where + ".repeat");
    }
    // Passes through a float, which holds whole numbers exactly only up to 16777216; larger seeds
    // may be rounded to a neighbour.
    t.seed = static_cast<uint32_t>(r.Number(j, "seed", 1, 0, 1e9f, where));
    return t;
}

// Sounds give the delay in seconds (unit 1), tunes in steps (unit: seconds per step). Three steps
// of 0.15 s make 0.45 s.
Echo ReadEcho(const Reader& r, const Json& j, const char* delayKey, float delayUnit) {
    Echo e;
    auto it = j.find("echo");
    if (it == j.end()) return e;
    if (!it->is_object()) {
        r.Complain("echo must be an object");
        return e;
    }
    r.Known(*it, {delayKey, "feedback", "mix"}, "echo");
    // Dividing the default by the unit and multiplying it back gives 0.2 s in both cases.
    e.delay = r.Number(*it, delayKey, 0.2f / delayUnit, 0, 1000, "echo") * delayUnit;
    e.feedback = r.Number(*it, "feedback", 0.35f, 0, 0.9f, "echo");
    e.mix = r.Number(*it, "mix", 0.3f, 0, 1, "echo");
    return e;
}

// No "reverb" leaves the mix at 0, which switches it off; an empty object turns it on with a mix
// of 0.2.
Reverb ReadReverb(const Reader& r, const Json& j) {
    Reverb v;
    auto it = j.find("reverb");
    if (it == j.end()) return v;
    if (!it->is_object()) {
        r.Complain("reverb must be an object");
        return v;
    }
    r.Known(*it, {"mix", "room", "damp"}, "reverb");
    v.mix = r.Number(*it, "mix", 0.2f, 0, 1, "reverb");
    v.room = r.Number(*it, "room", 0.6f, 0, 1, "reverb");
    v.damp = r.Number(*it, "damp", 0.4f, 0, 1, "reverb");
    return v;
}

// ---- the oscillators and the filter

float PolyBlep(float t, float dt) {
    // `t` is the phase in 0..1 and `dt` the phase step per sample. Just after a wrap the
    // correction climbs from -1 to 0, just before one from 0 to 1. For the saw both sides of the
    // jump then meet at 0, which softens the edge and reduces aliasing.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// A linear congruential generator that relies on unsigned wrap-around. The same seed gives the
// same noise, so a clip comes out alike each time it is made.
struct Rng {
    uint32_t s;
    float Next() {
        s = s * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly; divided by 2^23 and shifted they cover -1 up to
        // just below 1.
        return static_cast<float>(s >> 8) / 8388608.0f - 1.0f;
    }
};

class Biquad {
public:
    // Changes the coefficients but keeps the state z1_ and z2_, so the cutoff can move during a
    // tone without restarting the filter.
    void Set(FilterType type, float cutoff, float q) {
        // Keeps the cutoff below half the sample rate, where the formulas below stop being usable.
        cutoff = std::clamp(cutoff, 10.0f, kSr * 0.45f);
        const float w0 = kTwoPi * cutoff / kSr;
        const float c = std::cos(w0), alpha = std::sin(w0) / (2 * q);
        float b0 = 0, b1 = 0, b2 = 0;
        const float a0 = 1 + alpha;
        switch (type) {
            case FilterType::Lowpass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
            case FilterType::Highpass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
            case FilterType::Bandpass: b0 = alpha; b1 = 0; b2 = -alpha; break;
            case FilterType::None: b0 = a0; break;
        }
        // Dividing by a0 here spares Process that division on each sample.
        b0_ = b0 / a0;
        b1_ = b1 / a0;
        b2_ = b2 / a0;
        a1_ = -2 * c / a0;
        a2_ = (1 - alpha) / a0;
    }
    // Transposed direct form II: two state values carry the filter from sample to sample, and the
    // order of the updates matters, since z1_ takes the old z2_.
    float Process(float x) {
        const float y = b0_ * x + z1_;
        z1_ = b1_ * x - a1_ * y + z2_;
        z2_ = b2_ * x - a2_ * y;
        return y;
    }

private:
    float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0, z1_ = 0, z2_ = 0;
};

// Linear attack, then quadratic decay to the sustain level, then quadratic release. `hold` is when
// the release begins, even if attack or decay is not over.
float Envelope(const Tone& t, float time, float hold) {
    auto on = [&](float x) {
        if (x < t.attack) return x / t.attack;
        x -= t.attack;
        if (x < t.decay && t.decay > 0) {
            // With sustain 0.5, halfway through the decay k is 0.5 and the level 0.5 + 0.5 * 0.25
            // = 0.625.
            const float k = 1 - x / t.decay;
            return t.sustain + (1 - t.sustain) * k * k;
        }
        return t.sustain;
    };
    if (time < hold) return on(time);
    const float x = (time - hold) / t.release;
    if (x >= 1) return 0;
    // Starts from the level reached at `hold`, so a short note does not jump: attack 0.1 s and
    // hold 0.05 s release from 0.5, and halfway through the release the level is 0.125.
    return on(hold) * (1 - x) * (1 - x);
}

// `ratio` is end over start and x the progress, held at the end value past 1. From 440 with ratio
// 0.25, halfway is 220 on the exponential path and 275 on the linear one.
float Interp(float from, float ratio, float x, bool linear) {
    x = std::clamp(x, 0.0f, 1.0f);
    return linear ? from * (1 + (ratio - 1) * x) : from * std::pow(ratio, x);
}

// One tone, held for `hold` seconds then released, at base frequency `base` (0: the tone's own).
std::vector<float> RenderTone(const Tone& t, float base, float hold, float velocity, uint32_t seed) {
    // Attack and decay run inside the hold; only the release adds to the length.
    const float total = hold + t.release;
    const int n = std::max(1, static_cast<int>(std::ceil(total * kSr)));
    std::vector<float> out(static_cast<std::size_t>(n));
    // `ratio` applies only to a note given by the caller; a sound or a fixed-pitch hit passes 0
    // and uses `freq` as it is.
    const float f0 = (base > 0 ? base * t.ratio : t.freq);
    const float sweepTime = t.sweepTime > 0 ? t.sweepTime : std::max(total, 1e-3f);
    const int voices = std::max(1, t.unison);
    // Separate starting phases keep unison voices from piling up in one peak at the onset. The
    // first is 0, so a lone sine or triangle begins at zero.
    float phase[8] = {0, 0.37f, 0.71f, 0.13f, 0.53f, 0.89f, 0.29f, 0.61f};
    // holdPhase starts at 1, so held noise draws its first value on the first sample and does not
    // begin with silence.
    float fmPhase = 0, holdPhase = 1, held = 0;
    // Both the caller's seed and the authored one go in, so repeated hits of one layer get
    // different noise.
    Rng rng{seed * 2654435761u + t.seed * 97u + 12345u};
    Biquad filter;
    const bool filtered = t.filter != FilterType::None;
    const float cutoffRatio = t.cutoffEnd > 0 ? t.cutoffEnd / t.cutoff : 1;
    // Steps on each side of zero: 4 bits give 1 << 3 = 8, so samples round to multiples of 1/8.
    const float levels = t.crush > 0 ? static_cast<float>(1 << (t.crush - 1)) : 0;
    // Scales so that a sample of 1 still comes out as 1 after tanh, whatever the drive.
    const float driveNorm = t.drive > 0 ? 1.0f / std::tanh(1 + t.drive) : 1;

    for (int i = 0; i < n; ++i) {
        const float time = i / kSr;
        const float env = Envelope(t, time, hold);
        float f = Interp(f0, t.sweep, time / sweepTime, t.sweepLinear);
        // The arpeggio replaces the base pitch only when the caller gave no note, and the sweep
        // then acts as a factor on each entry. With a noteLength of 0.08 s, time 0.2 s gives 2.5
        // and so the third entry; past the end the last one holds.
        if (!t.notes.empty() && base <= 0) {
            const std::size_t step = std::min(t.notes.size() - 1, static_cast<std::size_t>(time / t.noteLength));
            f = t.notes[step] * Interp(1, t.sweep, time / sweepTime, t.sweepLinear);
        }
        if (t.vibratoDepth > 0 && time > t.vibratoDelay)
            f *= 1 + t.vibratoDepth * std::sin(kTwoPi * t.vibratoRate * (time - t.vibratoDelay));
        // Keeps the pitch, before detune, below half the sample rate after sweep and vibrato have
        // acted on it.
        f = std::clamp(f, 1.0f, kSr * 0.45f);

        float s = 0;
        if (t.wave == Wave::Noise) {
            if (t.noiseHold > 0) {
                holdPhase += t.noiseHold / kSr;
                if (holdPhase >= 1) {
                    // Keeps the remainder instead of resetting to 0, so the average rate matches
                    // noiseHold even when it does not divide the sample rate.
                    holdPhase -= 1;
                    held = rng.Next();
                }
                s = held;
            } else {
                s = rng.Next();
            }
        } else {
            for (int v = 0; v < voices; ++v) {
                // Spreads the voices evenly around the pitch: three voices with detune 30 sit at
                // -15, 0 and +15 cents.
                const float spread = voices > 1 ? (static_cast<float>(v) / (voices - 1) - 0.5f) * t.detune : 0;
                const float fv = f * std::pow(2.0f, spread / 1200.0f);
                const float dt = fv / kSr;
                float& p = phase[v];
                float w = 0;
                switch (t.wave) {
                    case Wave::Sine: w = std::sin(kTwoPi * p); break;
                    case Wave::Triangle: {
                        // Shifted by a quarter cycle so that the wave starts at 0 and rises, like
                        // the sine: phase 0 gives 0 and phase 0.25 gives 1.
                        const float q = p + 0.25f - std::floor(p + 0.25f);
                        w = q < 0.5f ? 4 * q - 1 : 3 - 4 * q;
                        break;
                    }
                    case Wave::Saw: w = 2 * p - 1 - PolyBlep(p, dt); break;
                    case Wave::Square:
                    case Wave::Pulse: {
                        w = p < t.duty ? 1.0f : -1.0f;
                        // The wave has two edges, rising at phase 0 and falling at `duty`, so it
                        // needs two corrections of opposite sign.
                        w += PolyBlep(p, dt);
                        // Moves the phase so that the falling edge lies at 0, where PolyBlep
                        // expects the jump.
                        float q = p + 1 - t.duty;
                        q -= std::floor(q);
                        w -= PolyBlep(q, dt);
                        // The mean of the raw wave is 2 * duty - 1. At duty 0.25 that is -0.5, and
                        // the two levels become 1.5 and -0.5.
                        w -= 2 * t.duty - 1;  // a narrow pulse carries a DC offset that would thump
                        break;
                    }
                    case Wave::Fm: {
                        // The index moves on an exponential path, which needs a start and a ratio
                        // above zero; the small floor supplies both.
                        const float index = Interp(std::max(t.fmIndex, 1e-4f),
                                                   std::max(t.fmIndexEnd, 1e-4f) / std::max(t.fmIndex, 1e-4f),
                                                   time / std::max(total, 1e-3f), false);
                        // Sidebands above the Nyquist limit fold back as harsh noise: cap the depth so that
                        // the strong ones (up to index + 1) stay below it.
                        const float mod = fv * t.fmRatio;
                        // Solves carrier + (index + 1) * modulator = limit for the index. With a
                        // limit of 20000 Hz, a 4000 Hz carrier and an 8000 Hz modulator, the cap
                        // is 16000 / 8000 - 1 = 1.
                        const float cap = std::max(0.0f, (kSr * 0.45f - fv) / mod - 1);
                        w = std::sin(kTwoPi * p + std::min(index, cap) * std::sin(kTwoPi * fmPhase));
                        break;
                    }
                    case Wave::Noise: break;
                }
                s += w;
                p += dt;
                p -= std::floor(p);
            }
            if (t.wave == Wave::Fm) {
                // One modulator phase serves all unison voices, so it advances once per sample,
                // from the pitch without detune.
                fmPhase += f * t.fmRatio / kSr;
                fmPhase -= std::floor(fmPhase);
            }
            // Voices with different phases add up roughly in power, hence the square root: four
            // voices are halved, not quartered.
            s /= std::sqrt(static_cast<float>(voices));
        }
        if (filtered) {
            // Recomputed every 16 samples to save the trigonometry. Sample 0 is one of them, so
            // the filter is set before its first use.
            if ((i & 15) == 0) filter.Set(t.filter, Interp(t.cutoff, cutoffRatio, time / total, false), t.q);
            s = filter.Process(s);
        }
        if (t.drive > 0) s = std::tanh(s * (1 + t.drive)) * driveNorm;
        if (levels > 0) s = std::round(s * levels) / levels;
        // The envelope comes after filter, drive and crush, so the amount of distortion does not
        // change while the tone fades.
        out[static_cast<std::size_t>(i)] = s * env * t.gain * velocity;
    }
    return out;
}

// ---- effects

// Feedback echo over a mono signal; the signal grows by the audible part of the tail.
void ApplyEcho(std::vector<float>& x, const Echo& e) {
    // A zero in any of the three leaves the signal and its length unchanged.
    if (e.mix <= 0 || e.delay <= 0 || e.feedback <= 0) return;
    const int d = std::max(1, static_cast<int>(e.delay * kSr));
    int taps = 1;
    // Counts repeats until the next would be at 0.02 or less, at most 16. Feedback 0.35 runs
    // through 0.35, 0.1225 and 0.043 and stops at 0.015, which makes 4 taps.
    for (float g = e.feedback; g > 0.02f && taps < 16; g *= e.feedback) ++taps;
    const std::size_t n = x.size();
    // Room for the whole signal at its last delay, so no tap is cut off.
    std::vector<float> y(n + static_cast<std::size_t>(d) * taps, 0.0f);
    std::copy(x.begin(), x.end(), y.begin());
    // The first tap plays at `mix` and each later one is scaled by the feedback: 0.3, 0.105 and so
    // on. Taps read the dry input and write to `y`, so they do not feed each other.
    float g = e.mix;
    for (int k = 1; k <= taps; ++k, g *= e.feedback)
        for (std::size_t i = 0; i < n; ++i) y[i + static_cast<std::size_t>(k) * d] += g * x[i];
    x = std::move(y);
}

// A small room: four damped comb filters into two all-passes (the classic Schroeder layout).
class Room {
public:
    // Delay lengths are in samples, and unequal so that the echoes do not fall together. `spread`
    // lengthens them all, which makes a second room sound different from the first.
    Room(const Reverb& r, int spread) {
        static const int combs[4] = {1116, 1188, 1277, 1356};
        static const int passes[2] = {556, 441};
        for (int i = 0; i < 4; ++i) comb_[i].assign(static_cast<std::size_t>(combs[i] + spread), 0.0f);
        for (int i = 0; i < 2; ++i) pass_[i].assign(static_cast<std::size_t>(passes[i] + spread), 0.0f);
        // Runs from 0.7 to 0.98 as room goes from 0 to 1. It must stay below 1, or the combs would
        // never die away.
        feedback_ = 0.7f + 0.28f * r.room;
        damp_ = r.damp * 0.4f;
    }
    float Process(float in) {
        float out = 0;
        in *= 0.015f * 4;
        for (int i = 0; i < 4; ++i) {
            auto& buf = comb_[i];
            std::size_t& at = combAt_[i];
            const float y = buf[at];
            // A one-pole low-pass inside the feedback loop: high tones lose more on each pass, as
            // in a furnished room.
            store_[i] = y * (1 - damp_) + store_[i] * damp_;
            buf[at] = in + store_[i] * feedback_;
            at = (at + 1) % buf.size();
            out += y;
        }
        for (int i = 0; i < 2; ++i) {
            auto& buf = pass_[i];
            std::size_t& at = passAt_[i];
            const float b = buf[at];
            // Stored before `out` is replaced below, because the all-pass needs its own input
            // here.
            buf[at] = out + b * 0.5f;
            at = (at + 1) % buf.size();
            out = b - out;
        }
        return out;
    }

private:
    std::vector<float> comb_[4], pass_[2];
    std::size_t combAt_[4] = {}, passAt_[2] = {};
    float store_[4] = {};
    float feedback_, damp_;
};

void ApplyReverbMono(std::vector<float>& x, const Reverb& r) {
    if (r.mix <= 0) return;
    // Between 0.3 s and 1.8 s of silence is appended for the room to ring into; the default room
    // of 0.6 gives 1.2 s.
    const std::size_t tail = static_cast<std::size_t>(kSr * (0.3f + 1.5f * r.room));
    x.resize(x.size() + tail, 0.0f);
    Room room(r, 0);
    // The dry part drops by at most half: mix 0.2 keeps 0.9 of it and adds 0.2 of the room.
    for (float& s : x) s = s * (1 - r.mix * 0.5f) + room.Process(s) * r.mix;
}

// Runs last on a sound: it cuts the quiet end, scales the loudest sample to `peak` and fades out.
void TrimAndFinish(std::vector<float>& x, float peak) {
    float m = 0;
    for (float s : x) m = std::max(m, std::fabs(s));
    // Cut the inaudible end (below -60 dB of the peak), keeping a short margin.
    std::size_t end = x.size();
    while (end > 0 && std::fabs(x[end - 1]) < m * 0.001f) --end;
    // Keeps up to 256 samples after the last audible one; the resize below then guarantees at
    // least 64.
    end = std::min(x.size(), end + 256);
    x.resize(std::max<std::size_t>(end, 64));
    // A sound of pure silence is left unscaled, which avoids dividing by zero.
    if (m > 0) {
        const float g = peak / m;
        for (float& s : x) s *= g;
    }
    // A last few milliseconds of fade guarantee the sound ends at zero.
    const std::size_t fade = std::min<std::size_t>(x.size() / 4, 220);
    // i counts back from the end, so the very last sample is multiplied by 0. The fade covers at
    // most a quarter of the sound.
    for (std::size_t i = 0; i < fade; ++i) x[x.size() - 1 - i] *= static_cast<float>(i) / fade;
}

// Parse exceptions end here: they are logged with the file's name and become a plain false.
bool ParseRoot(const std::string& text, const std::string& file, Json& out) {
    try {
        out = Json::parse(text);
    } catch (const std::exception& e) {
        Log::Error("[Audio] " + file + " does not parse: " + e.what());
        return false;
    }
    if (!out.is_object()) {
        Log::Error("[Audio] " + file + ": the file must hold one JSON object");
        return false;
    }
    return true;
}

// ---- tunes

struct Instrument {
    std::vector<Tone> layers;
    // The layers sound at their own `freq`, whatever note the pattern names.
    bool fixedPitch = false;
    // The part of a note's length that is held before its release begins.
    float gate = 0.9f;
    float gain = 1;
    float pan = 0;
};

struct NoteEvent {
    // Counted from the start of the pattern, not of the tune.
    int step = 0;
    int length = 1;
    std::vector<float> freqs;  // empty for a fixed-pitch hit
    float velocity = 1;
};

// "A3 - . C4+E4" gives 4 steps and two events: A3 at step 0 with length 2, and a chord at step 3
// with length 1. On false, `events` may be partly filled, and the caller skips the track.
bool ParsePattern(const Reader& r, const Json& j, const std::string& where, std::vector<NoteEvent>& events,
                  int& steps) {
    std::string text;
    if (j.is_string()) {
        text = j.get<std::string>();
    } else if (j.is_array()) {
        for (auto& part : j) {
            if (!part.is_string()) {
                r.Complain(where + ": pattern parts must be strings");
                return false;
            }
            // The added space keeps the last token of one part from running into the first of the
            // next.
            text += part.get<std::string>() + " ";
        }
    } else {
        r.Complain(where + ": the pattern must be a string or a list of strings");
        return false;
    }
    std::istringstream in(text);
    std::string token;
    steps = 0;
    // Points into `events`, whose elements may move when it grows, so it is set again after each
    // push_back. Null means there is no note to hold.
    NoteEvent* last = nullptr;
    while (in >> token) {
        // Leaves before the step counter below: a bar line takes no time.
        if (token == "|") continue;
        if (token == "-") {
            // A hold with no note before it, at the start or after a rest, is simply a silent
            // step.
            if (last) ++last->length;
        } else if (token == ".") {
            last = nullptr;
        } else if (token == "x" || token == "X") {
            events.push_back({steps, 1, {}, token == "X" ? 1.0f : 0.7f});
            last = &events.back();
        } else {
            NoteEvent e;
            e.step = steps;
            std::size_t from = 0;
            // The bound includes the token's size, so a trailing "+" yields an empty note name and
            // is reported as a mistake.
            while (from <= token.size()) {
                std::size_t plus = token.find('+', from);
                std::string note = token.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                float f = NoteFrequency(note);
                if (f <= 0) {
                    r.Complain(where + ": '" + note + "' at step " + std::to_string(steps) + " is not a note");
                    return false;
                }
                e.freqs.push_back(f);
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
            events.push_back(std::move(e));
            last = &events.back();
        }
        ++steps;
    }
    if (steps == 0) {
        r.Complain(where + ": the pattern is empty");
        return false;
    }
    return true;
}

// Mixes `src` into a looping buffer starting at `at`, wrapping around its end.
void AddWrapped(std::vector<float>& dst, const std::vector<float>& src, std::size_t at, float gain) {
    const std::size_t n = dst.size();
    if (n == 0) return;
    // In a buffer of 10, a source of 4 samples at 8 lands on 8, 9, 0 and 1; a source longer than
    // the buffer goes round again.
    std::size_t k = at % n;
    for (float s : src) {
        dst[k] += s * gain;
        if (++k == n) k = 0;
    }
}

// Recursive effects on a loop: run two turns and keep the second, so the state at the seam is continuous.
void ApplyReverbLoop(std::vector<float>& l, std::vector<float>& r, const Reverb& rv) {
    if (rv.mix <= 0) return;
    // The right room's delays are 23 samples longer, so the same mono input comes back different
    // on each side.
    Room roomL(rv, 0), roomR(rv, 23);
    const std::size_t n = l.size();
    std::vector<float> wetL(n), wetR(n);
    for (int turn = 0; turn < 2; ++turn)
        for (std::size_t i = 0; i < n; ++i) {
            const float in = (l[i] + r[i]) * 0.5f;
            // The second turn overwrites the first. By then the rooms hold the tail from the
            // loop's end, which therefore rings on into its beginning.
            wetL[i] = roomL.Process(in);
            wetR[i] = roomR.Process(in);
        }
    for (std::size_t i = 0; i < n; ++i) {
        l[i] = l[i] * (1 - rv.mix * 0.5f) + wetL[i] * rv.mix;
        r[i] = r[i] * (1 - rv.mix * 0.5f) + wetR[i] * rv.mix;
    }
}

// A ping-pong echo whose taps wrap around the loop.
void ApplyEchoLoop(std::vector<float>& l, std::vector<float>& r, const Echo& e) {
    if (e.mix <= 0 || e.delay <= 0 || e.feedback <= 0) return;
    const std::size_t n = l.size();
    const std::size_t d = std::max<std::size_t>(1, static_cast<std::size_t>(e.delay * kSr));
    // The taps wrap round and write to places still to be read, so they must take their input from
    // untouched copies.
    const std::vector<float> dryL = l, dryR = r;
    float g = e.mix;
    // Stops after 12 taps or once the level is 0.01 or less: mix 0.3 with feedback 0.35 gives
    // four, the last at about 0.013.
    for (int k = 1; k <= 12 && g > 0.01f; ++k, g *= e.feedback) {
        const std::size_t shift = (d * static_cast<std::size_t>(k)) % n;
        // Odd taps cross to the other side and even ones return, which makes the echo bounce.
        const bool swap = k % 2 == 1;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t to = (i + shift) % n;
            l[to] += g * (swap ? dryR[i] : dryL[i]);
            r[to] += g * (swap ? dryL[i] : dryR[i]);
        }
    }
}

}  // namespace

// Takes a letter in either case, an optional # or b, and an octave that may be negative. It
// returns 0 for anything else, which callers test with `> 0`.
float NoteFrequency(const std::string& note) {
    if (note.size() < 2) return 0;
    static const int pcs[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return 0;
    int pc = pcs[letter - 'A'];
    std::size_t i = 1;
    if (note[i] == '#') {
        ++pc;
        ++i;
    } else if (note[i] == 'b') {
        --pc;
        ++i;
    }
    if (i >= note.size()) return 0;
    int octave = 0;
    bool negative = false;
    if (note[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= note.size()) return 0;
    for (; i < note.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(note[i]))) return 0;
        octave = octave * 10 + (note[i] - '0');
    }
    if (negative) octave = -octave;
    if (octave > 9) return 0;
    // Numbers semitones as MIDI does: A4 is 69 and gives 440 Hz, C4 is 60 and gives about 261.6
    // Hz. An accidental may cross the octave: Cb4 is 59, the same as B3.
    const int midi = (octave + 1) * 12 + pc;
    return 440.0f * std::pow(2.0f, (midi - 69) / 12.0f);
}

// Renders each layer and its repeats into one growing mono buffer, then applies the effects and
// the final level. Null comes only from a file that does not parse or has no layers; lesser faults
// are reported and defaults are used.
AudioClipPtr SoundFromJson(const std::string& text, const std::string& name) {
    const std::string file = name + ".json";
    Json root;
    if (!ParseRoot(text, file, root)) return nullptr;
    Reader r(file);
    r.Known(root, {"peak", "layers", "echo", "reverb", "comment"}, "sound");
    auto layers = root.find("layers");
    if (layers == root.end() || !layers->is_array() || layers->empty()) {
        Log::Error("[Audio] " + file + ": a sound needs a non-empty \"layers\" list");
        return nullptr;
    }
    std::vector<float> mix;
    for (std::size_t li = 0; li < layers->size(); ++li) {
        const std::string where = "layers[" + std::to_string(li) + "]";
        Tone t = ReadTone(r, (*layers)[li], where);
        float gain = 1, pitch = 1;
        // k = 0 is the tone itself, the later rounds its repeats.
        for (int k = 0; k <= t.repeatCount; ++k) {
            Tone hit = t;
            // The sweep is stored as a ratio, so it moves along with the changed pitch.
            hit.freq *= pitch;
            for (float& f : hit.notes) f *= pitch;
            // `gain` goes in as the velocity. k is at most 64, so with 131 seeds per layer no two
            // hits of the sound share one.
            std::vector<float> tone = RenderTone(hit, 0, t.duration, gain, static_cast<uint32_t>(li * 131 + k));
            const std::size_t at = static_cast<std::size_t>((t.start + k * t.repeatInterval) * kSr);
            if (mix.size() < at + tone.size()) mix.resize(at + tone.size(), 0.0f);
            for (std::size_t i = 0; i < tone.size(); ++i) mix[at + i] += tone[i];
            // The factors build up from hit to hit: 0.7 gives levels of 1, 0.7 and 0.49.
            gain *= t.repeatGain;
            pitch *= t.repeatPitch;
        }
    }
    ApplyEcho(mix, ReadEcho(r, root, "delay", 1));
    ApplyReverbMono(mix, ReadReverb(r, root));
    // Comes after echo and reverb, because both change the level and add a tail.
    TrimAndFinish(mix, r.Number(root, "peak", 0.8f, 0.01f, 1, "sound"));
    return std::make_shared<AudioClip>(name, 1, kSampleRate, std::move(mix));
}

// Works on a stereo loop of fixed length: reads the instruments, adds the notes of each track,
// applies wrapping effects, then removes the offset and sets the level. A faulty instrument or
// track is reported and skipped; null comes from an unusable root or a silent result.
AudioClipPtr MusicFromJson(const std::string& text, const std::string& name) {
    const std::string file = name + ".json";
    Json root;
    if (!ParseRoot(text, file, root)) return nullptr;
    Reader r(file);
    r.Known(root, {"tempo", "stepsPerBeat", "beatsPerBar", "bars", "swing", "peak", "instruments", "tracks", "echo",
                   "reverb", "comment"},
            "tune");
    const float tempo = r.Number(root, "tempo", 100, 20, 400, "tune");
    const int stepsPerBeat = static_cast<int>(r.Number(root, "stepsPerBeat", 4, 1, 16, "tune"));
    const int beatsPerBar = static_cast<int>(r.Number(root, "beatsPerBar", 4, 1, 16, "tune"));
    const int bars = static_cast<int>(r.Number(root, "bars", 8, 1, 256, "tune"));
    const float swing = r.Number(root, "swing", 0, 0, 0.5f, "tune");
    // Tempo 100 with 4 steps per beat gives 0.15 s per step. With the other defaults the tune has
    // 4 * 4 * 8 = 128 steps, or 19.2 s.
    const float stepTime = 60.0f / tempo / stepsPerBeat;
    const int totalSteps = stepsPerBeat * beatsPerBar * bars;
    // Rounded once for the whole tune, so rounding errors do not add up from step to step.
    const std::size_t frames = static_cast<std::size_t>(std::lround(totalSteps * stepTime * kSr));

    auto insts = root.find("instruments");
    auto tracks = root.find("tracks");
    if (insts == root.end() || !insts->is_object() || tracks == root.end() || !tracks->is_array() ||
        tracks->empty()) {
        Log::Error("[Audio] " + file + ": a tune needs an \"instruments\" object and a non-empty \"tracks\" list");
        return nullptr;
    }
    std::map<std::string, Instrument> instruments;
    for (auto it = insts->begin(); it != insts->end(); ++it) {
        const std::string where = "instruments." + it.key();
        Instrument ins;
        const Json& j = *it;
        if (!j.is_object()) {
            r.Complain(where + " must be an object");
            continue;
        }
        if (auto layers = j.find("layers"); layers != j.end()) {
            r.Known(j, {"layers", "fixedPitch", "gate", "gain", "pan"}, where);
            if (!layers->is_array()) r.Complain(where + ".layers must be a list");
            else
                for (std::size_t i = 0; i < layers->size(); ++i)
                    ins.layers.push_back(ReadTone(r, (*layers)[i], where + ".layers[" + std::to_string(i) + "]"));
        } else {
            Json tone = j;
            // A plain tone doubles as the instrument here, so the instrument's own fields are
            // taken out before ReadTone would report them as unknown.
            for (const char* k : {"fixedPitch", "gate", "pan"}) tone.erase(k);
            // Read below as the instrument's gain; left in the tone it would be applied twice.
            tone.erase("gain");
            ins.layers.push_back(ReadTone(r, tone, where));
        }
        ins.fixedPitch = j.value("fixedPitch", false);
        ins.gate = r.Number(j, "gate", 0.9f, 0.05f, 1, where);
        ins.gain = r.Number(j, "gain", 1, 0, 16, where);
        ins.pan = r.Number(j, "pan", 0, -1, 1, where);
        instruments[it.key()] = std::move(ins);
    }

    std::vector<float> left(frames, 0.0f), right(frames, 0.0f);
    struct CacheKey {
        // The address identifies the layer. It stays valid because `instruments` is not changed
        // once the tracks are being rendered.
        const Tone* tone;
        // Hundredths of a Hz; hold is in samples and velocity in hundredths. Whole numbers make
        // equal notes compare equal despite float rounding.
        int freq;
        int hold;
        int velocity;
        bool operator<(const CacheKey& o) const {
            return std::tie(tone, freq, hold, velocity) < std::tie(o.tone, o.freq, o.hold, o.velocity);
        }
    };
    std::map<CacheKey, std::vector<float>> cache;  // a repeated note is rendered once
    // Serves as the noise seed: each distinct note gets its own noise, while a repeat taken from
    // the cache sounds identical.
    int rendered = 0;
    for (std::size_t ti = 0; ti < tracks->size(); ++ti) {
        const Json& tj = (*tracks)[ti];
        const std::string where = "tracks[" + std::to_string(ti) + "]";
        if (!tj.is_object()) {
            r.Complain(where + " must be an object");
            continue;
        }
        r.Known(tj, {"instrument", "pattern", "gain", "pan", "comment"}, where);
        std::string insName = r.Text(tj, "instrument", "", where);
        auto found = instruments.find(insName);
        if (found == instruments.end()) {
            r.Complain(where + ": no instrument '" + insName + "'");
            continue;
        }
        const Instrument& ins = found->second;
        auto pj = tj.find("pattern");
        if (pj == tj.end()) {
            r.Complain(where + " has no pattern");
            continue;
        }
        std::vector<NoteEvent> events;
        int steps = 0;
        if (!ParsePattern(r, *pj, where, events, steps)) continue;
        if (steps > totalSteps)
            r.Complain(where + ": the pattern has " + std::to_string(steps) + " steps, the tune only " +
                       std::to_string(totalSteps) + "; the rest is dropped");
        // Track and instrument gains multiply, whereas a track's pan replaces the instrument's.
        const float gain = r.Number(tj, "gain", 1, 0, 16, where) * ins.gain;
        const float pan = std::clamp(r.Number(tj, "pan", ins.pan, -1, 1, where), -1.0f, 1.0f);
        // Equal-power pan, unity in the middle.
        const float angle = (pan + 1) * 0.25f * 3.14159265f;
        // Pan 0 gives an angle of 45 degrees and 0.707 * 1.414 = 1 on both sides; pan 1 gives 0 on
        // the left and 1.414 on the right.
        const float gl = std::cos(angle) * 1.41421356f, gr = std::sin(angle) * 1.41421356f;
        // A pattern of 16 steps plays 8 times in a tune of 128. ParsePattern rejects a pattern of
        // 0 steps, with which this loop would not end.
        for (int rep = 0; rep * steps < totalSteps; ++rep) {
            for (const NoteEvent& e : events) {
                const int step = rep * steps + e.step;
                // Events are in step order, so once one lies past the end the remaining ones do
                // too.
                if (step >= totalSteps) break;
                float startTime = step * stepTime;
                // Delays the odd steps, counted from the tune's start: with steps of 0.15 s a
                // swing of 0.5 makes them 0.075 s late.
                if (step % 2 == 1) startTime += swing * stepTime;
                const std::size_t at = static_cast<std::size_t>(std::lround(startTime * kSr));
                // Two steps of 0.15 s with a gate of 0.9 hold for 0.27 s, and the release follows.
                // The tone's own `duration` plays no part in a tune.
                const float hold = e.length * stepTime * ins.gate;
                std::vector<float> freqs = e.freqs;
                // A frequency of 0 tells RenderTone to use the tone's own pitch; a chord on a
                // fixed-pitch instrument thus becomes a single hit.
                if (freqs.empty() || ins.fixedPitch) freqs = {0.0f};
                for (float f : freqs) {
                    for (const Tone& layer : ins.layers) {
                        CacheKey key{&layer, static_cast<int>(std::lround(f * 100)),
                                     static_cast<int>(std::lround(hold * kSr)),
                                     static_cast<int>(std::lround(e.velocity * 100))};
                        auto c = cache.find(key);
                        if (c == cache.end()) {
                            c = cache.emplace(key, RenderTone(layer, f, hold, e.velocity,
                                                              static_cast<uint32_t>(++rendered)))
                                    .first;
                        }
                        // Keeps a chord about as loud as one note: each of four notes plays at
                        // half level.
                        const float g = gain / std::sqrt(static_cast<float>(freqs.size()));
                        // A note that rings past the end continues at the start of the loop, so
                        // the repeat has no gap.
                        AddWrapped(left, c->second, at, g * gl);
                        AddWrapped(right, c->second, at, g * gr);
                    }
                }
            }
        }
    }

    // Both effects wrap round the loop and leave its length unchanged, so the beat stays exact
    // when it repeats.
    ApplyEchoLoop(left, right, ReadEcho(r, root, "steps", stepTime));
    ApplyReverbLoop(left, right, ReadReverb(r, root));
    // No DC offset, then the loudest sample at the authored peak.
    double meanL = 0, meanR = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        // Summed in double, because a long tune adds up far more samples than a float total could
        // hold precisely.
        meanL += left[i];
        meanR += right[i];
    }
    meanL /= std::max<std::size_t>(frames, 1);
    meanR /= std::max<std::size_t>(frames, 1);
    float m = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        left[i] -= static_cast<float>(meanL);
        right[i] -= static_cast<float>(meanR);
        // Measured after the offset is gone, since removing it moves the peaks.
        m = std::max({m, std::fabs(left[i]), std::fabs(right[i])});
    }
    // Also protects the division by `m` below.
    if (m <= 0) {
        Log::Error("[Audio] " + file + ": the tune is silent");
        return nullptr;
    }
    // One factor for both channels keeps the stereo balance.
    const float g = r.Number(root, "peak", 0.7f, 0.01f, 1, "tune") / m;
    std::vector<float> out(frames * 2);
    for (std::size_t i = 0; i < frames; ++i) {
        out[2 * i] = left[i] * g;
        out[2 * i + 1] = right[i] * g;
    }
    return std::make_shared<AudioClip>(name, 2, kSampleRate, std::move(out));
}

}  // namespace engine::Synth
