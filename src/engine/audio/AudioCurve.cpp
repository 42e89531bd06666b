/*
 * Evaluates a keyed curve by scanning for the first key at or after t and interpolating from the
 * one before.
 */
#include "engine/audio/AudioCurve.h"

#include "engine/Describe.h"

namespace engine {

float AudioCurve::Evaluate(float t) const {
    if (keys.empty()) return 1;
    if (t <= keys.front().x) return keys.front().y;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const Vector2 a = keys[i - 1], b = keys[i];
        if (t <= b.x) {
            const float span = b.x - a.x;
            // Two keys at the same time form a step; the later value avoids a division by zero.
            return span > 0 ? a.y + (b.y - a.y) * (t - a.x) / span : b.y;
        }
    }
    return keys.back().y;
}

void AudioCurve::Describe(Describer& d) { d.Field("keys", keys); }

}  // namespace engine
