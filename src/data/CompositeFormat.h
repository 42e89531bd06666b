// Composite formatting of texts: "{0}", "{1,5}", "{0:D2}", with "{{" and "}}" for literal braces.
// Numbers are written culture-invariant (a dot for decimals, a comma between thousands).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace game {

// One argument of a composite format: an integer, a real number or a text.
class FormatArg {
public:
    enum class Kind { Integer, Real, Single, Text, Boolean };

    FormatArg(int v) : kind_(Kind::Integer), integer_(v) {}
    FormatArg(long v) : kind_(Kind::Integer), integer_(v) {}
    FormatArg(long long v) : kind_(Kind::Integer), integer_(v) {}
    FormatArg(unsigned v) : kind_(Kind::Integer), integer_(v) {}
    FormatArg(unsigned long v) : kind_(Kind::Integer), integer_(static_cast<int64_t>(v)) {}
    FormatArg(double v) : kind_(Kind::Real), real_(v) {}
    FormatArg(float v) : kind_(Kind::Single), real_(v) {}
    FormatArg(bool v) : kind_(Kind::Boolean), integer_(v) {}
    FormatArg(const char* v) : kind_(Kind::Text), text_(v ? v : "") {}
    FormatArg(std::string v) : kind_(Kind::Text), text_(std::move(v)) {}
    FormatArg(std::string_view v) : kind_(Kind::Text), text_(v) {}

    Kind kind() const { return kind_; }
    // Appends the argument written with `format` ("" for the default); false for a format it does not take.
    bool Write(std::string_view format, std::string& out) const;

private:
    Kind kind_;
    int64_t integer_ = 0;
    double real_ = 0;
    std::string text_;
};

// Formats `format` with `args` into `out`. False, with `error` set and `out` unspecified, for a malformed
// format string (a lone brace, a bad placeholder) or a placeholder without an argument.
bool CompositeFormat(std::string_view format, std::span<const FormatArg> args, std::string& out,
                     std::string* error = nullptr);

}  // namespace game
