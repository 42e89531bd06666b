/*
 * Turns a text script into a list of commands and plays it as input, a frame at a time. Load
 * checks every line up front and stores it as a Command; BeginFrame then runs commands from
 * `next_` on until a wait or a quit ends the frame's share. `waitFramesLeft_` and `waitUntil_`
 * carry a wait from one frame to the next. WantsThisFrameDrawn reads the same state in the draw
 * phase to predict whether the next BeginFrame reaches a screenshot, so the two must agree on what
 * ends a frame.
 */
#include "app/ScriptPlayer.h"

#include <sstream>

#include "app/CommandLine.h"
#include "devtools/TesterActions.h"

#include "engine/Application.h"
#include "engine/Display.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace app {

namespace {
// Seconds as the frame began: real frame time, so that a paused game (time scale 0) never stalls a script.
double ScriptClock() { return engine::Time::unscaledTime - engine::Time::unscaledDeltaTime; }
}  // namespace

void ScriptPlayer::PressPad(engine::PadButton b, bool down) {
    // The script's pad is pad -1, told apart from real ones; it counts as connected from its first press.
    if (!padUsed_) {
        // Set once, so that later presses don't raise the pad count again.
        padUsed_ = true;
        engine::Input::SetPadCount(engine::Input::padCount() + 1);
    }
    using engine::PadAxis;
    using engine::PadButton;
    // Stick directions and triggers are axes, so a press sets full deflection and a release sets
    // 0. Opposite directions share one axis: releasing StickLeft centres the stick even while
    // StickRight is still held.
    switch (b) {
        case PadButton::StickLeft: engine::Input::SetPadAxis(-1, PadAxis::LeftX, down ? -1.0f : 0.0f); break;
        case PadButton::StickRight: engine::Input::SetPadAxis(-1, PadAxis::LeftX, down ? 1.0f : 0.0f); break;
        case PadButton::StickUp: engine::Input::SetPadAxis(-1, PadAxis::LeftY, down ? -1.0f : 0.0f); break;
        case PadButton::StickDown: engine::Input::SetPadAxis(-1, PadAxis::LeftY, down ? 1.0f : 0.0f); break;
        case PadButton::LeftTrigger: engine::Input::SetPadAxis(-1, PadAxis::TriggerLeft, down ? 1.0f : 0.0f); break;
        case PadButton::RightTrigger: engine::Input::SetPadAxis(-1, PadAxis::TriggerRight, down ? 1.0f : 0.0f); break;
        default: engine::Input::SetPadButton(-1, b, down); break;
    }
}

bool ScriptPlayer::Load(const std::string& text, std::string& error, bool devTools) {
    // Tester actions run as input feeds (recorded with the run); this is what runs them.
    if (devTools)
        engine::Input::SetCommandHandler([](const std::string& action) { return game::devtools::RunTesterAction(action); });
    commands_.clear();
    next_ = 0;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // Cuts at the first `#` anywhere in the line, so an object path or file name cannot
        // contain one.
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream ls(line);
        std::string word, arg;
        if (!(ls >> word)) continue;
        // The argument is the whole rest of the line, inner spaces included, so a tap path may
        // have spaces. Trailing whitespace goes next, which also drops the carriage return of a
        // CRLF file.
        std::getline(ls >> std::ws, arg);
        while (!arg.empty() && std::isspace(static_cast<unsigned char>(arg.back()))) arg.pop_back();
        Command c{};
        c.line = lineNo;
        auto fail = [&](const std::string& why) {
            error = "script line " + std::to_string(lineNo) + ": " + why;
            return false;
        };
        if (word == "wait") {
            if (arg.empty()) return fail("wait needs a count");
            // The suffix picks the unit: `wait 2s` stores WaitSeconds with amount 2, `wait 2`
            // stores WaitFrames with amount 2.
            bool seconds = arg.back() == 's';
            std::string num = seconds ? arg.substr(0, arg.size() - 1) : arg;
            std::optional<double> v;
            if (seconds) v = ParseNumber(num, 0, kMaxSeconds);
            else if (auto frames = ParseWhole(num, kMaxFrames)) v = static_cast<double>(*frames);
            if (!v)
                return fail("bad wait '" + arg + "': " +
                            (seconds ? "seconds from 0 to " + std::to_string(static_cast<long>(kMaxSeconds))
                                     : "a whole number of frames from 0 to " + std::to_string(kMaxFrames)));
            c.kind = seconds ? Command::Kind::WaitSeconds : Command::Kind::WaitFrames;
            c.amount = *v;
        } else if (word == "press" || word == "release") {
            c.kind = word == "press" ? Command::Kind::Press : Command::Kind::Release;
            if (arg.rfind("pad:", 0) == 0) {
                // A pad's button: "pad:a", "pad:dpleft", "pad:stickleft" (the stick pushed that way).
                auto b = engine::Input::ParsePadButton(arg.substr(4));
                if (!b) return fail("unknown pad button '" + arg.substr(4) + "'");
                c.pad = true;
                // Key codes and pad buttons share this int; `pad` tells BeginFrame which of them
                // to cast it back to.
                c.key = static_cast<int>(*b);
            } else {
                auto k = engine::Input::ParseKeyCode(arg);
                if (!k) return fail("unknown key '" + arg + "'");
                c.key = *k;
            }
        } else if (word == "tap") {
            if (arg.empty()) return fail("tap needs an object path");
            c.kind = Command::Kind::Tap;
            c.text = arg;
        } else if (word == "screenshot") {
            if (arg.empty()) return fail("screenshot needs a file");
            c.kind = Command::Kind::Screenshot;
            c.text = arg;
        } else if (word == "dev") {
            if (!devTools) return fail("dev actions need --dev");
            // Checked while loading, so a misspelt action stops the script before its first frame
            // rather than midway.
            if (!game::devtools::IsTesterAction(arg)) return fail("unknown dev action '" + arg + "'");
            c.kind = Command::Kind::Dev;
            c.text = arg;
        } else if (word == "quit") {
            c.kind = Command::Kind::Quit;
        } else {
            return fail("unknown command '" + word + "'");
        }
        commands_.push_back(c);
    }
    return true;
}

bool ScriptPlayer::WantsThisFrameDrawn() const {
    // The same checks as BeginFrame, one frame ahead, without running anything.
    if (waitFramesLeft_ > 1) return false;
    // By the draw phase `unscaledTime` is already the moment the next frame begins, which is what
    // ScriptClock will return there; hence no delta is subtracted here.
    if (waitUntil_ >= 0 && engine::Time::unscaledTime + 1e-6 < waitUntil_) return false;
    for (std::size_t i = next_; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        switch (c.kind) {
            case Command::Kind::WaitFrames:
                // `wait 0` lets BeginFrame carry on in the same frame, so the search goes on past
                // it. A wait in seconds ends the frame even at 0.
                if (c.amount >= 1) return false;
                break;
            case Command::Kind::WaitSeconds:
            case Command::Kind::Quit: return false;
            case Command::Kind::Screenshot: return true;
            default: break;
        }
    }
    return false;
}

void ScriptPlayer::BeginFrame() {
    // With `press Space`, `wait 2`, `release Space`, a press in frame 10 sets the count to 2;
    // frame 11 lowers it to 1 and returns, frame 12 reaches 0 and releases.
    if (waitFramesLeft_ > 0) {
        --waitFramesLeft_;
        if (waitFramesLeft_ > 0) return;
    }
    if (waitUntil_ >= 0) {
        // The small tolerance keeps rounding in the summed frame times from costing an extra
        // frame.
        if (ScriptClock() + 1e-6 < waitUntil_) return;
        waitUntil_ = -1;
    }
    while (next_ < commands_.size()) {
        // Advanced before the command runs, so that returning from a wait resumes at the command
        // after it.
        const Command& c = commands_[next_++];
        switch (c.kind) {
            case Command::Kind::WaitFrames:
                waitFramesLeft_ = static_cast<long>(c.amount);
                if (waitFramesLeft_ > 0) return;
                break;
            case Command::Kind::WaitSeconds:
                // Counted from the start of this frame, not from the previous deadline, so
                // overshoot adds up: with 0.4 s frames, a `wait 1s` begun at 0 ends at 1.2, and a
                // second one right after it aims at 2.2.
                waitUntil_ = ScriptClock() + c.amount;
                return;
            case Command::Kind::Press:
            case Command::Kind::Release: {
                const bool down = c.kind == Command::Kind::Press;
                if (!c.pad) engine::Input::SetKeyCode(c.key, down);
                else PressPad(static_cast<engine::PadButton>(c.key), down);
                break;
            }
            case Command::Kind::Tap: {
                if (!engine::Input::TapPath(c.text)) {
                    engine::Log::Error("[Script] line " + std::to_string(c.line) + ": nothing to tap at '" + c.text + "'");
                    // A failed command doesn't stop the script; main reads the flag after the run
                    // and turns it into a failing exit code.
                    failed = true;
                }
                break;
            }
            case Command::Kind::Screenshot:
                // A frame nobody was to see was not drawn: draw it now rather than save a stale picture.
                if (!engine::Engine::Get().lastFrameDrawn()) engine::Engine::Get().DrawNow();
                if (!engine::Display::SaveScreenshot(c.text)) failed = true;
                break;
            case Command::Kind::Dev:
                // Through the input feed, so that a recording of the run holds it too.
                if (!engine::Input::RunCommand(c.text)) {
                    engine::Log::Error("[Script] line " + std::to_string(c.line) + ": dev " + c.text + " found nothing to act on");
                    failed = true;
                }
                break;
            case Command::Kind::Quit: engine::Application::Quit(); return;
        }
    }
}

}  // namespace app
