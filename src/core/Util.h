// General helpers: angle clamps, 2D vector tricks, colour and float packing, hashing, and small
// sequence helpers used all over the game code.
#pragma once

#include <charconv>
#include <concepts>
#include <cstdint>
#include <functional>
#include <iterator>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/Enum.h"
#include "engine/Math.h"
#include "engine/Random.h"

namespace game {

namespace detail {

template <class T>
concept HasGetHashCode = requires(const T& v) {
    { v.GetHashCode() } -> std::convertible_to<int>;
};

template <class T>
concept HasToString = requires(const T& v) {
    { v.ToString() } -> std::convertible_to<std::string>;
};

// Calls action(element, index) or action(element), whichever it takes.
template <class Action, class Element>
void Invoke(Action& action, Element&& element, int index) {
    if constexpr (std::is_invocable_v<Action&, Element, int>)
        action(std::forward<Element>(element), index);
    else
        action(std::forward<Element>(element));
}

template <class T>
uint32_t HashOf(const T& value) {
    if constexpr (HasGetHashCode<T>)
        return static_cast<uint32_t>(value.GetHashCode());
    else if constexpr (std::is_enum_v<T>)
        return static_cast<uint32_t>(static_cast<std::underlying_type_t<T>>(value));
    else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4)
        return static_cast<uint32_t>(value);
    else
        return static_cast<uint32_t>(std::hash<T>{}(value));
}

// The text a value shows in a log line.
template <class T>
std::string Text(const T& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>)
        return value ? "True" : "False";
    else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        return std::string(std::string_view(value));
    else if constexpr (HasToString<D>)
        return value.ToString();
    else if constexpr (engine::NamedEnum<D>)
        return engine::EnumName(value);
    else if constexpr (std::is_enum_v<D>)
        return std::to_string(static_cast<std::underlying_type_t<D>>(value));
    else if constexpr (std::is_same_v<D, char>)
        return std::string(1, value);
    else if constexpr (std::is_arithmetic_v<D>) {
        // Shortest text that reads back to the same number.
        char buf[64];
        auto res = std::to_chars(buf, buf + sizeof buf, value);
        return std::string(buf, res.ptr);
    } else if constexpr (std::is_same_v<D, engine::Vector2>)
        return "(" + Text(value.x) + ", " + Text(value.y) + ")";
    else if constexpr (std::is_same_v<D, engine::Vector3>)
        return "(" + Text(value.x) + ", " + Text(value.y) + ", " + Text(value.z) + ")";
    else
        static_assert(sizeof(T) == 0, "no log text for this type");
}

template <class Range, class Action>
class ForEachView {
    using BaseIt = std::ranges::iterator_t<std::remove_reference_t<Range>>;
    using BaseEnd = std::ranges::sentinel_t<std::remove_reference_t<Range>>;

public:
    struct Sentinel {};
    class Iterator {
    public:
        using difference_type = std::ptrdiff_t;
        using value_type = std::iter_value_t<BaseIt>;

        Iterator() = default;
        Iterator(BaseIt it, BaseEnd end, Action* action) : it_(it), end_(end), action_(action) { Visit(); }
        decltype(auto) operator*() const { return *it_; }
        Iterator& operator++() {
            ++it_;
            ++index_;
            Visit();
            return *this;
        }
        void operator++(int) { ++*this; }
        bool operator==(Sentinel) const { return it_ == end_; }

    private:
        // The action runs as the sequence reaches an element, before the element is handed out.
        void Visit() {
            if (it_ != end_) Invoke(*action_, *it_, index_);
        }
        BaseIt it_{};
        BaseEnd end_{};
        Action* action_ = nullptr;
        int index_ = 0;
    };

    ForEachView(Range&& range, Action action) : range_(std::forward<Range>(range)), action_(std::move(action)) {}
    // Every enumeration starts over and calls the action again.
    Iterator begin() { return Iterator(std::ranges::begin(range_), std::ranges::end(range_), &action_); }
    Sentinel end() { return {}; }

private:
    Range range_;  // a reference for an lvalue sequence, an owned copy for a temporary
    Action action_;
};

}  // namespace detail

class Util {
public:
    Util() = delete;

    // 0 is "N"; 1 to 10 are numerals; anything else is "".
    static std::string ConvertToRomain(int num);

    // Into (-180, 180].
    static float ClampAngle(float angle);
    // All three reduced into [0, 360); a range with min > max wraps through 0.
    static float ClampAngle(float angle, float min, float max);

    // Signed angle from +y to v (positive towards -x); 0 for a near-zero vector.
    static float AngleZ(engine::Vector2 v);
    static float AngleZ(engine::Vector3 v);
    static float Proj(engine::Vector2 vector, engine::Vector2 onNormal);
    static float Cross(engine::Vector2 lhs, engine::Vector2 rhs);
    // Counter-clockwise by angle degrees.
    static engine::Vector2 RotateZ(engine::Vector2 v, float angle);
    // Counter-clockwise by angle radians; z unchanged.
    static engine::Vector3 RotateZ(engine::Vector3 v, float angle);
    static engine::Vector2 Rotate90(engine::Vector2 v) { return {-v.y, v.x}; }
    // Projection of c onto the infinite line through a and b.
    static engine::Vector2 NearestPointOnLine(engine::Vector2 c, engine::Vector2 a, engine::Vector2 b);
    // Signed distance of c from the line through a and b.
    static float DistToLine(engine::Vector2 c, engine::Vector2 a, engine::Vector2 b);

    // channel: 0 red, 1 green, 2 blue, 3 alpha; any other channel leaves the colour as it is.
    static engine::Color Set(engine::Color color, int channel, float value);
    static engine::Color WithAlpha(engine::Color color, float alpha) { return Set(color, 3, alpha); }
    static engine::Vector2 WithX(engine::Vector2 v, float x) { return {x, v.y}; }
    static engine::Vector2 WithY(engine::Vector2 v, float y) { return {v.x, y}; }
    static engine::Vector3 WithX(engine::Vector3 v, float x) { return {x, v.y, v.z}; }
    static engine::Vector3 WithY(engine::Vector3 v, float y) { return {v.x, y, v.z}; }
    static engine::Vector3 WithZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    static engine::Vector3 WithXY(engine::Vector3 v, engine::Vector2 xy) { return {xy.x, xy.y, v.z}; }

    static engine::Vector2 Div(engine::Vector2 a, engine::Vector2 b) { return {a.x / b.x, a.y / b.y}; }
    static engine::Vector3 Div(engine::Vector3 a, engine::Vector3 b) { return {a.x / b.x, a.y / b.y, a.z / b.z}; }
    static engine::Vector4 Div(engine::Vector4 a, engine::Vector4 b) {
        return {a.x / b.x, a.y / b.y, a.z / b.z, a.w / b.w};
    }
    static engine::Vector2 Mul(engine::Vector2 a, engine::Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    static engine::Vector3 Mul(engine::Vector3 a, engine::Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static engine::Vector4 Mul(engine::Vector4 a, engine::Vector4 b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z, a.w * b.w};
    }

    // Packs a 0..1 float into three fractional channels (w is 0).
    static engine::Vector4 EncodeFloatRGBA(float v);
    // Unpacks x, y and z. Quantises with 254, which the stored data was made with.
    static float DecodeFloatRGBA(engine::Vector4 enc);
    static bool FastEquals(const engine::Matrix4x4& m1, const engine::Matrix4x4& m2);
    static bool Equals(engine::Color32 col1, engine::Color32 col2) { return col1 == col2; }

    // 23, then h = h * 31 + hash(value) per value, wrapping in 32 bits.
    template <class... Ts>
    static int Hash(const Ts&... values) {
        uint32_t h = 23;
        ((h = h * 31u + detail::HashOf(values)), ...);
        return static_cast<int>(h);
    }

    // Throws std::invalid_argument for an empty collection.
    template <class Collection>
    static decltype(auto) RandomElement(Collection&& coll) {
        auto size = std::ranges::size(coll);
        if (size == 0) throw std::invalid_argument("RandomElement of an empty collection");
        int i = engine::Random::Range(0, static_cast<int>(size));
        return *std::next(std::ranges::begin(coll), i);
    }

    // Index of the first element with the smallest key; -1 when the list is empty.
    template <class List, class Key>
    static int IndexOfMin(const List& list, Key key) {
        int best = -1, i = 0;
        std::optional<std::decay_t<std::invoke_result_t<Key&, decltype(*std::ranges::begin(list))>>> bestKey;
        for (const auto& element : list) {
            auto k = key(element);
            if (!bestKey || k < *bestKey) {
                bestKey = std::move(k);
                best = i;
            }
            ++i;
        }
        return best;
    }

    // The first element with the smallest key; throws std::invalid_argument on an empty sequence.
    template <class Sequence, class Key>
    static auto MinBy(const Sequence& seq, Key key) {
        int i = IndexOfMin(seq, key);
        if (i < 0) throw std::invalid_argument("MinBy of an empty sequence");
        return *std::next(std::ranges::begin(seq), i);
    }

    // As MinBy, but an empty sequence gives the value-initialised element (nullptr, an empty Ref, 0).
    template <class Sequence, class Key>
    static auto MinByOrDefault(const Sequence& seq, Key key) {
        int i = IndexOfMin(seq, key);
        using T = std::decay_t<decltype(*std::ranges::begin(seq))>;
        if (i < 0) return T{};
        return T(*std::next(std::ranges::begin(seq), i));
    }

    // Last to first, so the action may remove the element it is given. The action gets a copy of the
    // element and, if it takes one, the index.
    template <class List, class Action>
    static void SafeIterateBackward(List& list, Action action) {
        for (int i = static_cast<int>(list.size()) - 1; i >= 0; --i) {
            // An action that removed more than its own element shortens the list under us.
            if (i >= static_cast<int>(list.size())) {
                i = static_cast<int>(list.size());
                continue;
            }
            auto element = list[static_cast<size_t>(i)];
            detail::Invoke(action, element, i);
        }
    }

    // A lazy sequence: the action runs on each element (and its index) as the sequence is enumerated.
    template <class Range, class Action>
    static auto ForEach(Range&& range, Action action) {
        return detail::ForEachView<Range, Action>(std::forward<Range>(range), std::move(action));
    }

    // Where Log lines go; by default nowhere. The game points it at its debug log.
    static void SetLogSink(std::function<void(std::string_view)> sink);

    // The values' texts joined with ", ".
    template <class... Ts>
    static void Log(const Ts&... values) {
        std::string line;
        bool first = true;
        ((line += (first ? "" : ", "), line += detail::Text(values), first = false), ...);
        WriteLog(line);
    }

    template <class Range>
    static void LogArray(const Range& range) {
        std::string line;
        bool first = true;
        for (const auto& value : range) {
            if (!first) line += ", ";
            line += detail::Text(value);
            first = false;
        }
        WriteLog(line);
    }

private:
    static void WriteLog(std::string_view line);
};

}  // namespace game
