// Frame time. The engine's loop writes these; everything else reads them.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    static constexpr float fixedDeltaTime = 0.02f;  // one physics step
    static constexpr float maximumDeltaTime = 1.0f / 3.0f;

    static inline float time = 0;               // scaled seconds since start (fixedTime inside a physics step)
    static inline float unscaledTime = 0;       // real seconds since start
    static inline float deltaTime = 0;          // scaled frame time (fixedDeltaTime inside a physics step)
    static inline float unscaledDeltaTime = 0;  // real frame time
    static inline float fixedTime = 0;          // scaled time of the last physics step
    static inline float timeScale = 1;
    static inline int64_t frameCount = 0;
    static inline int64_t fixedStepCount = 0;
    static inline bool inFixedStep = false;
    static inline float realtimeSinceStartup = 0;

    static void Reset() {
        time = unscaledTime = deltaTime = unscaledDeltaTime = fixedTime = 0;
        timeScale = 1;
        frameCount = fixedStepCount = 0;
        inFixedStep = false;
        realtimeSinceStartup = 0;
    }
};

}  // namespace engine
