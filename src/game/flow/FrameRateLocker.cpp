/*
 * Sets the application's target frame rate once, at start, from the system memory size.
 */
#include "game/flow/FrameRateLocker.h"

#include "engine/Application.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(FrameRateLocker)

void FrameRateLocker::Start() { engine::Application::targetFrameRate = TargetFor(engine::Application::SystemMemorySize()); }

}  // namespace game
