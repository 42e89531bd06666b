/*
 * Advances the game one frame at a time. Frame sets the clocks, runs as many fixed steps as the
 * banked time allows, then takes World, the routines and the registered subsystems through the
 * per-frame phases. Time left over stays in the accumulator for the next frame, and
 * interpolationAlpha reads it as a share of a step.
 */
#include "engine/Engine.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/detail/RoutineScheduler.h"
#include "engine/host/HostBridge.h"

namespace engine {

Engine& Engine::Get() {
    static Engine e;
    return e;
}

// The pointer is not owned, so a subsystem has to be removed before it is destroyed. Adding it
// twice has no effect, and equal orders keep the order of registration.
void Engine::AddSubsystem(Subsystem* s) {
    if (std::find(subsystems_.begin(), subsystems_.end(), s) != subsystems_.end()) return;
    subsystems_.push_back(s);
    std::stable_sort(subsystems_.begin(), subsystems_.end(),
                     [](Subsystem* a, Subsystem* b) { return a->Order() < b->Order(); });
}

void Engine::RemoveSubsystem(Subsystem* s) { std::erase(subsystems_, s); }

void Engine::Frame(float realDelta) {
    using detail::Phase;
    World& world = World::Get();
    auto& routines = detail::RoutineScheduler::Get();
    // Subsystems may remove themselves while a phase runs.
    auto systems = subsystems_;

    realDelta = std::max(0.0f, realDelta);
    Time::unscaledDeltaTime = realDelta;
    Time::unscaledTime += realDelta;
    Time::realtimeSinceStartup += realDelta;
    // The cap comes before the scale: with a maximum of 0.1, a 0.5 s hitch at time scale 2 moves
    // the game 0.2 s. The unscaled clocks above take the full 0.5 s.
    const float scaled = std::min(realDelta, Time::maximumDeltaTime) * std::max(0.0f, Time::timeScale);
    ++Time::frameCount;

    for (Subsystem* s : systems) s->BeginFrame();

    const float frameStartTime = Time::time;
    fixedAccumulator_ += scaled;
    // A small tolerance keeps 50 steps per simulated second despite float drift.
    while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-5f) {
        // With steps of 0.02, a scaled 0.05 runs two steps and leaves 0.01, an interpolation alpha
        // of 0.5.
        fixedAccumulator_ -= Time::fixedDeltaTime;
        Time::inFixedStep = true;
        Time::fixedTime += Time::fixedDeltaTime;
        // Code run inside a step reads the step's clock as the normal time; the frame's own values
        // are set again after the loop.
        Time::time = Time::fixedTime;
        Time::deltaTime = Time::fixedDeltaTime;
        world.RunStarts();
        world.RunFixedUpdate();
        for (Subsystem* s : systems) s->PhysicsStep(Time::fixedDeltaTime);
        routines.RunPhase(Phase::FixedUpdate);
        ++Time::fixedStepCount;
    }
    // The tolerance can let a step begin slightly too early and leave a tiny negative rest.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    Time::inFixedStep = false;
    Time::time = frameStartTime + scaled;
    Time::deltaTime = scaled;

    // Needed again for objects created during the steps, and for frames that ran no step.
    world.RunStarts();
    world.RunUpdate();
    routines.RunPhase(Phase::Update);
    world.RunLateUpdate();
    for (Subsystem* s : systems) s->LateUpdate();
    lastFrameDrawn_ = !drawFilter_ || drawFilter_();
    if (lastFrameDrawn_)
        for (Subsystem* s : systems) s->Draw();
    routines.RunPhase(Phase::EndOfFrame);
    world.ProcessDestroyed();
    SceneManager::Get().Update();
    for (Subsystem* s : systems) s->EndFrame();
    // This frame's key edges and ended touches are forgotten now, not when the next frame begins: input fed
    // between frames (tests, the script player, the window's event pump) must reach the next frame's Update.
    Input::BeginFrame();
}

// Neither asks the draw filter nor moves any clock.
void Engine::DrawNow() {
    auto systems = subsystems_;
    for (Subsystem* s : systems) s->Draw();
    lastFrameDrawn_ = true;
}

float Engine::interpolationAlpha() const {
    if (Time::fixedDeltaTime <= 0) return 0;
    return std::clamp(fixedAccumulator_ / Time::fixedDeltaTime, 0.0f, 1.0f);
}

// Registered subsystems and the draw filter stay in place.
void Engine::Reset() {
    World::Get().Reset();
    SceneManager::Get().Reset();
    detail::RoutineScheduler::Get().Clear();
    Input::Reset();
    host::HostChannel::Get().Clear();
    Time::Reset();
    fixedAccumulator_ = 0;
    lastFrameDrawn_ = false;
}

}  // namespace engine
