/*
 * Turns marked-up text into a flat list of styled runs. ParseRichText scans the bytes once and
 * hands the inside of a possible tag to Parser::Apply, which changes the nesting state and calls
 * Restyle to close the current span and open the next. Whatever Apply refuses is kept as ordinary
 * characters, so bad markup stays visible and parsing has no error result. Colour and size values
 * go through small helpers that leave their output untouched when they fail.
 */
#include "engine/ui/RichText.h"

#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // UTF-8 bytes above 127 are negative where char is signed, and std::tolower is undefined for
    // those, hence the cast.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Trims, removes one matching pair of quotes, then trims again, so " '30' " gives 30. A lone or
// mismatched quote stays in place and makes the value parse fail later.
std::string_view Unquote(std::string_view v) {
    v = Trim(v);
    if (v.size() >= 2 && (v.front() == '\'' || v.front() == '"') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
    return Trim(v);
}

bool ParseSize(std::string_view v, float& out) {
    // strtof needs a terminated string, which a string_view into the markup is not.
    std::string s(Unquote(v));
    if (s.empty()) return false;
    char* end = nullptr;
    float f = std::strtof(s.c_str(), &end);
    // The number must use up the whole value, so "30px" is refused. Writing !(f > 0) also refuses
    // NaN, and the upper limit refuses infinity.
    if (end != s.c_str() + s.size() || !(f > 0) || f > 1000) return false;
    out = f;
    return true;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool ParseColorValue(std::string_view v, Color& out) {
    v = Unquote(v);
    if (v.empty()) return false;
    if (v[0] != '#') return ParseColorName(Lower(v), out);
    v.remove_prefix(1);
    // The digits are checked up front because the lambdas below do arithmetic on Hex and could not
    // cope with its -1.
    for (char c : v)
        if (Hex(c) < 0) return false;
    auto byte = [&](std::size_t i) { return (Hex(v[i]) * 16 + Hex(v[i + 1])) / 255.0f; };
    // Multiplying by 17 doubles the digit as CSS does: 8 becomes 136, which is 0x88, and f becomes
    // 255.
    auto nibble = [&](std::size_t i) { return Hex(v[i]) * 17 / 255.0f; };
    switch (v.size()) {
        case 3: out = Color(nibble(0), nibble(1), nibble(2), 1); return true;
        case 4: out = Color(nibble(0), nibble(1), nibble(2), nibble(3)); return true;
        case 6: out = Color(byte(0), byte(2), byte(4), 1); return true;
        case 8: out = Color(byte(0), byte(2), byte(4), byte(6)); return true;
        default: return false;
    }
}

// Bold and italic need only a nesting depth, while size and colour keep stacks so that a closing
// tag brings back the outer value. In "<size=30>a<size=20>b</size>c" the sizes are 30, 20 and 30
// again.
struct Parser {
    std::vector<RichSpan> spans;
    RichSpan current;
    int bold = 0, italic = 0;
    std::vector<float> sizes;
    std::vector<Color> colors;

    void Restyle() {
        RichSpan next;
        next.bold = bold > 0;
        next.italic = italic > 0;
        next.size = sizes.empty() ? 0 : sizes.back();
        next.hasColor = !colors.empty();
        if (next.hasColor) next.color = colors.back();
        // A span without characters is dropped here, so "<b><i>x" yields one span that is both
        // bold and italic.
        if (!current.text.empty()) spans.push_back(std::move(current));
        current = std::move(next);
    }

    // Applies one tag's inside ("b", "/size", "color=#fff"); false when it is not a tag we know.
    bool Apply(std::string_view tag) {
        // Tags are written tight: "<b>", "</size>", "<size=30>"; "< b >" is just text.
        std::string_view t = tag;
        // Without '=' the position is npos, and substr then takes the whole tag as the name.
        std::size_t eq = t.find('=');
        std::string name = Lower(t.substr(0, eq));
        for (char c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '/') return false;
        std::string_view value = eq == std::string_view::npos ? std::string_view() : t.substr(eq + 1);
        bool hasValue = eq != std::string_view::npos;
        if (!hasValue) {
            // A closing tag counts only while something of its kind is open; otherwise the chain
            // ends in the refusing branch and the tag is shown as text.
            if (name == "b") ++bold;
            else if (name == "i") ++italic;
            else if (name == "/b" && bold > 0) --bold;
            else if (name == "/i" && italic > 0) --italic;
            else if (name == "/size" && !sizes.empty()) sizes.pop_back();
            else if (name == "/color" && !colors.empty()) colors.pop_back();
            else if (name == "br" || name == "br/") {
                // A line break does not change the style, so it joins the current span without a
                // Restyle.
                current.text += '\n';
                return true;
            } else return false;
            Restyle();
            return true;
        }
        if (name == "size") {
            float s;
            // A bad value returns before anything is pushed, so a refused tag leaves the stacks as
            // they were.
            if (!ParseSize(value, s)) return false;
            sizes.push_back(s);
        } else if (name == "color" || name == "colour") {
            Color c;
            if (!ParseColorValue(value, c)) return false;
            colors.push_back(c);
        } else {
            return false;
        }
        Restyle();
        return true;
    }
};

}  // namespace

// Matches the exact lower-case name. ParseColorValue lowers its input first; other callers have to
// do the same.
bool ParseColorName(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        uint32_t rgba;
    };
    static constexpr Named kNames[] = {
        {"aqua", 0x00ffffff},      {"black", 0x000000ff},   {"blue", 0x0000ffff},    {"brown", 0xa52a2aff},
        {"cyan", 0x00ffffff},      {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
        {"grey", 0x808080ff},      {"gray", 0x808080ff},    {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
        {"magenta", 0xff00ffff},   {"maroon", 0x800000ff},  {"navy", 0x000080ff},    {"olive", 0x808000ff},
        {"orange", 0xffa500ff},    {"purple", 0x800080ff},  {"red", 0xff0000ff},     {"silver", 0xc0c0c0ff},
        {"teal", 0x008080ff},      {"white", 0xffffffff},   {"yellow", 0xffff00ff}};
    for (const auto& n : kNames)
        if (name == n.name) {
            // Red sits in the top byte and alpha in the lowest: orange, 0xffa500ff, unpacks to 1,
            // 165/255, 0 and 1.
            out = Color(((n.rgba >> 24) & 255) / 255.0f, ((n.rgba >> 16) & 255) / 255.0f, ((n.rgba >> 8) & 255) / 255.0f,
                        (n.rgba & 255) / 255.0f);
            return true;
        }
    return false;
}

std::vector<RichSpan> ParseRichText(std::string_view text, bool richText) {
    if (!richText) {
        if (text.empty()) return {};
        RichSpan s;
        s.text = std::string(text);
        return {s};
    }
    Parser p;
    // Limits how far the search for '>' looks ahead, which leaves at most 63 bytes inside a tag.
    constexpr std::size_t kMaxTag = 64;
    for (std::size_t i = 0; i < text.size();) {
        char c = text[i];
        if (c == '<') {
            std::size_t close = std::string_view::npos;
            for (std::size_t j = i + 1; j < text.size() && j - i <= kMaxTag; ++j) {
                // A second '<' ends the search, so in "a < b <i>c" the first one is shown as text
                // and the second still opens its tag.
                if (text[j] == '<') break;
                if (text[j] == '>') {
                    close = j;
                    break;
                }
            }
            if (close != std::string_view::npos && p.Apply(text.substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
            // Only the '<' itself is written out. Scanning resumes right behind it, so entities in
            // the rest of a refused tag are still decoded.
            p.current.text += '<';
            ++i;
            continue;
        }
        // Decoded characters go straight into the span and are not scanned again: "&lt;b&gt;"
        // shows <b> without turning bold, and "&amp;lt;" shows &lt;. An unknown entity falls
        // through and keeps its '&'.
        if (c == '&') {
            std::string_view rest = text.substr(i);
            if (rest.starts_with("&lt;")) {
                p.current.text += '<';
                i += 4;
                continue;
            }
            if (rest.starts_with("&gt;")) {
                p.current.text += '>';
                i += 4;
                continue;
            }
            if (rest.starts_with("&amp;")) {
                p.current.text += '&';
                i += 5;
                continue;
            }
        }
        p.current.text += c;
        ++i;
    }
    // The last span has no following tag to push it, so it is flushed here, whether or not its
    // tags were closed.
    if (!p.current.text.empty()) p.spans.push_back(std::move(p.current));
    return p.spans;
}

std::string PlainText(const std::vector<RichSpan>& spans) {
    std::string out;
    for (auto& s : spans) out += s.text;
    return out;
}

}  // namespace engine
