// Name tables for enumerations. C++ has no reflection, so every enumeration whose member names matter
// (lexicon keys, sound names, profile keys, authored data) specialises EnumTraits once, beside its definition:
//
//   template <> struct engine::EnumTraits<OrbElement> {
//       static constexpr engine::EnumEntry<OrbElement> entries[] = {{OrbElement::Empty, "Empty"}, ...};
//   };
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

template <class E>
struct EnumEntry {
    E value;
    const char* name;
};

template <class E>
struct EnumTraits;  // specialise with `static constexpr EnumEntry<E> entries[]`

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumTraits<E>::entries; };

template <class E>
constexpr int ToInt(E e) {
    return static_cast<int>(e);
}

// The member name, or the decimal value for a value outside the defined set.
template <NamedEnum E>
std::string EnumName(E e) {
    for (const auto& entry : EnumTraits<E>::entries)
        if (entry.value == e) return entry.name;
    return std::to_string(static_cast<int>(e));
}

template <NamedEnum E>
bool EnumDefined(E e) {
    for (const auto& entry : EnumTraits<E>::entries)
        if (entry.value == e) return true;
    return false;
}

template <NamedEnum E>
bool EnumDefinedInt(int v) {
    return EnumDefined(static_cast<E>(v));
}

template <NamedEnum E>
std::optional<E> EnumParse(std::string_view name) {
    for (const auto& entry : EnumTraits<E>::entries)
        if (name == entry.name) return entry.value;
    return std::nullopt;
}

}  // namespace engine
