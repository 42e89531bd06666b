// A piecewise-linear curve of (time, value) keys, authored as {"keys": [[0, 1], [1, 0]]}.
#pragma once

#include <vector>

#include "engine/Math.h"

namespace engine {

class Describer;

struct AudioCurve {
    std::vector<Vector2> keys;  // x: time, y: value; kept in time order by Evaluate's callers

    AudioCurve() = default;
    AudioCurve(std::vector<Vector2> k) : keys(std::move(k)) {}
    // Falls from 1 at 0 to 0 at 1: what a fresh roll-off curve looks like.
    static AudioCurve LinearFade() { return AudioCurve({{0, 1}, {1, 0}}); }

    // The value at time t, holding the end values outside the keys; 1 for a curve without keys.
    float Evaluate(float t) const;
    void Describe(Describer& d);
};

}  // namespace engine
