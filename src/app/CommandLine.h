// The program's options, read strictly: a number that is not wholly a number, or out of its range, is refused
// with a line naming the option, so that a typo never runs a different game than the one asked for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/LaunchOptions.h"

namespace app {

extern const char* const kUsage;

struct RunLimits {
    long frames = -1;     // stop after this many frames; -1: no limit
    double seconds = -1;  // stop after this much game time; -1: no limit
    std::string script, screenshot;
    std::string record, replay;  // --record FILE, --replay FILE
};

// The longest run the command line and scripts accept: a day of game time (60 frames a second). Game time is
// a float, which still advances by a frame's share there.
inline constexpr double kMaxSeconds = 86400;
inline constexpr uint64_t kMaxFrames = 86400ull * 60;

// A word that is wholly a decimal number, finite and within [lo, hi] ("12abc", "inf", "nan", "" are not).
std::optional<double> ParseNumber(std::string_view word, double lo, double hi);
// A word that is wholly a whole number without sign, at most `hi`.
std::optional<uint64_t> ParseWhole(std::string_view word, uint64_t hi);

enum class ParseOutcome { Run, Help, Refused };

// Reads the arguments into `limits` and `options`. Refused: `error` says which argument and why.
ParseOutcome ParseCommandLine(int argc, const char* const* argv, RunLimits& limits, engine::LaunchOptions& options,
                              std::string& error);

}  // namespace app
