/*
 * Turns one direction into another, converts colours and smooths a value towards a target like a
 * spring. The 2D Slerp runs through the 3D one with z at 0. Nothing here keeps state: SmoothDamp
 * leaves the velocity with the caller, who passes it back on the next step.
 */
#include "engine/Math.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine {

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const float la = a.magnitude(), lb = b.magnitude();
    // A vector this short has no usable direction, so the two are blended in a straight line, and
    // the divisions below are avoided.
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    const Vector3 ua = a / la, ub = b / lb;
    const float cosAngle = std::clamp(Dot(ua, ub), -1.0f, 1.0f);
    const float angle = std::acos(cosAngle);
    const float length = la + (lb - la) * t;
    // Nearly parallel vectors give no reliable axis to turn about.
    if (angle < 1e-5f) return Lerp(ua, ub, t).normalized() * length;
    Vector3 axis = Cross(ua, ub);
    if (axis.magnitude() < 1e-6f) axis = std::fabs(ua.z) < 0.9f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
    axis = axis.normalized();
    // Rodrigues: ua turned about the axis by angle * t.
    const float th = angle * t, c = std::cos(th), s = std::sin(th);
    Vector3 turned = ua * c + Cross(axis, ua) * s + axis * (Dot(axis, ua) * (1 - c));
    return turned.normalized() * length;
}

Vector2 Vector2::Slerp(Vector2 a, Vector2 b, float t) {
    Vector3 r = Vector3::Slerp({a.x, a.y, 0}, {b.x, b.y, 0}, t);
    return {r.x, r.y};
}

bool Color::Parse(const std::string& text, Color& out) {
    std::string s = text;
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if (s.size() != 6 && s.size() != 8) return false;
    for (char c : s)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    // Two hex digits per channel: in "FF8000", byte(1) reads "80", and 128 / 255 is about 0.502.
    auto byte = [&](int i) { return std::strtol(s.substr(i * 2, 2).c_str(), nullptr, 16) / 255.0f; };
    out = Color(byte(0), byte(1), byte(2), s.size() == 8 ? byte(3) : 1.0f);
    return true;
}

Color32 Color32::From(Color c) {
    // Clamping first keeps the cast within 0..255; 0.5 gives 127.5, which rounds to the even 128.
    auto ch = [](float v) { return static_cast<uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

namespace Mathf {
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Approximates exp(-x) without calling exp.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float original = target;
    float maxChange = maxSpeed * smoothTime;
    // Limits the distance worked with, and so the speed; the default infinite maxSpeed leaves it
    // alone.
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (velocity + omega * change) * deltaTime;
    velocity = (velocity - omega * temp) * e;
    float result = target + (change + temp) * e;
    // A step that passes the target lands exactly on it, so the value does not overshoot.
    if ((original - current > 0.0f) == (result > original)) {
        result = original;
        velocity = (result - original) / deltaTime;
    }
    return result;
}
}  // namespace Mathf

}  // namespace engine
