// The frame loop. One frame, in this fixed order:
//   1. input (window events, script commands)            Subsystem::BeginFrame
//   2. 0..n physics steps of Time::fixedDeltaTime, each:  Start, FixedUpdate, Subsystem::PhysicsStep
//      (the physics step and its trigger/collision callbacks), routines waiting for the physics step
//   3. Start, Update
//   4. routines and delayed calls
//   5. LateUpdate                                          Subsystem::LateUpdate (audio, camera follow)
//   6. draw                                                Subsystem::Draw (skipped when the draw filter
//      says nobody will see this frame: headless runs draw only the frames whose picture is asked for)
//   7. end-of-frame routines
//   8. deferred destruction
//   9. scene loads and unloads                             Subsystem::EndFrame
#pragma once

#include <functional>
#include <vector>

namespace engine {

class Subsystem {
public:
    virtual ~Subsystem() = default;
    virtual void BeginFrame() {}
    virtual void PhysicsStep(float /*dt*/) {}
    virtual void LateUpdate() {}
    virtual void Draw() {}
    virtual void EndFrame() {}
    // Lower runs first within a phase.
    virtual int Order() const { return 0; }
};

class Engine {
public:
    static Engine& Get();

    void AddSubsystem(Subsystem* s);
    void RemoveSubsystem(Subsystem* s);

    // Runs one frame that lasted `realDelta` seconds of wall time.
    void Frame(float realDelta);
    // Clears objects, scenes, routines, time and input (tests).
    void Reset();

    float fixedAccumulator() const { return fixedAccumulator_; }
    // How far the frame's time has gone past the last physics step, as a share of a step (0..1): drawing
    // places bodies that far between their last two stepped poses.
    float interpolationAlpha() const;

    // Decides, at the draw phase, whether this frame is drawn; no filter (the default) draws every frame.
    void SetDrawFilter(std::function<bool()> filter) { drawFilter_ = std::move(filter); }
    // Whether the last frame ran its draw phase.
    bool lastFrameDrawn() const { return lastFrameDrawn_; }
    // Runs the draw phase alone, between frames: a picture asked for after a frame that was not drawn.
    void DrawNow();

private:
    std::vector<Subsystem*> subsystems_;
    float fixedAccumulator_ = 0;
    std::function<bool()> drawFilter_;
    bool lastFrameDrawn_ = false;
};

}  // namespace engine
