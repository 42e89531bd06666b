// brazier: opens a 1280x720 window and plays; --headless runs without window or sound.
#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "app/Boot.h"
#include "app/CommandLine.h"
#include "app/Replay.h"
#include "devtools/TesterActions.h"
#include "app/ScriptPlayer.h"
#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Display.h"
#include "engine/Engine.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/Input.h"
#include "publisher/WallClock.h"

namespace {

// Window events are read inside the frame's input phase, after Input::BeginFrame has forgotten the last
// frame's key and touch edges; read before the frame, every press would be gone before anyone saw it.
struct EventPump final : engine::Subsystem {
    bool open = true;
    int Order() const override { return -1000; }
    void BeginFrame() override {
        if (!engine::Display::PollEvents()) open = false;
    }
};

// A recorded or replayed run reads the wall clock from its own start and its frames, so that the daily quotas
// and cool-downs see the same times in both.
class RunClock final : public game::WallClock {
public:
    explicit RunClock(int64_t startMs) : startMs_(startMs) {}
    int64_t NowMs() const override { return startMs_ + static_cast<int64_t>(Monotonic() * 1000); }
    int64_t UtcOffset(int64_t) const override { return 0; }
    double Monotonic() const override { return engine::Time::unscaledTime; }

private:
    int64_t startMs_;
};

}  // namespace

int main(int argc, char** argv) {
    app::RunLimits args;
    auto& options = engine::LaunchOptions::Get();
    std::string error;
    switch (app::ParseCommandLine(argc, argv, args, options, error)) {
        case app::ParseOutcome::Run: break;
        case app::ParseOutcome::Help: std::fputs(app::kUsage, stdout); return 0;
        case app::ParseOutcome::Refused: std::fprintf(stderr, "brazier: %s\n%s", error.c_str(), app::kUsage); return 2;
    }
    if (options.headless) {
        // Nothing may try a display or a sound card.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
    }
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    engine::Application::isHeadless = options.headless;

    app::ReplayPlayer replay;
    const bool replaying = !args.replay.empty();
    if (replaying) {
        std::string why;
        if (!replay.Load(args.replay, why)) {
            engine::Log::Error("[Replay] " + why);
            return 2;
        }
        replay.ApplyOptions(options);
        // The recorded frames are the run: it ends with them.
        if (args.frames < 0 || args.frames > replay.frameCount()) args.frames = replay.frameCount();
        engine::Engine::Get().AddSubsystem(&replay);
        engine::Input::SetLiveInputBlocked(true);
    }

    // A script's tester actions run through the input feed, so recordings hold them.
    engine::Input::SetCommandHandler([](const std::string& action) { return game::devtools::RunTesterAction(action); });
    app::ScriptPlayer script;
    if (!args.script.empty()) {
        std::string text, error;
        if (!engine::Assets::ReadText(args.script, text)) {
            std::fprintf(stderr, "brazier: cannot read script %s\n", args.script.c_str());
            return 2;
        }
        if (!script.Load(text, error, options.dev)) {
            std::fprintf(stderr, "brazier: %s\n", error.c_str());
            return 2;
        }
        engine::Engine::Get().AddSubsystem(&script);
    }

    if (!options.seedGiven) {
        // A recording must know its seed; so does anyone who wants to play the same levels again.
        options.seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    }
    engine::Random::InitState(options.seed);
    if (SDL_Init(SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "brazier: SDL does not start: %s\n", SDL_GetError());
        return 1;
    }
    const int width = replaying ? replay.width() : 1280, height = replaying ? replay.height() : 720;
    if (!engine::Display::Open(options.headless, width, height, "Brazier")) return 1;
    // Pads in a window; a headless run plays only what it is given.
    if (!options.headless && !replaying) engine::Display::OpenPads();
    app::RunRecorder recorder;
    if (replaying || !args.record.empty()) {
        const int64_t startMs = replaying ? replay.clockMs() : game::WallClock::Get().NowMs();
        game::WallClock::Set(std::make_shared<RunClock>(startMs));
        if (replaying) engine::Application::isFocused = replay.focused();
    }
    if (!app::Boot()) return 1;
    // After the boot, which sets the window to the player's stored size.
    if (!args.record.empty() && !recorder.Open(args.record, options, engine::Display::Width(), engine::Display::Height(),
                                               engine::Application::isFocused, game::WallClock::Get().NowMs()))
        return 2;

    EventPump pump;
    engine::Engine::Get().AddSubsystem(&pump);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long frame = 0;
    if (options.headless) {
        // Nobody sees a headless frame: draw only those whose picture is asked for, the script's screenshots
        // and the last frame when --screenshot wants it.
        engine::Engine::Get().SetDrawFilter([&] {
            if (script.WantsThisFrameDrawn()) return true;
            if (args.screenshot.empty()) return false;
            return engine::Application::QuitRequested() || (args.frames >= 0 && frame + 1 >= args.frames) ||
                   (args.seconds >= 0 && engine::Time::unscaledTime + 1e-6 >= args.seconds);
        });
    }
    while (!engine::Application::QuitRequested() && pump.open) {
        float dt;
        if (options.headless) {
            dt = 1.0f / 60.0f;
        } else {
            auto now = Clock::now();
            dt = std::chrono::duration<float>(now - last).count();
            last = now;
        }
        if (replaying) {
            dt = replay.NextFrameDelta();
            if (dt < 0) break;
        }
        recorder.BeginFrame(dt);
        engine::Engine::Get().Frame(dt);
        if (engine::Engine::Get().lastFrameDrawn()) engine::Display::Present();
        ++frame;
        if (args.frames >= 0 && frame >= args.frames) break;
        if (args.seconds >= 0 && engine::Time::unscaledTime + 1e-6 >= args.seconds) break;
        if (!options.headless && engine::Application::targetFrameRate > 0) {
            // The frame limiter: sleep off what is left of this frame's share.
            auto budget = std::chrono::duration<double>(1.0 / engine::Application::targetFrameRate);
            auto spent = Clock::now() - last;
            if (spent < budget) std::this_thread::sleep_for(budget - spent);
        }
    }
    engine::Engine::Get().RemoveSubsystem(&pump);
    engine::Engine::Get().SetDrawFilter({});
    bool ok = !script.failed;
    if (recorder.IsOpen()) recorder.Close(frame);
    if (replaying) {
        const std::string state = app::FinalStateLine();
        engine::Engine::Get().RemoveSubsystem(&replay);
        engine::Input::SetLiveInputBlocked(false);
        if (replay.expectedState().empty()) {
            engine::Log::Warning("[Replay] the recording was cut short: nothing to compare the end with (" + state + ")");
        } else if (replay.expectedState() == state) {
            engine::Log::Info("[Replay] the run ends as recorded: " + state);
        } else {
            engine::Log::Error("[Replay] the run ends otherwise than recorded: " + state + "; recorded " + replay.expectedState());
            ok = false;
        }
    }
    if (!args.screenshot.empty()) {
        // The run may have ended in a way the filter could not foresee (a quit from an end-of-frame routine).
        if (!engine::Engine::Get().lastFrameDrawn()) engine::Engine::Get().DrawNow();
        if (!engine::Display::SaveScreenshot(args.screenshot)) ok = false;
    }
    app::Shutdown();
    engine::Display::Close();
    SDL_Quit();
    if (engine::Application::ExitCode() != 0) return engine::Application::ExitCode();
    return ok ? 0 : 1;
}
