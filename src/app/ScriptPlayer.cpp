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

bool ScriptPlayer::Load(const std::string& text, std::string& error, bool devTools) {
    commands_.clear();
    next_ = 0;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string line = raw.substr(0, raw.find('#'));
        std::istringstream ls(line);
        std::string word, arg;
        if (!(ls >> word)) continue;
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
            auto k = engine::Input::ParseKey(arg);
            if (!k) return fail("unknown key '" + arg + "'");
            c.kind = word == "press" ? Command::Kind::Press : Command::Kind::Release;
            c.key = static_cast<int>(*k);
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
    if (waitUntil_ >= 0 && engine::Time::unscaledTime + 1e-6 < waitUntil_) return false;
    for (std::size_t i = next_; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        switch (c.kind) {
            case Command::Kind::WaitFrames:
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
    if (waitFramesLeft_ > 0) {
        --waitFramesLeft_;
        if (waitFramesLeft_ > 0) return;
    }
    if (waitUntil_ >= 0) {
        if (ScriptClock() + 1e-6 < waitUntil_) return;
        waitUntil_ = -1;
    }
    while (next_ < commands_.size()) {
        const Command& c = commands_[next_++];
        switch (c.kind) {
            case Command::Kind::WaitFrames:
                waitFramesLeft_ = static_cast<long>(c.amount);
                if (waitFramesLeft_ > 0) return;
                break;
            case Command::Kind::WaitSeconds:
                waitUntil_ = ScriptClock() + c.amount;
                return;
            case Command::Kind::Press: engine::Input::SetKey(static_cast<engine::Key>(c.key), true); break;
            case Command::Kind::Release: engine::Input::SetKey(static_cast<engine::Key>(c.key), false); break;
            case Command::Kind::Tap: {
                engine::GameObject* target = engine::GameObject::Find(c.text);
                if (!engine::Input::Tap(target)) {
                    engine::Log::Error("[Script] line " + std::to_string(c.line) + ": nothing to tap at '" + c.text + "'");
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
                if (!game::devtools::RunTesterAction(c.text)) {
                    engine::Log::Error("[Script] line " + std::to_string(c.line) + ": dev " + c.text + " found nothing to act on");
                    failed = true;
                }
                break;
            case Command::Kind::Quit: engine::Application::Quit(); return;
        }
    }
}

}  // namespace app
