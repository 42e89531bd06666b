// Small value types shared by the UI components: alignment and padding.
#pragma once

#include "engine/Describe.h"
#include "engine/Enum.h"

namespace engine {

// Where content sits inside a rect.
enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

template <>
struct EnumTraits<TextAnchor> {
    static constexpr EnumEntry<TextAnchor> entries[] = {
        {TextAnchor::UpperLeft, "UpperLeft"},     {TextAnchor::UpperCenter, "UpperCenter"},
        {TextAnchor::UpperRight, "UpperRight"},   {TextAnchor::MiddleLeft, "MiddleLeft"},
        {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
        {TextAnchor::LowerLeft, "LowerLeft"},     {TextAnchor::LowerCenter, "LowerCenter"},
        {TextAnchor::LowerRight, "LowerRight"}};
};

// 0 left, 0.5 centre, 1 right.
inline float AnchorX(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
// 0 top, 0.5 middle, 1 bottom (distance down from the top, as a fraction of the free space).
inline float AnchorDown(TextAnchor a) { return static_cast<int>(a) / 3 * 0.5f; }

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    void Describe(Describer& d) {
        d.Field("left", left);
        d.Field("right", right);
        d.Field("top", top);
        d.Field("bottom", bottom);
    }
    int horizontal() const { return left + right; }
    int vertical() const { return top + bottom; }
};

}  // namespace engine
