/*
 * Expands numbered placeholders in a text, writing each argument by its kind and an optional
 * number format. CompositeFormat scans the string once, left to right; for each placeholder it has
 * FormatArg::Write fill a separate piece, then pads that piece to the alignment. Write parses the
 * format into a NumberFormat and hands it to the integer or the real writer, and integers fall
 * through to the real writer for formats that need decimals. A refused format travels back as
 * false and becomes an error carrying a position.
 */
#include "data/CompositeFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace game {
namespace {

// A precision of -1 means none was given, which lets each writer choose its own default: two
// decimals for F, N and P, no padding for D and X.
struct NumberFormat {
    char letter = 0;  // 'D', 'X', 'x', 'F', 'N', 'P', 'G', or 0 for a digit pattern
    int precision = -1;
    int minIntegerDigits = 1;  // digit patterns: the zeros before the point
    int decimals = 0;          // digit patterns: the digits after the point
};

// "D2", "N0", "X8", "G", or a digit pattern such as "00" or "0.00".
std::optional<NumberFormat> ParseNumberFormat(std::string_view f) {
    NumberFormat nf;
    if (f.empty()) {
        nf.letter = 'G';
        return nf;
    }
    if (std::isalpha(static_cast<unsigned char>(f[0]))) {
        char l = f[0];
        // Letters are folded to upper case except 'x', whose case decides the case of the hex
        // digits written.
        nf.letter = l == 'x' ? 'x' : static_cast<char>(std::toupper(static_cast<unsigned char>(l)));
        if (std::string_view("DXFNPGR").find(static_cast<char>(std::toupper(static_cast<unsigned char>(l)))) ==
            std::string_view::npos)
            return std::nullopt;
        std::string_view digits = f.substr(1);
        if (digits.empty()) return nf;
        // At most two digits follow the letter, so "F99" is accepted and "F100" refused.
        if (digits.size() > 2) return std::nullopt;
        int p = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), p);
        if (ec != std::errc() || ptr != digits.data() + digits.size()) return std::nullopt;
        nf.precision = p;
        return nf;
    }
    std::size_t dot = f.find('.');
    std::string_view whole = f.substr(0, dot);
    std::string_view frac = dot == std::string_view::npos ? std::string_view() : f.substr(dot + 1);
    if (whole.empty() && frac.empty()) return std::nullopt;
    // A pattern counts its own zeros from nothing, in place of the default of 1: "#" asks for no
    // integer digit, "#0" for one, "00" for two.
    nf.minIntegerDigits = 0;
    for (char c : whole) {
        if (c == '0') ++nf.minIntegerDigits;
        else if (c != '#') return std::nullopt;
    }
    for (char c : frac) {
        if (c != '0' && c != '#') return std::nullopt;
        ++nf.decimals;
    }
    return nf;
}

void GroupThousands(std::string& digits) {
    // `digits` holds an optional sign, the integer digits and maybe a fraction.
    std::size_t start = (!digits.empty() && digits[0] == '-') ? 1 : 0;
    std::size_t end = digits.find('.');
    if (end == std::string::npos) end = digits.size();
    // Works from the right so that earlier insertions don't shift the places still to come. For
    // "-1234567.50" the point is at 8, commas go in at 5 and then 2, giving "-1,234,567.50". The
    // index is signed because it drops below zero for short numbers, and stopping above start
    // keeps a comma from following the sign.
    for (std::ptrdiff_t i = static_cast<std::ptrdiff_t>(end) - 3; i > static_cast<std::ptrdiff_t>(start); i -= 3)
        digits.insert(static_cast<std::size_t>(i), 1, ',');
}

std::string Fixed(double v, int decimals) {
    char buf[512];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return "0";
    std::string s(buf, r.ptr);
    if (s.rfind("-", 0) == 0 && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);  // no "-0.00"
    return s;
}

std::string PadInteger(int64_t v, int minDigits) {
    // Negating in unsigned arithmetic keeps the smallest int64_t well defined, as its magnitude
    // doesn't fit the signed type. The sign is added after padding and isn't counted: -7 with
    // three digits gives "-007".
    std::string digits = std::to_string(v < 0 ? -static_cast<uint64_t>(v) : static_cast<uint64_t>(v));
    if (static_cast<int>(digits.size()) < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    return (v < 0 ? "-" : "") + digits;
}

std::string Hex(int64_t v, bool upper, int minDigits) {
    // Values in the 32-bit range are written as 32-bit two's complement, so -1 becomes eight f
    // digits rather than sixteen. Negative values below that range take all sixteen.
    uint64_t bits = (v >= INT32_MIN && v <= INT32_MAX) ? static_cast<uint32_t>(static_cast<int32_t>(v))
                                                       : static_cast<uint64_t>(v);
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, bits, 16);
    std::string s(buf, r.ptr);
    if (upper)
        for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (static_cast<int>(s.size()) < minDigits) s.insert(0, minDigits - s.size(), '0');
    return s;
}

std::string Shortest(double v, bool single) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // to_chars without a precision gives the fewest digits that read back as the same value. A
    // float must be narrowed first: 0.1f held as a double would otherwise show the digits of its
    // rounding error instead of "0.1".
    auto r = single ? std::to_chars(buf, buf + sizeof buf, static_cast<float>(v))
                    : std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, r.ptr);
    for (char& c : s)
        if (c == 'e') c = 'E';
    return s;
}

bool WriteReal(double v, bool single, const NumberFormat& nf, std::string& out) {
    // Non-finite values leave before the switch, whatever the letter, because the digit handling
    // below expects real digits.
    if (std::isnan(v) || std::isinf(v)) {
        out += Shortest(v, single);
        return true;
    }
    switch (nf.letter) {
        case 'G':
        case 'R':
            // "G0" behaves like "G": both write the shortest form.
            if (nf.precision > 0) {
                char buf[64];
                auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, nf.precision);
                std::string s(buf, r.ptr);
                for (char& c : s)
                    if (c == 'e') c = 'E';
                out += s;
            } else {
                out += Shortest(v, single);
            }
            return true;
        case 'F':
            out += Fixed(v, nf.precision < 0 ? 2 : nf.precision);
            return true;
        case 'N': {
            std::string s = Fixed(v, nf.precision < 0 ? 2 : nf.precision);
            GroupThousands(s);
            out += s;
            return true;
        }
        case 'P':
            out += Fixed(v * 100, nf.precision < 0 ? 2 : nf.precision) + " %";
            return true;
        case 0: {
            std::string s = Fixed(v, nf.decimals);
            std::size_t start = s[0] == '-' ? 1 : 0;
            std::size_t dot = s.find('.');
            int whole = static_cast<int>((dot == std::string::npos ? s.size() : dot) - start);
            // Zeros go in after the sign: -3.5 with "00.0" has one integer digit where two are
            // needed, and becomes "-03.5".
            if (whole < nf.minIntegerDigits) s.insert(start, nf.minIntegerDigits - whole, '0');
            else if (nf.minIntegerDigits == 0 && whole == 1 && s[start] == '0' && dot != std::string::npos)
                s.erase(start, 1);  // "#.00" writes .50
            out += s;
            return true;
        }
        default:
            return false;  // D and X take integers only
    }
}

bool WriteInteger(int64_t v, const NumberFormat& nf, std::string& out) {
    switch (nf.letter) {
        case 'G':
        case 'R':
            out += std::to_string(v);
            return true;
        case 'D':
            out += PadInteger(v, nf.precision);
            return true;
        case 'X':
        case 'x':
            out += Hex(v, nf.letter == 'X', nf.precision);
            return true;
        case 0:
            if (nf.decimals == 0) {
                std::string s = PadInteger(v, nf.minIntegerDigits);
                // With "#" a zero writes nothing at all, since the pattern demands no digit.
                if (s == "0" && nf.minIntegerDigits == 0) s.clear();
                out += s;
                return true;
            }
            return WriteReal(static_cast<double>(v), false, nf, out);
        default:
            // F, N and P reach the real writer, so 1234567 with "N0" gives "1,234,567". The
            // conversion to double is exact for magnitudes up to 2^53.
            return WriteReal(static_cast<double>(v), false, nf, out);
    }
}

// Code points, for alignment widths.
std::size_t Width(std::string_view s) {
    // In UTF-8 a continuation byte has the top bits 10, so skipping those counts one per
    // character: "é" takes two bytes and counts as one.
    std::size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

}  // namespace

// Returns false only for a number whose format can't be parsed or doesn't suit it, such as "D2" on
// a real; out is then unchanged.
bool FormatArg::Write(std::string_view format, std::string& out) const {
    switch (kind_) {
        case Kind::Text:
            out += text_;  // texts take no format
            return true;
        case Kind::Boolean:
            out += integer_ ? "True" : "False";
            return true;
        case Kind::Integer:
        case Kind::Real:
        case Kind::Single: {
            auto nf = ParseNumberFormat(format);
            if (!nf) return false;
            if (kind_ == Kind::Integer) return WriteInteger(integer_, *nf, out);
            return WriteReal(real_, kind_ == Kind::Single, *nf, out);
        }
    }
    return false;
}

bool CompositeFormat(std::string_view format, std::span<const FormatArg> args, std::string& out, std::string* error) {
    auto fail = [&](std::string why, std::size_t at) {
        if (error) *error = std::move(why) + " at position " + std::to_string(at);
        return false;
    };
    out.reserve(out.size() + format.size() + 16 * args.size());
    const std::size_t n = format.size();
    std::size_t i = 0;
    while (i < n) {
        char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                i += 2;
                continue;
            }
            return fail("unmatched '}'", i);
        }
        if (c != '{') {
            // Plain text is copied in one run up to the next brace of either sort, which the next
            // turn of the loop examines.
            std::size_t next = format.find_first_of("{}", i);
            if (next == std::string_view::npos) next = n;
            out.append(format.substr(i, next - i));
            i = next;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            i += 2;
            continue;
        }
        // Keeps the position of the opening brace, so errors point at the start of the placeholder
        // rather than where parsing stopped.
        const std::size_t open = i++;
        // {index[,alignment][:format]}
        std::size_t index = 0;
        std::size_t digitsStart = i;
        while (i < n && std::isdigit(static_cast<unsigned char>(format[i]))) {
            index = index * 10 + static_cast<std::size_t>(format[i] - '0');
            // Checked after every digit, which stops a long run of digits before the index can
            // overflow.
            if (index > 1000000) return fail("placeholder index too large", open);
            ++i;
        }
        // The index must follow the brace directly: "{}" and "{ 0}" both end here.
        if (i == digitsStart) return fail("placeholder without an index", open);
        while (i < n && format[i] == ' ') ++i;
        long alignment = 0;
        if (i < n && format[i] == ',') {
            ++i;
            while (i < n && format[i] == ' ') ++i;
            bool negative = i < n && format[i] == '-';
            if (negative) ++i;
            std::size_t alignStart = i;
            while (i < n && std::isdigit(static_cast<unsigned char>(format[i]))) {
                alignment = alignment * 10 + (format[i] - '0');
                if (alignment > 100000) return fail("alignment too large", open);
                ++i;
            }
            if (i == alignStart) return fail("alignment without digits", open);
            if (negative) alignment = -alignment;
            while (i < n && format[i] == ' ') ++i;
        }
        std::string_view formatText;
        if (i < n && format[i] == ':') {
            std::size_t formatStart = ++i;
            // The first closing brace ends the format, as doubled braces aren't an escape in here.
            // "{0:D2}}}" therefore writes the number and then one literal brace.
            while (i < n && format[i] != '}') {
                if (format[i] == '{') return fail("'{' inside a format", i);
                ++i;
            }
            formatText = format.substr(formatStart, i - formatStart);
        }
        // Also catches stray characters after the index or alignment, as in "{0 x}".
        if (i >= n || format[i] != '}') return fail("unclosed placeholder", open);
        ++i;
        if (index >= args.size())
            return fail("placeholder {" + std::to_string(index) + "} has no argument (" +
                            std::to_string(args.size()) + " given)",
                        open);
        // Written apart from out because padding on the left needs the finished width first. With
        // 42, "{0,5}" puts three spaces before it and "{0,-5}" three after; a piece wider than the
        // alignment is never cut.
        std::string piece;
        if (!args[index].Write(formatText, piece)) return fail("format \"" + std::string(formatText) + "\" does not apply", open);
        std::size_t width = static_cast<std::size_t>(std::labs(alignment));
        std::size_t have = Width(piece);
        if (have < width && alignment > 0) out.append(width - have, ' ');
        out += piece;
        if (have < width && alignment < 0) out.append(width - have, ' ');
    }
    return true;
}

}  // namespace game
