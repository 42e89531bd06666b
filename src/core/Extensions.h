// Tiny conversions between integers and booleans, as the profile store stores flags.
#pragma once

namespace game {

struct IntExtension {
    static constexpr bool NotZero(int n) { return n != 0; }
    static constexpr bool IsZero(int n) { return n == 0; }
};

struct BoolExtension {
    static constexpr int ToNum(bool b) { return b ? 1 : 0; }
};

struct Extensions {
    static constexpr int ToInt(bool b) { return b ? 1 : 0; }
    // Only positive numbers read as true here (unlike NotZero).
    static constexpr bool ToBoolean(int n) { return n > 0; }
};

}  // namespace game
