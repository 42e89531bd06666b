// Integer 2D vector: grid cells, counters shown as pairs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Math.h"

namespace game {

struct Int2 {
    int x = 0;
    int y = 0;

    constexpr Int2() = default;
    constexpr Int2(int x_, int y_) : x(x_), y(y_) {}

    static const Int2 One;
    static const Int2 Zero;

    constexpr operator engine::Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }
    constexpr operator engine::Vector3() const { return {static_cast<float>(x), static_cast<float>(y), 0}; }

    // Truncation toward zero: -1.5 gives -1.
    static Int2 Floor(engine::Vector2 v) { return Floor(v.x, v.y); }
    static Int2 Floor(float x, float y) {
        return {engine::Mathf::SaturatingInt(x), engine::Mathf::SaturatingInt(y)};
    }
    // Nearest integer, halves to the even neighbour.
    static Int2 Round(engine::Vector2 v) { return Round(v.x, v.y); }
    static Int2 Round(float x, float y) { return {engine::Mathf::RoundToInt(x), engine::Mathf::RoundToInt(y)}; }

    constexpr bool operator==(const Int2&) const = default;

    // (x * 397) ^ y with 32-bit wrap-around.
    constexpr int GetHashCode() const {
        return static_cast<int>((static_cast<uint32_t>(x) * 397u) ^ static_cast<uint32_t>(y));
    }
    std::string ToString() const;

    // Integer arithmetic wraps around on overflow rather than being undefined.
    constexpr Int2 operator+(Int2 o) const { return {Wrap(Bits(x) + Bits(o.x)), Wrap(Bits(y) + Bits(o.y))}; }
    constexpr Int2 operator-(Int2 o) const { return {Wrap(Bits(x) - Bits(o.x)), Wrap(Bits(y) - Bits(o.y))}; }
    constexpr Int2 operator*(int s) const { return {Wrap(Bits(x) * Bits(s)), Wrap(Bits(y) * Bits(s))}; }
    // Truncates toward zero. Division by zero throws std::domain_error instead of killing the process.
    Int2 operator/(int s) const;

    engine::Vector2 operator+(engine::Vector2 v) const { return engine::Vector2(*this) + v; }
    engine::Vector2 operator-(engine::Vector2 v) const { return engine::Vector2(*this) - v; }
    engine::Vector2 operator*(float s) const { return engine::Vector2(*this) * s; }
    engine::Vector2 operator/(float s) const { return engine::Vector2(*this) / s; }

private:
    static constexpr uint32_t Bits(int v) { return static_cast<uint32_t>(v); }
    static constexpr int Wrap(uint32_t v) { return static_cast<int>(v); }
};

inline constexpr Int2 Int2::One{1, 1};
inline constexpr Int2 Int2::Zero{0, 0};

}  // namespace game

template <>
struct std::hash<game::Int2> {
    std::size_t operator()(const game::Int2& v) const noexcept { return static_cast<uint32_t>(v.GetHashCode()); }
};
