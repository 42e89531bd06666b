// A UI text: rich-text markup, alignment, wrapping, optional best fit, and its measured preferred size.
//
// Font sizes are canvas units; glyphs are rendered at the canvas's pixel size, so text stays sharp in any
// window. Text from outside the game (nicknames, server answers) goes through Escape first, so that its
// '<' shows as written instead of opening a tag. Texts do not catch the pointer unless `raycastTarget` is set.
#pragma once

#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UITypes.h"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Truncate, Overflow };

template <>
struct EnumTraits<FontStyle> {
    static constexpr EnumEntry<FontStyle> entries[] = {{FontStyle::Normal, "Normal"},
                                                       {FontStyle::Bold, "Bold"},
                                                       {FontStyle::Italic, "Italic"},
                                                       {FontStyle::BoldAndItalic, "BoldAndItalic"}};
};
template <>
struct EnumTraits<HorizontalWrapMode> {
    static constexpr EnumEntry<HorizontalWrapMode> entries[] = {{HorizontalWrapMode::Wrap, "Wrap"},
                                                                {HorizontalWrapMode::Overflow, "Overflow"}};
};
template <>
struct EnumTraits<VerticalWrapMode> {
    static constexpr EnumEntry<VerticalWrapMode> entries[] = {{VerticalWrapMode::Truncate, "Truncate"},
                                                              {VerticalWrapMode::Overflow, "Overflow"}};
};

class Text final : public Graphic {
    BRAZIER_COMPONENT(Text)
public:
    Text() { raycastTarget = false; }

    std::string text;
    int fontSize = 32;
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    float lineSpacing = 1;
    bool supportRichText = true;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10;
    int resizeTextMaxSize = 40;

    void Describe(Describer& d) override;
    void SetText(std::string t) { text = std::move(t); }

    // Makes outside text safe to show: '<' and '&' are shown as written, never read as markup.
    static std::string Escape(std::string_view s);

    // Canvas units: the height the text needs at the element's current width, and its unwrapped width.
    float preferredHeight();
    float preferredWidth();
    float PreferredHeight(float width) override;
    float PreferredWidth() override;
    // The size best fit chose in the last layout (fontSize without best fit).
    int resolvedFontSize() const { return resolvedSize_; }

    // The lines as they are drawn at the current rect (pixels at the canvas's scale).
    const TextLayoutResult& CurrentLayout();
    // How many lines the last layout shows after truncation.
    int visibleLineCount() const { return visibleLines_; }

    void DrawGraphic(const UIDrawContext& ctx) override;

private:
    struct Key {
        std::string text;
        int fontSize = 0;
        FontStyle style{};
        TextAnchor alignment{};
        float lineSpacing = 0;
        bool rich = false, wrapH = false, truncateV = false, bestFit = false;
        int minSize = 0, maxSize = 0;
        float boxW = 0, boxH = 0, scale = 0;
        bool operator==(const Key&) const = default;
    };
    TextLayoutResult Layout(float sizeUnits, float boxWidthPx, float scale, bool wrapLines) const;
    float CanvasScale() const;
    void Refresh(float scale);

    Key key_;
    bool keyValid_ = false;
    TextLayoutResult layout_;
    int resolvedSize_ = 0;
    int visibleLines_ = 0;
    // The last measurements asked for by layout: (text settings, width in pixels) -> size.
    struct Measured {
        Key key;
        float value = 0;
        bool valid = false;
    };
    Measured lastHeight_, lastWidth_;
    Key MeasureKey(float boxWidthPx, float scale) const;
    std::vector<RichSpan> spans_;
    std::string spansOf_;
    bool spansRich_ = true;
    bool spansValid_ = false;
};

}  // namespace engine
