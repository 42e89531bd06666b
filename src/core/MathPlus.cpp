/*
 * Computes angles, rotations, throws, curves and random picks from the arguments alone; nothing is
 * remembered between calls apart from the engine's random source. Repeat360 brings angles into one
 * range before ClampAngle compares them. GetRandomNumber draws its index through GetRandom, and
 * RotateByArc converts a length to radians for RotateByRadians. Several routines answer degenerate
 * input, such as a zero-length segment or an empty list, with a fixed fallback.
 */
#include "core/MathPlus.h"

#include <cmath>
#include <cstdint>
#include <unordered_set>

#include "engine/Log.h"
#include "engine/Random.h"

namespace game {

using engine::Vector2;
using engine::Vector3;
namespace Mathf = engine::Mathf;

float MathPlus::Repeat360(float angle) {
    float r = std::fmod(angle, 360.0f);
    // fmod keeps the sign of its input, so -90 stays -90 and needs a full turn added to become
    // 270.
    if (r < 0) r += 360.0f;
    // A tiny negative angle plus 360 can round up to 360 itself.
    if (r >= 360.0f) r = 0;
    return r;
}

float MathPlus::AngleBetweenVector2(Vector2 vecA, Vector2 vecB) {
    Vector2 d = vecB - vecA;
    float product = std::sqrt(1.0f * d.sqrMagnitude());
    if (product < 1e-15f) return 0;
    // Rounding can push the ratio just past 1, where acos returns NaN, hence the clamp.
    float angle = std::acos(Mathf::Clamp(d.x / product, -1.0f, 1.0f)) * 57.29578f;
    return vecB.y < vecA.y ? -angle : angle;
}

Vector3 MathPlus::RotatePointAroundPivot(Vector3 point, Vector3 pivot, Vector3 angles) {
    Vector3 v = point - pivot;
    auto turn = [](float& a, float& b, float degrees) {
        float r = degrees * Mathf::Deg2Rad;
        float c = std::cos(r), s = std::sin(r);
        // Both results need the old a and b, so neither may be written back before both are
        // computed.
        float na = a * c - b * s;
        float nb = a * s + b * c;
        a = na;
        b = nb;
    };
    // Turns do not commute, so the order matters. With angles (90, 0, 90), the offset (1, 0, 0)
    // goes to (0, 1, 0) and then (0, 0, 1); doing x before z would end at (0, 1, 0).
    turn(v.x, v.y, angles.z);  // x towards y
    turn(v.y, v.z, angles.x);  // y towards z
    turn(v.z, v.x, angles.y);  // z towards x
    return pivot + v;
}

Vector3 MathPlus::CalculateTrajectoryVelocity(Vector3 origin, Vector3 target, float t) {
    // A non-positive flight time has no answer; a zero velocity keeps NaN out of the physics.
    if (!(t > 0)) return {};
    // Gravity.y is negative, so subtracting its term adds lift. For a target at the same height
    // and t = 2, the upward speed is 19.62 / 2 = 9.81.
    return {(target.x - origin.x) / t, (target.y - origin.y - 0.5f * Gravity.y * t * t) / t,
            (target.z - origin.z) / t};
}

Vector3 MathPlus::GetClosestPointOnLineSegment(Vector3 A, Vector3 B, Vector3 P) {
    Vector3 ab = B - A;
    float len2 = ab.sqrMagnitude();
    if (len2 == 0) return A;
    // s is the fraction of the way from A to B. With A (0, 0), B (4, 0) and P (1, 3) it is 4 / 16
    // = 0.25, giving (1, 0).
    float s = Vector3::Dot(P - A, ab) / len2;
    if (s < 0) return A;
    if (s > 1) return B;
    return A + ab * s;
}

int MathPlus::GetRandomNumber(std::span<const int> numbers) {
    if (numbers.empty()) {
        engine::Log::Warning("[MathPlus] GetRandomNumber called with an empty list; using 0");
        return 0;
    }
    int i = GetRandom(0, static_cast<int>(numbers.size()) - 1);
    return numbers[static_cast<size_t>(Mathf::Clamp(i, 0, static_cast<int>(numbers.size()) - 1))];
}

int MathPlus::GetRandom(int min, int max) {
    if (min >= max) return min;
    float r = engine::Random::Range(static_cast<float>(min) * 10.0f, static_cast<float>(max) * 10.0f);
    // Each end owns only half a rounding interval. For 0 to 2, r spans 0 to 20, so 0 and 2 each
    // come up about a quarter of the time and 1 about half.
    return Mathf::RoundToInt(0.1f * r);
}

float MathPlus::Percent(float full, float part) { return part / (full / 100.0f); }

float MathPlus::ClampAngle(float angle, float min, float max) {
    angle = Repeat360(angle);
    min = Repeat360(min);
    max = Repeat360(max);
    auto above = [](float v) { return v > 180.0f; };
    auto h = [](float v) { return v > 180.0f ? v - 180.0f : v; };
    // Both comparisons ask which angle is further counter-clockwise by the shorter way round. On
    // the same side of 180 the larger is ahead; on opposite sides the smaller remainder is, so 10
    // is ahead of 350 (10 against 170). For angle 20 with limits -30 and 10, min becomes 330 and
    // is replaced by 20, then max 10 lies behind it and is returned.
    if (above(min) != above(angle) ? h(angle) < h(min) : h(angle) > h(min)) min = angle;
    bool keepMin = above(min) != above(max) ? h(min) > h(max) : h(min) < h(max);
    return keepMin ? min : max;
}

bool MathPlus::IsBetweenNumbers(float number, float a, float b) {
    return std::min(a, b) <= number && number <= std::max(a, b);
}

float MathPlus::CirclePolus(float current, float offset) { return Mathf::DeltaAngle(current, offset); }

// The end points come before the control points in the argument list. At t = 0.5 the weights are
// 0.125 for each end and 0.375 for each control point.
Vector3 MathPlus::CalculateBezier(Vector3 p0, Vector3 p1, Vector3 cp0, Vector3 cp1, float t) {
    float u = 1 - t;
    return p0 * (u * u * u) + cp0 * (3 * u * u * t) + cp1 * (3 * u * t * t) + p1 * (t * t * t);
}

Vector3 MathPlus::CalculateBezier(Vector3 p0, Vector3 p1, Vector3 cp0, float t) {
    float u = 1 - t;
    return p0 * (u * u) + cp0 * (2 * u * t) + p1 * (t * t);
}

Vector3 MathPlus::CalculateBezierDerivative(Vector3 p0, Vector3 p1, Vector3 cp0, Vector3 cp1, float t) {
    float u = 1 - t;
    // This is the rate of change per unit of t, not a unit direction; normalise it if only the
    // heading is wanted.
    return (cp0 - p0) * (3 * u * u) + (cp1 - cp0) * (6 * u * t) + (p1 - cp1) * (3 * t * t);
}

Vector2 MathPlus::LocalRotation(Vector2 point, float angle) {
    float c = std::cos(angle), s = std::sin(angle);
    return {point.x * c - point.y * s, point.x * s + point.y * c};
}

Vector2 MathPlus::RotateByRadians(Vector2 center, Vector2 direction, float angle) {
    Vector2 d = direction - center;
    float c = std::cos(angle), s = std::sin(angle);
    // The sine signs are opposite to LocalRotation's: a quarter turn of (1, 0) about the origin
    // gives (0, -1) here and (0, 1) there.
    return center + Vector2(d.x * c + d.y * s, d.y * c - d.x * s);
}

Vector2 MathPlus::RotateByArc(Vector2 center, Vector2 a, float arc) {
    float radius = Vector2::Distance(center, a);
    if (radius == 0) return a;
    return RotateByRadians(center, a, arc / radius);
}

Vector2 MathPlus::GetMiddlePoint(std::span<const Vector2> points) {
    constexpr float start = 2147483648.0f;
    float minX = start, minY = start, maxX = -start, maxY = -start;
    for (Vector2 p : points) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return {(maxX - minX) / 2, (maxY - minY) / 2};
}

float MathPlus::Oscillate(float input, float min, float max) {
    float range = max - min;
    // An empty range would be fmod by zero (NaN).
    if (range == 0) return min;
    // The wave has period 2 * range and starts at min for input 0. With min 0 and max 10, inputs
    // 5, 10 and 15 give 5, 10 and 5.
    return std::fabs(std::fmod(range + input, 2 * range) - range) + min;
}

void MathPlus::CalculateTrajectoryAngle(std::optional<float>& theta1, std::optional<float>& theta2, Vector3 target,
                                        Vector3 start, float speed) {
    constexpr float g = 9.81f;
    float dx = std::fabs(target.x - start.x);
    float dy = target.y - start.y;
    float v2 = speed * speed;
    // A negative discriminant means no real launch angle exists. At speed 10 on level ground, dx =
    // 10 leaves about 376, while dx = 11 gives about -1645.
    float D = v2 * v2 - g * (g * dx * dx + 2 * dy * v2);
    if (D < 0) {
        theta1.reset();
        theta2.reset();
        return;
    }
    float root = std::sqrt(D);
    // theta1 is the high arc and theta2 the flat one. atan2 also copes with dx = 0, where a plain
    // division would fail.
    theta1 = std::atan2(v2 + root, g * dx) * Mathf::Rad2Deg;
    theta2 = std::atan2(v2 - root, g * dx) * Mathf::Rad2Deg;
}

float MathPlus::GetAngle(Vector2 origin, Vector2 destination, float force, float gravity) {
    float dx = destination.x - origin.x;
    float dy = destination.y - origin.y;
    float f2 = force * force;
    float D = f2 * f2 - gravity * (dx * dx * gravity + f2 * 2 * std::fabs(dy));
    if (D >= 0) return std::atan(std::fabs(dx) * (f2 + std::sqrt(D)) * (Mathf::PI / 180.0f) / gravity);
    engine::Log::Info("NONE: " + std::to_string(0));
    return 0;
}

std::vector<int> MathPlus::GetArrayOfNumbersBetween(int min, int max, int count) {
    std::vector<int> result;
    if (count <= 0 || max <= min) return result;
    // Asking for more than the range holds would draw forever; stop once every value is taken.
    int64_t available = static_cast<int64_t>(max) - static_cast<int64_t>(min);
    size_t wanted = static_cast<size_t>(std::min<int64_t>(count, available));
    result.reserve(wanted);
    std::unordered_set<int> taken;
    while (result.size() < wanted) {
        int n = engine::Random::Range(min, max);
        // insert reports false for a value already drawn, which is dropped and drawn again.
        // Redraws grow as count nears the size of the range.
        if (taken.insert(n).second) result.push_back(n);
    }
    return result;
}

}  // namespace game
