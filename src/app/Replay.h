// Recording and replay of a run: `--record FILE` writes every input of the run, frame by frame with each
// frame's length, beside the seed and the options that shape the run; `--replay FILE` plays it back
// frame-exact, headless or in a window, on a copy of the profile the recording started from.
//
// The file is text, one entry a line:
//   brazier-replay 1                     the format
//   option NAME VALUE                    seed, load, host-ads, host-age, host-exit, host-test-mode, dev,
//                                        touch-controls, width, height, focused, clock (Unix ms at the start)
//   f DT                                 a frame begins; DT its real length in seconds (C hex float, exact)
//   k CODE 0|1, mb B 0|1, mp X Y, t ID 0|1 X Y, s X Y, x TEXT, pb PAD B 0|1, pa PAD A V, pc N, tap PATH,
//   focus 0|1, cmd ACTION                the inputs fed during that frame, in order (cmd: a tester action)
//   end FRAMES STATE                     the frame count and the final state (knight, hearts, gold, clock)
//   sum HEX                              FNV-1a 64 of every line before it
// A file cut short plays as far as it goes; a file of another format, or changed after it was written (its
// sum does not match), is refused with a log line naming the reason.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/LaunchOptions.h"

namespace app {

inline constexpr int kReplayFormat = 1;

// The state a run ends in, as a line: the knight's position (to the bit), hearts, gold and the level clock.
std::string FinalStateLine();

class RunRecorder {
public:
    // Opens the file and writes the header; false, logged, when it cannot be written.
    bool Open(const std::string& path, const engine::LaunchOptions& options, int width, int height, bool focused,
              int64_t clockMs);
    // A frame of `dt` seconds starts; the feeds that follow belong to it.
    void BeginFrame(float dt);
    // Writes the end and the sum, and closes the file.
    void Close(long frames);
    bool IsOpen() const { return out_.is_open(); }

private:
    void Line(const std::string& text);
    std::ofstream out_;
    std::string path_;
    uint64_t sum_ = 1469598103934665603ull;
};

class ReplayPlayer final : public engine::Subsystem {
public:
    // Reads the whole file. False for a file that cannot be replayed at all (unreadable, another format,
    // changed); `error` says why. A file cut short loads what it holds and `truncated` is set.
    bool Load(const std::string& path, std::string& error);
    // Applies the recorded options over the command line's.
    void ApplyOptions(engine::LaunchOptions& options) const;

    int width() const { return width_; }
    int height() const { return height_; }
    bool focused() const { return focused_; }
    int64_t clockMs() const { return clockMs_; }
    bool truncated() const { return truncated_; }
    long frameCount() const { return static_cast<long>(frames_.size()); }
    // The recorded final state; empty when the file was cut short.
    const std::string& expectedState() const { return endState_; }

    // The length of the next frame, or a negative number when the recording is over.
    float NextFrameDelta() const;
    void BeginFrame() override;
    int Order() const override { return -100; }  // where the script player feeds

private:
    struct Frame {
        float dt = 0;
        std::vector<engine::InputFeed> feeds;
    };
    std::vector<Frame> frames_;
    std::vector<std::pair<std::string, std::string>> options_;
    std::size_t next_ = 0;
    int width_ = 1280, height_ = 720;
    bool focused_ = true;
    int64_t clockMs_ = 0;
    bool truncated_ = false;
    std::string endState_;
};

}  // namespace app
