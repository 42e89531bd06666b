/*
 * Reads single JSON members as C++ values without trusting their type. Field looks the member up,
 * Convert checks type and range, and a refused value becomes one error line and the fallback. Show
 * renders values for that line, and ErrorOnce keeps a set of logged texts so that repeats stay
 * quiet.
 */
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <set>

#include "engine/Log.h"
#include "engine/detail/Json.h"

namespace engine::detail {

namespace {
// Declared without a body: a type needs its own specialisation before Field can name it in an
// error line.
template <class T>
const char* TypeWord();
template <>
const char* TypeWord<bool>() { return "true or false"; }
template <>
const char* TypeWord<int>() { return "an integer"; }
template <>
const char* TypeWord<float>() { return "a number"; }
template <>
const char* TypeWord<double>() { return "a number"; }
template <>
const char* TypeWord<std::size_t>() { return "a count (an integer of 0 or more)"; }
template <>
const char* TypeWord<std::string>() { return "a string"; }

std::string ShowFallback(bool v) { return v ? "true" : "false"; }
// Strings go through Show as well, so they appear quoted and a long one is cut.
std::string ShowFallback(const std::string& v) { return Show(Json(v)); }
template <class T>
std::string ShowFallback(const T& v) {
    return Show(Json(v));
}
}  // namespace

template <>
bool Convert(const Json& v, bool& out) {
    if (!v.is_boolean()) return false;
    out = v.get<bool>();
    return true;
}

template <>
bool Convert(const Json& v, std::string& out) {
    if (!v.is_string()) return false;
    out = v.get_ref<const std::string&>();
    return true;
}

template <>
bool Convert(const Json& v, double& out) {
    // Integers pass too, so a 3 in the file is fine for a double. As in the other overloads, `out`
    // is untouched on failure.
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d)) return false;
    out = d;
    return true;
}

template <>
bool Convert(const Json& v, float& out) {
    double d = 0;
    // The range is checked before the cast, since converting a double beyond the float range is
    // undefined.
    if (!Convert(v, d) || std::fabs(d) > FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}

template <>
bool Convert(const Json& v, int& out) {
    // The unsigned test must come first, because is_number_integer is true for unsigned values as
    // well. Read as int64_t, 18446744073709551615 would turn into -1 and pass the range check.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(i);
        return true;
    }
    if (v.is_number_float()) {
        // 3.0 is an integer written by a tool that knows only doubles; 2.5 is not.
        double d = v.get<double>();
        if (!std::isfinite(d) || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
            d > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

template <>
bool Convert(const Json& v, std::size_t& out) {
    int64_t i = 0;
    if (v.is_number_unsigned()) {
        out = static_cast<std::size_t>(v.get<uint64_t>());
        return true;
    }
    // Floating-point numbers stop here, even whole ones: unlike the int overload, this one refuses
    // 3.0.
    if (!v.is_number_integer()) return false;
    i = v.get<int64_t>();
    if (i < 0) return false;
    out = static_cast<std::size_t>(i);
    return true;
}

// A member that is present but null counts as a wrong type and is reported, unlike a missing one.
template <class T>
T Field(const Json& j, std::string_view key, const T& fallback, const std::string& where) {
    if (!j.is_object()) return fallback;
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    T out{};
    if (Convert(*it, out)) return out;
    ErrorOnce("[Template] " + where + ": field '" + std::string(key) + "' should be " + TypeWord<T>() + ", not " +
              Show(*it) + "; using " + ShowFallback(fallback));
    return fallback;
}

// The template body lives in this file, so other files can link only against the types listed
// here. A new type needs a Convert, a TypeWord and a line below.
template bool Field<bool>(const Json&, std::string_view, const bool&, const std::string&);
template int Field<int>(const Json&, std::string_view, const int&, const std::string&);
template float Field<float>(const Json&, std::string_view, const float&, const std::string&);
template double Field<double>(const Json&, std::string_view, const double&, const std::string&);
template std::size_t Field<std::size_t>(const Json&, std::string_view, const std::size_t&, const std::string&);
template std::string Field<std::string>(const Json&, std::string_view, const std::string&, const std::string&);

std::string Show(const Json& j) {
    std::string text = j.dump(-1, ' ', false, Json::error_handler_t::replace);
    // A line names the value; a whole template pasted into it helps nobody.
    constexpr std::size_t kLongest = 120;
    if (text.size() > kLongest) {
        // The limit counts bytes. If a three-byte character starts at byte 119, byte 120 is a
        // continuation byte, so the cut moves back to 119 and drops the whole character.
        std::size_t cut = kLongest;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
        text = text.substr(0, cut) + "...";
    }
    return text;
}

// The full text is the key, so the same mistake at another place is still logged. The set lasts as
// long as the program.
void ErrorOnce(const std::string& text) {
    static std::set<std::string> seen;
    if (seen.insert(text).second) Log::Error(text);
}

}  // namespace engine::detail
