// Lines of a rich text: spans split into runs of one font each, measured and broken into lines.
// Pixels, x from the left of the box, y down from its top.
#pragma once

#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/RichText.h"
#include "engine/ui/UITypes.h"

namespace engine {

struct TextLayoutSettings {
    float fontSize = 32;       // pixels, for spans without their own size
    float sizeScale = 1;       // pixels per unit of a <size=N> value
    bool bold = false, italic = false;
    float lineSpacing = 1;
    float maxWidth = -1;       // wrap width in pixels; negative: no wrapping
    float boxWidth = 0;        // for horizontal alignment
    TextAnchor alignment = TextAnchor::UpperLeft;
};

struct GlyphRun {
    int face = 0;              // see Fonts
    int pixelSize = 0;
    std::string text;          // UTF-8
    float x = 0, y = 0, width = 0, height = 0;
    int line = 0;
    bool hasColor = false;
    Color color;
};

struct TextLayoutResult {
    std::vector<GlyphRun> runs;
    std::vector<float> lineTops;     // y of each line's top
    std::vector<float> lineHeights;
    float width = 0, height = 0;     // of all lines
    bool brokeWords = false;         // a word was wider than the box and was split
    int lineCount() const { return static_cast<int>(lineHeights.size()); }
};

TextLayoutResult LayoutText(const std::vector<RichSpan>& spans, const TextLayoutSettings& settings);

// UTF-8 to code points; bad bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& s);
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace engine
