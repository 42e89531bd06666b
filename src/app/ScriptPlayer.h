// Plays an input script: one command a line, `#` starts a comment.
//   wait N | wait Ns      frames, or seconds of real frame time (they go on while the game is paused)
//   press KEY | release KEY  any key by name (A, Space, Z, F1, ...), or a pad button as pad:NAME (pad:a)
//   tap PATH              a UI element by its object path
//   screenshot FILE       the last drawn frame
//   dev ACTION            a tester action (hurt, brazier, exit, report); only with --dev
//   quit
#pragma once

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"

namespace app {

class ScriptPlayer final : public engine::Subsystem {
public:
    struct Command {
        enum class Kind { WaitFrames, WaitSeconds, Press, Release, Tap, Screenshot, Dev, Quit } kind;
        int line = 0;
        std::string text;
        double amount = 0;
        int key = 0;     // a key code, or a pad button when `pad` is set
        bool pad = false;
    };

    // Parses the whole script; false, with `error` naming the line, for an unknown command, key or tester
    // action, and for a tester action when `devTools` is off (the program's --dev).
    bool Load(const std::string& text, std::string& error, bool devTools = false);
    void BeginFrame() override;
    int Order() const override { return -100; }  // input comes first
    bool Finished() const { return next_ >= commands_.size(); }
    // Whether the next frame's input phase will take a screenshot (of this frame's picture) before it waits
    // again: a headless run draws only such frames. Asked in the draw phase, when this frame's time is known.
    bool WantsThisFrameDrawn() const;
    // Set when a command fails at run time (tap on a missing element).
    bool failed = false;

private:
    void PressPad(engine::PadButton b, bool down);
    bool padUsed_ = false;
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    long waitFramesLeft_ = 0;
    double waitUntil_ = -1;
};

}  // namespace app
