/*
 * Lays out, measures and draws a text element. Refresh compares the current settings with the key
 * of the last layout and rebuilds layout_ only when they differ, so the public fields can be
 * changed freely without a notification. Layout is the common step under Refresh and the
 * preferred-size methods, and it reparses the markup only when the text or the rich-text flag
 * changed. Measurements have their own caches and do not touch the layout that is drawn.
 */
#include "engine/ui/Text.h"

#include <SDL.h>

#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/UIRect.h"

namespace engine {

BRAZIER_REGISTER_COMPONENT(Text)

void Text::Describe(Describer& d) {
    Graphic::Describe(d);
    d.Field("text", text);
    d.Field("fontSize", fontSize);
    d.Field("fontStyle", fontStyle);
    d.Field("alignment", alignment);
    d.Field("lineSpacing", lineSpacing);
    d.Field("supportRichText", supportRichText);
    d.Field("horizontalOverflow", horizontalOverflow);
    d.Field("verticalOverflow", verticalOverflow);
    d.Field("resizeTextForBestFit", resizeTextForBestFit);
    d.Field("resizeTextMinSize", resizeTextMinSize);
    d.Field("resizeTextMaxSize", resizeTextMaxSize);
    d.Op("SetText", &Text::SetText);
}

// '&' has to be escaped too, or a typed "&lt;" would turn into '<'. '>' can stay, as it means
// nothing without an opening '<'. The result suits texts with supportRichText on; with it off, the
// entities would be shown literally.
std::string Text::Escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        if (c == '<') out += "&lt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

float Text::CanvasScale() const {
    // The top-most canvas decides the pixel size; nested canvases are part of it.
    Canvas* root = nullptr;
    // The walk goes on to the root, and a later match overwrites an earlier one. Disabled canvases
    // are skipped.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root ? root->scaleFactor() : 1.0f;
}

TextLayoutResult Text::Layout(float sizeUnits, float boxWidthPx, float scale, bool wrapLines) const {
    if (!spansValid_ || spansOf_ != text || spansRich_ != supportRichText) {
        // Parsed spans are only a cache, so this const method may replace them; best fit then
        // reuses them for the sizes it tries.
        auto* self = const_cast<Text*>(this);
        self->spans_ = ParseRichText(text, supportRichText);
        self->spansOf_ = text;
        self->spansRich_ = supportRichText;
        self->spansValid_ = true;
    }
    TextLayoutSettings s;
    s.fontSize = sizeUnits * scale;
    // Carries the ratio of the tried size to fontSize: with fontSize 32, a try at 16 and scale 2
    // this gives 1.
    s.sizeScale = scale * (fontSize > 0 ? sizeUnits / fontSize : 1.0f);
    s.bold = fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic;
    s.italic = fontStyle == FontStyle::Italic || fontStyle == FontStyle::BoldAndItalic;
    s.lineSpacing = lineSpacing;
    s.maxWidth = wrapLines ? boxWidthPx : -1;
    s.boxWidth = boxWidthPx;
    s.alignment = alignment;
    return LayoutText(spans_, s);
}

void Text::Refresh(float scale) {
    UIRect* r = rectTransform();
    // The box is stored in pixels, so a change of canvas scale also causes a new layout. Tint and
    // alpha are not in the key because DrawGraphic applies them while drawing.
    Key k{text, fontSize, fontStyle, alignment, lineSpacing, supportRichText,
          horizontalOverflow == HorizontalWrapMode::Wrap, verticalOverflow == VerticalWrapMode::Truncate,
          resizeTextForBestFit, resizeTextMinSize, resizeTextMaxSize, r->rect().width * scale, r->rect().height * scale, scale};
    if (keyValid_ && k == key_) return;
    key_ = k;
    keyValid_ = true;
    if (resizeTextForBestFit) {
        // The largest size whose lines fit the box without splitting words.
        int lo = std::max(1, resizeTextMinSize), hi = std::max(lo, resizeTextMaxSize);
        // Starts at the minimum, which is therefore used even when no size fits.
        int best = lo;
        // Binary search, which relies on larger sizes not fitting once one has failed. From 10 to
        // 40 it tries 25 first, then 33 if that fits or 17 if not.
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            TextLayoutResult t = Layout(static_cast<float>(mid), k.boxW, scale, k.wrapH);
            // Half a pixel of slack absorbs rounding. Width counts only without wrapping; with
            // wrapping, a broken word is the sign that the box is too narrow.
            bool fits = t.height <= k.boxH + 0.5f && !t.brokeWords && (k.wrapH || t.width <= k.boxW + 0.5f);
            if (fits) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        resolvedSize_ = best;
    } else {
        resolvedSize_ = fontSize;
    }
    // Laid out once more, since the last size tried by the search need not be the one chosen.
    layout_ = Layout(static_cast<float>(resolvedSize_), k.boxW, scale, k.wrapH);
    visibleLines_ = layout_.lineCount();
    if (k.truncateV) {
        // Lines that do not fit are dropped; the first line always shows.
        int n = 0;
        for (int i = 0; i < layout_.lineCount(); ++i)
            if (i == 0 || layout_.lineTops[i] + layout_.lineHeights[i] <= k.boxH + 0.5f) n = i + 1;
            else break;
        visibleLines_ = n;
    }
}

const TextLayoutResult& Text::CurrentLayout() {
    Refresh(CanvasScale());
    return layout_;
}

// Settings without influence on a measurement are fixed at zero or false, so a change of box
// height or best-fit limits does not force a new one.
Text::Key Text::MeasureKey(float boxWidthPx, float scale) const {
    return Key{text, fontSize, fontStyle, alignment, lineSpacing, supportRichText,
               horizontalOverflow == HorizontalWrapMode::Wrap, false, false, 0, 0, boxWidthPx, 0, scale};
}

float Text::PreferredHeight(float width) {
    float scale = CanvasScale();
    bool wrapLines = horizontalOverflow == HorizontalWrapMode::Wrap;
    // Without wrapping the width cannot change the height, so it is left out of the key.
    Key k = MeasureKey(wrapLines ? width * scale : 0, scale);
    if (!lastHeight_.valid || !(lastHeight_.key == k)) {
        // Measured at fontSize, not at the best-fit size, and divided by the scale to get back
        // from pixels to canvas units.
        lastHeight_ = {k, Layout(static_cast<float>(fontSize), width * scale, scale, wrapLines).height / scale, true};
    }
    return lastHeight_.value;
}

float Text::PreferredWidth() {
    float scale = CanvasScale();
    Key k = MeasureKey(0, scale);
    if (!lastWidth_.valid || !(lastWidth_.key == k))
        lastWidth_ = {k, Layout(static_cast<float>(fontSize), 0, scale, false).width / scale, true};
    return lastWidth_.value;
}

float Text::preferredHeight() { return PreferredHeight(rectTransform()->rect().width); }
float Text::preferredWidth() { return PreferredWidth(); }

void Text::DrawGraphic(const UIDrawContext& ctx) {
    if (text.empty()) return;
    Refresh(ctx.canvasScale);
    Color base = DrawColor(ctx.alpha);
    if (base.a <= 0.001f) return;
    const Rect& sr = ctx.screenRect;
    // Lines shown, and the space they take, for vertical alignment.
    float shownHeight = 0;
    for (int i = 0; i < visibleLines_; ++i) shownHeight += layout_.lineHeights[i];
    float offsetDown = (key_.boxH - shownHeight) * AnchorDown(alignment);
    if (key_.truncateV && offsetDown < 0 && alignment <= TextAnchor::UpperRight) offsetDown = 0;
    const Vector2 k = ctx.elementScale;
    for (const GlyphRun& run : layout_.runs) {
        // Leaving the loop here relies on the runs being in line order.
        if (run.line >= visibleLines_) break;
        Fonts::RunTexture tex = Fonts::RunTextureFor(ctx.renderer, run.face, run.pixelSize, run.text);
        if (!tex.texture) continue;
        Color c = base;
        // A colour from markup replaces the text's own but is still multiplied by the tint and the
        // base alpha, so state tints and fades reach it as well.
        if (run.hasColor) c = Color(run.color.r * tint.r, run.color.g * tint.g, run.color.b * tint.b, run.color.a * base.a);
        auto to8 = [](float v) { return static_cast<Uint8>(std::lround(Mathf::Clamp01(v) * 255)); };
        // SDL keeps these modulations on the texture, so they are set anew before each copy.
        SDL_SetTextureColorMod(tex.texture, to8(c.r), to8(c.g), to8(c.b));
        SDL_SetTextureAlphaMod(tex.texture, to8(c.a));
        float topY = sr.yMax() - k.y * (offsetDown + run.y);  // screen, y up
        // SDL counts y downwards, hence the subtraction: on a screen 1080 high, a top at 960 is
        // drawn at 120. Rounding the position to whole pixels keeps glyphs from blurring.
        SDL_FRect dst{std::round(sr.x + k.x * run.x), std::round(ctx.screenHeight - topY), tex.width * k.x, tex.height * k.y};
        SDL_RenderCopyF(ctx.renderer, tex.texture, nullptr, &dst);
    }
}

}  // namespace engine
