/*
 * Turns the program's arguments into run limits and launch options. ParseCommandLine walks the
 * arguments from left to right, taking an option's value from the next argument or from the text
 * after an equals sign, and passes numbers through ParseNumber or ParseWhole with the range for
 * that option. The first bad argument ends the walk with a message in error. Options that exclude
 * each other are compared only after the walk, so their order on the line does not matter.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace app {

const char* const kUsage =
    "usage: brazier [options]\n"
    "  --headless            no window and no sound; each frame is 1/60 s of game time\n"
    "  --frames N            stop after N frames\n"
    "  --seconds S           stop after S seconds of real frame time\n"
    "  --script FILE         play an input script\n"
    "  --screenshot FILE     write a PNG of the last frame\n"
    "  --record FILE         write every input of the run (with its seed and options) to FILE\n"
    "  --replay FILE         play a recorded run back, frame for frame (on a copy of its starting profile)\n"
    "  --seed N              seed of the random source\n"
    "  --profile PATH        the save file (default under $XDG_DATA_HOME/brazier)\n"
    "  --load NAME           load that scene after the boot\n"
    "  --debug-events        the game's debug log\n"
    "  --dev                 the developer panel (F1), the debug keys P and L, and the scripts' dev actions\n"
    "  --touch-controls      the on-screen buttons from the start, as on a touch screen\n"
    "  --host-ads=MODE       host stand-in adverts: success, fail or silent\n"
    "  --host-age=N          the age rating the stand-in host reports: 8, 12 or 16\n"
    "  --host-exit=MODE      its answer to an exit request: confirm (the game asks) or sdkExit (it quits)\n"
    "  --host-test-mode      it reports test mode: adverts skipped, rewards at once\n"
    "  --score-server URL    the tournament's score server (https://...); switches the tournament on\n"
    "  --score-ca FILE       the authority that signed the score server's certificate\n";

std::optional<double> ParseNumber(std::string_view word, double lo, double hi) {
    double v = 0;
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, v);
    // from_chars stops at the first character that does not fit, so "12abc" converts to 12 and is
    // refused because ptr is not at the end. It also accepts "inf" and "nan"; the finite test
    // matters most for nan, which compares false with both bounds and would pass them.
    if (word.empty() || ec != std::errc() || ptr != end || !std::isfinite(v) || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<uint64_t> ParseWhole(std::string_view word, uint64_t hi) {
    uint64_t v = 0;
    const char* end = word.data() + word.size();
    // For an unsigned type from_chars takes no sign, so "-1" fails instead of wrapping to a huge
    // number. A value too large for 64 bits comes back as an error in ec.
    auto [ptr, ec] = std::from_chars(word.data(), end, v);
    if (word.empty() || ec != std::errc() || ptr != end || v > hi) return std::nullopt;
    return v;
}

// Fields are written as the options are read, so after Refused or Help the options before that
// point are already in limits and o. An option given twice keeps its last value.
ParseOutcome ParseCommandLine(int argc, const char* const* argv, RunLimits& limits, engine::LaunchOptions& o,
                              std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string s = argv[i];
        auto refuse = [&](const std::string& why) {
            error = why;
            return ParseOutcome::Refused;
        };
        // Moves i past the value, so the loop does not read it as an option of its own. When
        // "--frames" is the last argument this returns false, its branch is not taken, and the
        // chain runs on to the final else, which reports an incomplete option.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (s == "--headless") o.headless = true;
        else if (s == "--debug-events") o.debugEvents = true;
        else if (s == "--dev") o.dev = true;
        else if (s == "--touch-controls") o.touchControls = true;
        else if (s == "--frames" && value(v)) {
            auto n = ParseWhole(v, kMaxFrames);
            if (!n) return refuse("--frames wants a whole number of frames from 0 to " + std::to_string(kMaxFrames) + ", not '" + v + "'");
            // The bound is 86400 * 60 = 5184000 frames, which fits a long, so the cast loses
            // nothing.
            limits.frames = static_cast<long>(*n);
        } else if (s == "--seconds" && value(v)) {
            // Zero is a real limit here; the absence of one is the default of -1, which cannot be
            // typed because the lower bound is 0.
            auto n = ParseNumber(v, 0, kMaxSeconds);
            if (!n) return refuse("--seconds wants a number of seconds from 0 to " + std::to_string(static_cast<long>(kMaxSeconds)) + ", not '" + v + "'");
            limits.seconds = *n;
        } else if (s == "--script" && value(v)) limits.script = v;
        else if (s == "--screenshot" && value(v)) limits.screenshot = v;
        else if (s == "--record" && value(v)) limits.record = v;
        else if (s == "--replay" && value(v)) limits.replay = v;
        else if (s == "--seed" && value(v)) {
            auto n = ParseWhole(v, std::numeric_limits<uint64_t>::max());
            if (!n) return refuse("--seed wants a whole number from 0 to " + std::to_string(std::numeric_limits<uint64_t>::max()) + ", not '" + v + "'");
            o.seed = *n;
            o.seedGiven = true;
        } else if (s == "--profile" && value(v)) o.profilePath = v;
        else if (s == "--load" && value(v)) o.loadScene = v;
        else if (s == "--score-server" && value(v)) o.scoreServer = v;
        else if (s == "--score-ca" && value(v)) o.scoreCa = v;
        else if (s.rfind("--host-ads=", 0) == 0) {
            // The prefix "--host-ads=" is 11 characters long, so "--host-ads=fail" leaves "fail".
            // The number must change with the option's name.
            o.hostAds = s.substr(11);
            if (o.hostAds != "success" && o.hostAds != "fail" && o.hostAds != "silent")
                return refuse("--host-ads wants success, fail or silent, not '" + o.hostAds + "'");
        } else if (s.rfind("--host-age=", 0) == 0) {
            o.hostAge = s.substr(11);
            if (o.hostAge != "8" && o.hostAge != "12" && o.hostAge != "16")
                return refuse("--host-age wants 8, 12 or 16, not '" + o.hostAge + "'");
        } else if (s.rfind("--host-exit=", 0) == 0) {
            o.hostExit = s.substr(12);
            if (o.hostExit != "confirm" && o.hostExit != "sdkExit")
                return refuse("--host-exit wants confirm or sdkExit, not '" + o.hostExit + "'");
        } else if (s == "--host-test-mode") {
            o.hostTestMode = true;
        } else if (s == "--help" || s == "-h") {
            // Leaves at once: the arguments after it are not read, and the checks on option pairs
            // below are skipped.
            return ParseOutcome::Help;
        } else {
            return refuse("unknown or incomplete option '" + s + "'");
        }
    }
    if (!limits.record.empty() && !limits.replay.empty()) {
        error = "--record and --replay cannot be used together";
        return ParseOutcome::Refused;
    }
    if (!limits.replay.empty() && !limits.script.empty()) {
        error = "--replay plays its own input; it takes no --script";
        return ParseOutcome::Refused;
    }
    return ParseOutcome::Run;
}

}  // namespace app
