// Rich-text markup of UI texts: <b>, <i>, <size=N> (also 'N' or "N"), <color=#RRGGBB[AA]> or <color=name>,
// <br>, and the entities &lt; &gt; &amp;. Line breaks are '\n'.
//
// A tag that does not parse, an unknown tag, and a closing tag with nothing open are shown as written;
// a tag left open runs to the end of the text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

namespace engine {

struct RichSpan {
    std::string text;  // UTF-8; may hold '\n'
    bool bold = false;
    bool italic = false;
    float size = 0;  // 0: the text's own size
    bool hasColor = false;
    Color color;
};

// Styled spans of `text`; with `richText` off the whole text is one plain span.
std::vector<RichSpan> ParseRichText(std::string_view text, bool richText = true);
// The characters the spans show, without markup.
std::string PlainText(const std::vector<RichSpan>& spans);
// Colour names the <color> tag knows ("red", "white", ...).
bool ParseColorName(std::string_view name, Color& out);

}  // namespace engine
