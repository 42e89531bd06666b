/*
 * Records a run as lines of text and plays it back from them. RunRecorder writes a format line,
 * the options, then for each frame its length followed by its inputs, and last an end line and a
 * checksum. ReplayPlayer::Load reads the same layout into frames, ApplyOptions restores the launch
 * options, and NextFrameDelta and BeginFrame hand out one frame at a time. Encode and Decode are
 * the two halves of the input format and must change together, as must the running sum kept on
 * both sides.
 */
#include "app/Replay.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "engine/Assets.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "devtools/TesterActions.h"
#include "game/character/Character.h"
#include "game/flow/GameRules.h"

namespace app {
namespace {

// Adds one line to a running checksum. The line break is mixed in as well, so moving text across a
// line boundary changes the sum: "ab", "c" differs from "a", "bc". The unsigned char keeps bytes
// above 127 from being sign-extended into the high bits.
uint64_t Fnv(uint64_t h, const std::string& line) {
    for (unsigned char c : line) {
        h ^= c;
        h *= 1099511628211ull;
    }
    h ^= '\n';
    h *= 1099511628211ull;
    return h;
}

// Floats are written as C hex floats, so that they read back to the same bits.
std::string Hex(float v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", static_cast<double>(v));
    return buf;
}
// Goes through strtod because stream extraction does not dependably read the hex form that Hex
// writes. The whole word must be used up, so a number with trailing letters is refused.
bool ReadFloat(std::istringstream& in, float& out) {
    std::string w;
    if (!(in >> w)) return false;
    char* end = nullptr;
    double d = std::strtod(w.c_str(), &end);
    if (end != w.c_str() + w.size()) return false;
    out = static_cast<float>(d);
    return true;
}
// Reads into a wider type first, so that a number beyond the range of int is compared with the
// bounds before it is narrowed.
bool ReadInt(std::istringstream& in, int& out, int lo, int hi) {
    long long v;
    if (!(in >> v) || v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

std::string Encode(const engine::InputFeed& f) {
    using K = engine::InputFeed::Kind;
    const std::string d = f.down ? "1" : "0";
    switch (f.kind) {
        case K::Key: return "k " + std::to_string(f.code) + " " + d;
        case K::MouseButton: return "mb " + std::to_string(f.code) + " " + d;
        case K::MousePosition: return "mp " + Hex(f.position.x) + " " + Hex(f.position.y);
        case K::Touch: return "t " + std::to_string(f.code) + " " + d + " " + Hex(f.position.x) + " " + Hex(f.position.y);
        case K::Scroll: return "s " + Hex(f.position.x) + " " + Hex(f.position.y);
        case K::Text: {
            // Escaped so that a line holds it whole: \n, \b and the backslash itself.
            std::string t;
            for (char c : f.text) {
                if (c == '\\') t += "\\\\";
                else if (c == '\n') t += "\\n";
                else if (c == '\b') t += "\\b";
                else t += c;
            }
            return "x " + t;
        }
        case K::PadButton:
            // The pad's number travels in position.x for a button but in position.y for an axis,
            // where x already holds the axis value. Decode puts them back in the same places.
            return "pb " + std::to_string(static_cast<int>(f.position.x)) + " " + std::to_string(f.code) + " " + d;
        case K::PadAxis:
            return "pa " + std::to_string(static_cast<int>(f.position.y)) + " " + std::to_string(f.code) + " " + Hex(f.position.x);
        case K::PadCount: return "pc " + std::to_string(f.code);
        case K::Tap: return "tap " + f.text;
        case K::Focus: return "focus " + d;
        case K::Command: return "cmd " + f.text;
    }
    return "";
}

// One feed line; false when it is not one this format knows.
bool Decode(const std::string& word, std::istringstream& in, const std::string& rest, engine::InputFeed& f) {
    using K = engine::InputFeed::Kind;
    int down = 0;
    // The comma makes the result true once a 0 or 1 was read. Without it a release, which stores
    // false in f.down, would look like a failed read.
    auto readDown = [&] { return ReadInt(in, down, 0, 1) && ((f.down = down != 0), true); };
    // The comma sets the kind first and returns only whether the reads succeeded. After a failure
    // f may be half filled, and Load drops it.
    if (word == "k") return (f.kind = K::Key, ReadInt(in, f.code, 1, engine::Input::kKeyCodes - 1) && readDown());
    if (word == "mb") return (f.kind = K::MouseButton, ReadInt(in, f.code, 0, 2) && readDown());
    if (word == "mp") return (f.kind = K::MousePosition, ReadFloat(in, f.position.x) && ReadFloat(in, f.position.y));
    if (word == "t")
        return (f.kind = K::Touch, ReadInt(in, f.code, 0, 1 << 20) && readDown() && ReadFloat(in, f.position.x) &&
                                       ReadFloat(in, f.position.y));
    if (word == "s") return (f.kind = K::Scroll, ReadFloat(in, f.position.x) && ReadFloat(in, f.position.y));
    if (word == "x") {
        f.kind = K::Text;
        // Works on the raw rest of the line, because the stream would skip spaces that belong to
        // the text. A backslash must be followed by n, b or another backslash; one at the end of
        // the line makes the entry unreadable.
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] != '\\') {
                f.text += rest[i];
                continue;
            }
            if (++i >= rest.size()) return false;
            if (rest[i] == 'n') f.text += '\n';
            else if (rest[i] == 'b') f.text += '\b';
            else if (rest[i] == '\\') f.text += '\\';
            else return false;
        }
        return !f.text.empty();
    }
    if (word == "pb") {
        int pad = 0;
        f.kind = K::PadButton;
        if (!ReadInt(in, pad, -(1 << 30), 1 << 30) || !ReadInt(in, f.code, -1, engine::Input::kPadButtons - 1) || !readDown())
            return false;
        f.position.x = static_cast<float>(pad);
        return true;
    }
    if (word == "pa") {
        int pad = 0;
        f.kind = K::PadAxis;
        if (!ReadInt(in, pad, -(1 << 30), 1 << 30) || !ReadInt(in, f.code, 0, engine::Input::kPadAxes - 1) ||
            !ReadFloat(in, f.position.x))
            return false;
        f.position.y = static_cast<float>(pad);
        return true;
    }
    if (word == "pc") return (f.kind = K::PadCount, ReadInt(in, f.code, 0, 64));
    if (word == "tap") return (f.kind = K::Tap, f.text = rest, !rest.empty());
    if (word == "focus") return (f.kind = K::Focus, readDown());
    // Only a command that IsTesterAction recognises is accepted; with another one Load stops at
    // this line.
    if (word == "cmd") return (f.kind = K::Command, f.text = rest, game::devtools::IsTesterAction(rest));
    return false;
}

// The options Load keeps for ApplyOptions; width, height, focused and clock are handled in Load
// itself. An option newly written by RunRecorder::Open needs an entry here, or replays stop at its
// line, and a branch in ApplyOptions to take effect.
const char* const kOptionNames[] = {"seed", "load", "host-ads", "host-age", "host-exit", "host-test-mode", "dev", "touch-controls"};

}  // namespace

// Must stay on one line, since Close writes it behind the frame count and Load reads it back as
// the remainder of the end line. Positions and clock are in hex form, so even a difference in the
// last bit shows.
std::string FinalStateLine() {
    std::string s = "frame " + std::to_string(engine::Time::frameCount);
    if (game::Character* knight = game::Character::active.get()) {
        const engine::Vector3 at = knight->transform()->position();
        s += " knight " + Hex(at.x) + " " + Hex(at.y) + " hearts " + std::to_string(knight->hearts()) + " gold " +
             std::to_string(knight->gold());
    } else {
        s += " knight none";
    }
    s += " clock " + Hex(game::GameRules::levelTime());
    return s;
}

// ---- recording

void RunRecorder::Line(const std::string& text) {
    out_ << text << '\n';
    sum_ = Fnv(sum_, text);
}

bool RunRecorder::Open(const std::string& path, const engine::LaunchOptions& o, int width, int height, bool focused,
                       int64_t clockMs) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) {
        engine::Log::Error("[Replay] cannot write the recording " + path);
        return false;
    }
    path_ = path;
    // Has to be the first line: Load checks the name and format there before it reads anything
    // else.
    Line("brazier-replay " + std::to_string(kReplayFormat));
    Line("option seed " + std::to_string(o.seed));
    if (!o.loadScene.empty()) Line("option load " + o.loadScene);
    Line("option host-ads " + o.hostAds);
    Line("option host-age " + o.hostAge);
    Line("option host-exit " + o.hostExit);
    Line(std::string("option host-test-mode ") + (o.hostTestMode ? "1" : "0"));
    Line(std::string("option dev ") + (o.dev ? "1" : "0"));
    Line(std::string("option touch-controls ") + (o.touchControls ? "1" : "0"));
    Line("option width " + std::to_string(width));
    Line("option height " + std::to_string(height));
    Line(std::string("option focused ") + (focused ? "1" : "0"));
    Line("option clock " + std::to_string(clockMs));
    // The observer holds a pointer to this recorder, which must therefore stay alive and in place
    // until Close removes the observer.
    engine::Input::SetFeedObserver([this](const engine::InputFeed& f) {
        if (out_.is_open()) Line(Encode(f));
    });
    return true;
}

// Call this before the frame's inputs are fed. Load files each input under the latest f line and
// stops at one that comes before the first.
void RunRecorder::BeginFrame(float dt) {
    if (out_.is_open()) Line("f " + Hex(dt));
}

void RunRecorder::Close(long frames) {
    if (!out_.is_open()) return;
    // Removed before the end line is written, so that no input can land after it. The frame count
    // passed in must equal the number of BeginFrame calls, or Load stops at the end line.
    engine::Input::SetFeedObserver(nullptr);
    Line("end " + std::to_string(frames) + " " + FinalStateLine());
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016" PRIx64, sum_);
    // Written directly and not through Line, because the sum cannot cover itself.
    out_ << "sum " << buf << '\n';
    out_.close();
    // Tested after close, which flushes what is still buffered and so can be the step that fails.
    if (!out_) engine::Log::Error("[Replay] the recording " + path_ + " could not be written whole");
    else engine::Log::Info("[Replay] recorded " + std::to_string(frames) + " frames to " + path_);
}

// ---- replay

bool ReplayPlayer::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!engine::Assets::ReadText(path, text)) {
        error = "cannot read the replay " + path;
        return false;
    }
    std::istringstream in(text);
    std::string line;
    // The recorder's sum_ has to start from this same value, or no recording would pass the check.
    uint64_t sum = 1469598103934665603ull;
    int lineNo = 0;
    bool sawEnd = false, sawSum = false;
    auto stop = [&](const std::string& why) {
        truncated_ = true;
        engine::Log::Error("[Replay] " + path + " line " + std::to_string(lineNo) + ": " + why +
                           "; the replay plays the " + std::to_string(frames_.size()) + " frames before it");
    };
    while (std::getline(in, line)) {
        ++lineNo;
        std::istringstream ls(line);
        std::string word;
        ls >> word;
        if (lineNo == 1) {
            int format = 0;
            if (word != "brazier-replay" || !(ls >> format)) {
                error = path + " is not a replay of this game";
                return false;
            }
            if (format != kReplayFormat) {
                error = path + " is a replay of format " + std::to_string(format) + "; this game plays format " +
                        std::to_string(kReplayFormat);
                return false;
            }
            sum = Fnv(sum, line);
            continue;
        }
        // Handled before the test for the end line, as the sum is the one line that may follow it.
        // It is compared before its own line could be mixed in.
        if (word == "sum") {
            std::string hex;
            ls >> hex;
            char buf[32];
            std::snprintf(buf, sizeof buf, "%016" PRIx64, sum);
            if (hex != buf) {
                error = path + " was changed after it was recorded (its sum does not match)";
                return false;
            }
            sawSum = true;
            break;
        }
        if (sawEnd) {
            stop("nothing may follow the end but the sum");
            break;
        }
        sum = Fnv(sum, line);
        // Cut from the raw line after the word and one space, so further spaces survive: "x  a"
        // gives the word "x" and the rest " a".
        const std::string rest = line.size() > word.size() + 1 ? line.substr(word.size() + 1) : "";
        if (word == "option") {
            std::string name, value;
            ls >> name;
            std::getline(ls >> std::ws, value);
            if (!frames_.empty()) {
                stop("an option after the first frame");
                break;
            }
            if (name == "width" || name == "height") {
                int v = 0;
                std::istringstream vs(value);
                if (!ReadInt(vs, v, 64, 16384)) {
                    stop("a bad size '" + value + "'");
                    break;
                }
                (name == "width" ? width_ : height_) = v;
            } else if (name == "focused") {
                focused_ = value != "0";
            } else if (name == "clock") {
                char* end = nullptr;
                clockMs_ = std::strtoll(value.c_str(), &end, 10);
            } else {
                bool known = false;
                for (const char* n : kOptionNames) known = known || name == n;
                if (!known) {
                    stop("an unknown option '" + name + "'");
                    break;
                }
                options_.emplace_back(name, value);
            }
        } else if (word == "f") {
            Frame fr;
            // Written as a negated comparison so that a NaN length, which compares false with
            // everything, is refused too.
            if (!ReadFloat(ls, fr.dt) || !(fr.dt >= 0) || fr.dt > 10) {
                stop("a bad frame length");
                break;
            }
            frames_.push_back(std::move(fr));
        } else if (word == "end") {
            long n = -1;
            // A missing or repeated f line shows up here: "end 120" after 119 frames stops the
            // reading and marks the replay as truncated.
            if (!(ls >> n) || n != static_cast<long>(frames_.size())) {
                stop("the end counts " + std::to_string(n) + " frames");
                break;
            }
            std::getline(ls >> std::ws, endState_);
            sawEnd = true;
        } else {
            engine::InputFeed f;
            if (frames_.empty() || !Decode(word, ls, rest, f)) {
                stop("an entry this format does not know: '" + line.substr(0, 60) + "'");
                break;
            }
            frames_.back().feeds.push_back(std::move(f));
        }
    }
    if (lineNo == 0) {
        error = path + " is not a replay of this game";
        return false;
    }
    // Without a sum the recording was not finished, for example because the run ended before
    // Close. Its frames are still played.
    if (!sawSum && !truncated_) {
        truncated_ = true;
        engine::Log::Error("[Replay] " + path + " is cut short after frame " + std::to_string(frames_.size()) +
                           "; the replay plays that far");
    }
    // The recorded end state belongs to the whole run and says nothing about a shortened one.
    if (truncated_) endState_.clear();
    return true;
}

// Overwrites only what the recording names. It writes the load option only when a scene was given,
// so otherwise o.loadScene keeps the value it came with.
void ReplayPlayer::ApplyOptions(engine::LaunchOptions& o) const {
    for (const auto& [name, value] : options_) {
        if (name == "seed") {
            o.seed = std::strtoull(value.c_str(), nullptr, 10);
            o.seedGiven = true;
        } else if (name == "load") o.loadScene = value;
        else if (name == "host-ads") o.hostAds = value;
        else if (name == "host-age") o.hostAge = value;
        else if (name == "host-exit") o.hostExit = value;
        else if (name == "host-test-mode") o.hostTestMode = value == "1";
        else if (name == "dev") o.dev = value == "1";
        else if (name == "touch-controls") o.touchControls = value == "1";
    }
}

// Looks at the coming frame without moving on, so ask for it before BeginFrame, which advances
// next_. The -1 after the last frame cannot be a recorded length, since Load refuses negative
// ones.
float ReplayPlayer::NextFrameDelta() const { return next_ < frames_.size() ? frames_[next_].dt : -1.0f; }

void ReplayPlayer::BeginFrame() {
    if (next_ >= frames_.size()) return;
    for (const engine::InputFeed& f : frames_[next_].feeds) engine::Input::Apply(f);
    ++next_;
}

}  // namespace app
