/*
 * Draws its numbers from one shared 64-bit Mersenne Twister, so the same seed and the same order
 * of calls repeat the same results. Below makes unbiased integers and Unit turns them into reals.
 * The two Range functions ask an installed override first, and the remaining draws are built on
 * them.
 */
#include "engine/Random.h"

#include <random>

namespace engine::Random {
namespace {
struct State {
    uint64_t seed = 12345;
    std::mt19937_64 gen{12345};
    Overrides overrides;
};
State& state() {
    static State s;
    return s;
}
// Unbiased integer in [0, n).
uint64_t Below(uint64_t n) {
    auto& g = state().gen;
    // A multiple of n; draws from here upwards are repeated, because they would favour the low
    // remainders. n must not be 0.
    uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    uint64_t r;
    do r = g();
    while (r >= limit);
    return r % n;
}
// Real in [0, 1] with both ends reachable.
double Unit() {
    constexpr uint64_t steps = 1ull << 24;
    return static_cast<double>(Below(steps + 1)) / static_cast<double>(steps);
}
}  // namespace

void InitState(uint64_t seed) {
    state().seed = seed;
    state().gen.seed(seed);
}

uint64_t Seed() { return state().seed; }

int Range(int min, int max) {
    if (state().overrides.intRange) return state().overrides.intRange(min, max);
    if (max <= min) return min;
    // max is excluded: Range(3, 7) has a span of 4 and gives 3 to 6. The subtraction needs 64
    // bits, as the widest span overflows an int.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - static_cast<int64_t>(min));
    return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(Below(span)));
}

float Range(float min, float max) {
    if (state().overrides.floatRange) return state().overrides.floatRange(min, max);
    if (!(max > min)) return min;
    return static_cast<float>(min + (static_cast<double>(max) - min) * Unit());
}

float value() { return Range(0.0f, 1.0f); }

Vector2 insideUnitCircle() {
    // Points of the square that fall outside the circle are drawn again, which keeps the density
    // even.
    for (;;) {
        Vector2 p(Range(-1.0f, 1.0f), Range(-1.0f, 1.0f));
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector2 onUnitCircle() {
    float a = Range(0.0f, 2.0f * Mathf::PI);
    return {std::cos(a), std::sin(a)};
}

void SetOverrides(Overrides overrides) { state().overrides = std::move(overrides); }
void ClearOverrides() { state().overrides = {}; }

}  // namespace engine::Random
