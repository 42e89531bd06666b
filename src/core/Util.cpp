/*
 * Implements the non-template helpers: angle limits, plane geometry, float packing and the log
 * outlet. Both ClampAngle overloads first reduce angles through MathPlus::Repeat360. The one piece
 * of shared state is the log sink, which SetLogSink replaces and WriteLog reads, so lines logged
 * before it is set are lost.
 */
#include "core/Util.h"

#include <cmath>

#include "core/MathPlus.h"

namespace game {

using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {
std::function<void(std::string_view)>& LogSink() {
    // A function-local static is built on first use, so logging works even during another file's
    // static initialisation.
    static std::function<void(std::string_view)> sink;
    return sink;
}

// Using floor keeps the result non-negative: -0.25 gives 0.75.
float Frac(float v) { return v - std::floor(v); }
}  // namespace

std::string Util::ConvertToRomain(int num) {
    static constexpr const char* numerals[] = {"N", "I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    if (num < 0 || num > 10) return "";
    return numerals[num];
}

float Util::ClampAngle(float angle) {
    angle = MathPlus::Repeat360(angle);
    return angle > 180.0f ? angle - 360.0f : angle;
}

float Util::ClampAngle(float angle, float min, float max) {
    angle = MathPlus::Repeat360(angle);
    min = MathPlus::Repeat360(min);
    max = MathPlus::Repeat360(max);
    if (min <= max) {
        if (min < angle && angle < max) return angle;
        return angle < min ? min : max;
    }
    if (angle > min || angle < max) return angle;
    // The angle is in the gap outside a wrapping range, so the gap's midpoint decides the nearer
    // limit. For 350 to 10 the midpoint is 180: 200 gives 350 and 100 gives 10.
    return angle > (min + max) / 2 ? min : max;
}

float Util::AngleZ(Vector2 v) {
    if (v.sqrMagnitude() < 1e-10f) return 0;
    return Vector2::Angle(Vector2::up(), v) * engine::Mathf::Sign(-v.x);
}

float Util::AngleZ(Vector3 v) {
    if (v.sqrMagnitude() < 1e-10f) return 0;
    // A vector along z has no direction in the plane; Vector2::Angle gives 0 for it.
    return Vector2::Angle(Vector2::up(), Vector2(v.x, v.y)) * engine::Mathf::Sign(-v.x);
}

float Util::Proj(Vector2 vector, Vector2 onNormal) { return Vector2::Dot(vector, onNormal) * onNormal.magnitude(); }

float Util::Cross(Vector2 lhs, Vector2 rhs) { return lhs.x * rhs.y - lhs.y * rhs.x; }

Vector2 Util::RotateZ(Vector2 v, float angle) {
    float r = angle * engine::Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

Vector3 Util::RotateZ(Vector3 v, float angle) {
    // No degree conversion here, unlike the Vector2 overload, so changing the vector type also
    // changes the unit expected of angle.
    float c = std::cos(angle), s = std::sin(angle);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

Vector2 Util::NearestPointOnLine(Vector2 c, Vector2 a, Vector2 b) {
    Vector2 d = (a - b).normalized();
    return b + d * Vector2::Dot(c - b, d);
}

float Util::DistToLine(Vector2 c, Vector2 a, Vector2 b) {
    // The normal points to the right of the direction from a to b, so that side is positive: for a
    // (0, 0) and b (1, 0), the point (0, 2) gives -2.
    return Vector2::Dot(c - a, Vector2(b.y - a.y, a.x - b.x).normalized());
}

engine::Color Util::Set(engine::Color color, int channel, float value) {
    switch (channel) {
        case 0: color.r = value; break;
        case 1: color.g = value; break;
        case 2: color.b = value; break;
        case 3: color.a = value; break;
        default: break;
    }
    return color;
}

Vector4 Util::EncodeFloatRGBA(float v) { return {Frac(v), Frac(v * 255.0f), Frac(v * 65025.0f), 0}; }

float Util::DecodeFloatRGBA(Vector4 enc) {
    // A channel of 0.5 becomes 127 / 255, so a decoded value only approximates the packed one.
    auto channel = [](float c) { return static_cast<float>(engine::Mathf::SaturatingInt(c * 254.0f) & 255) / 255.0f; };
    return channel(enc.x) + channel(enc.y) / 255.0f + channel(enc.z) / 65025.0f;
}

bool Util::FastEquals(const engine::Matrix4x4& m1, const engine::Matrix4x4& m2) {
    // The comparison is exact, with no tolerance, and a matrix containing NaN does not even equal
    // itself.
    for (int i = 0; i < 16; ++i)
        if (m1.m[i] != m2.m[i]) return false;
    return true;
}

void Util::SetLogSink(std::function<void(std::string_view)> sink) { LogSink() = std::move(sink); }

void Util::WriteLog(std::string_view line) {
    if (auto& sink = LogSink()) sink(line);
}

}  // namespace game
