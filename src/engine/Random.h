// The one seedable random source of the game. Integer ranges exclude the upper bound; real ranges include both ends.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/Math.h"

namespace engine::Random {

void InitState(uint64_t seed);
uint64_t Seed();

// Uniform integer in [min, max); min when max <= min.
int Range(int min, int max);
// Uniform real in [min, max], both ends included; min when max <= min.
float Range(float min, float max);
// Uniform real in [0, 1].
float value();
Vector2 insideUnitCircle();
// Uniform point on the unit circle.
Vector2 onUnitCircle();

// Tests may replace the raw draws: the hook receives the request and returns the result.
// An int draw passes (min, max) and expects a value in [min, max); a real draw passes (min, max) as floats.
struct Overrides {
    std::function<int(int, int)> intRange;
    std::function<float(float, float)> floatRange;
};
void SetOverrides(Overrides overrides);
void ClearOverrides();

}  // namespace engine::Random
