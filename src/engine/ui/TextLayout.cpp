/*
 * Turns styled spans into positioned glyph runs, using font metrics from SDL_ttf. LayoutText has
 * Tokenize cut the decoded text into measured words, spaces and newlines, then places the tokens
 * on lines greedily from left to right, and in a second pass trims each line, works out its height
 * and joins neighbouring tokens of equal look into runs. Placed entries point at tokens instead of
 * copying them, so the token storage must stay unmoved until the runs are built. The UTF-8 helpers
 * carry text between bytes and code points in every stage.
 */
#include "engine/ui/TextLayout.h"

#include <SDL_ttf.h>

#include <deque>

#include "engine/ui/Fonts.h"

namespace engine {
namespace {

// Scripts written without spaces: a line may break between any two of their characters.
bool IsBreakAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3100 && c <= 0x31FF) ||
           (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that never starts a line: it stays with the character before it.
bool IsClosingPunctuation(char32_t c) {
    switch (c) {
        case 0x3001: case 0x3002: case 0xFF0C: case 0xFF0E: case 0xFF01: case 0xFF1F: case 0xFF1A: case 0xFF1B:
        case 0xFF09: case 0x300D: case 0x300F: case 0x3011: case 0x3009: case 0x300B: case 0x201D: case 0x2019:
        case 0x3015: case 0x30FC: return true;
        default: return false;
    }
}

// Tokenize asks this before IsBreakAnywhere, so the ideographic space 0x3000, which lies in both
// sets, becomes a Space token and not a breakable character.
bool IsSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }

enum class Kind { Word, Space, Newline };

struct Token {
    Kind kind = Kind::Word;
    int face = 0, px = 0, span = 0;
    bool glue = false;  // no line break allowed before it
    std::string text;
    float width = 0;
};

// Gives 0 when the font is missing or the text is empty, so such a token takes no room on its
// line.
float Measure(int face, int px, const std::string& text) {
    TTF_Font* f = Fonts::Get(face, px);
    int w = 0, h = 0;
    if (f && !text.empty()) TTF_SizeUTF8(f, text.c_str(), &w, &h);
    return static_cast<float>(w);
}

// Walks the code points and either extends the last token or opens a new one. With a single face,
// "ab 世界。" becomes "ab", " ", "世" and "界。": the two ideographs may part, but the full stop is
// glued to the second.
std::vector<Token> Tokenize(const std::vector<RichSpan>& spans, const TextLayoutSettings& s) {
    std::vector<Token> tokens;
    for (std::size_t si = 0; si < spans.size(); ++si) {
        const RichSpan& span = spans[si];
        // A span with its own size is scaled by sizeScale, the others take fontSize as it is: size
        // 20 at scale 1.5 gives 30 px.
        float size = span.size > 0 ? span.size * s.sizeScale : s.fontSize;
        int px = std::clamp(static_cast<int>(std::lround(size)), 1, 512);
        bool bold = span.bold || s.bold, italic = span.italic || s.italic;
        for (char32_t c : DecodeUtf8(span.text)) {
            // Dropping the carriage return makes "\r\n" count as one line break.
            if (c == '\r') continue;
            if (c == '\n') {
                tokens.push_back({Kind::Newline, Fonts::FaceFor(' ', bold, italic), px, static_cast<int>(si), false, {}, 0});
                continue;
            }
            Kind kind = IsSpace(c) ? Kind::Space : Kind::Word;
            int face = Fonts::FaceFor(c, bold, italic);
            Token* last = tokens.empty() ? nullptr : &tokens.back();
            bool lastWord = last && last->kind == Kind::Word;
            bool lastBreaks = lastWord && IsBreakAnywhere(DecodeUtf8(last->text).back());
            bool breaks = kind == Kind::Word && IsBreakAnywhere(c);
            // No break inside a word, nor before closing punctuation; either side of a CJK character is open.
            bool glue = kind == Kind::Word && lastWord && (IsClosingPunctuation(c) || (!breaks && !lastBreaks));
            // A token has a single face, size and span, since it is measured with one font and
            // coloured from one span. When one of these changes inside a word, a new token starts
            // with glue set, and LayoutText still keeps the pieces together.
            bool same = last && last->kind == kind && last->face == face && last->px == px && last->span == static_cast<int>(si);
            if (same && (kind == Kind::Space || glue)) {
                AppendUtf8(last->text, c);
                continue;
            }
            Token t{kind, face, px, static_cast<int>(si), glue, {}, 0};
            AppendUtf8(t.text, c);
            tokens.push_back(std::move(t));
        }
    }
    // Widths are taken only now because a token's text can grow until the next one begins.
    for (auto& t : tokens) t.width = t.kind == Kind::Newline ? 0 : Measure(t.face, t.px, t.text);
    return tokens;
}

struct LineMetrics {
    int ascent = 0, skip = 0;
};
LineMetrics MetricsOf(int face, int px) {
    TTF_Font* f = Fonts::Get(face, px);
    if (!f) return {};
    return {TTF_FontAscent(f), TTF_FontLineSkip(f)};
}

// Splits a word that is wider than a whole line into single characters.
std::vector<Token> SplitChars(const std::vector<Token>& group) {
    std::vector<Token> out;
    for (const Token& t : group)
        for (char32_t c : DecodeUtf8(t.text)) {
            // The copy keeps face, size and span, so each piece still finds its colour, and pieces
            // that land on the same line can merge into one run again.
            Token one = t;
            one.glue = false;
            one.text.clear();
            AppendUtf8(one.text, c);
            one.width = Measure(one.face, one.px, one.text);
            out.push_back(std::move(one));
        }
    return out;
}

}  // namespace

// Malformed input costs one byte at a time: each bad lead byte, stray continuation byte or cut-off
// sequence yields one U+FFFD, and decoding resumes at the very next byte. A string ending in E4 B8
// therefore gives two replacement characters, one for the truncated lead and one for the byte left
// over.
std::u32string DecodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start a
        // sequence.
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + len > s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = true;
        for (int k = 1; k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
    return out;
}

// Puts the high bits in the lead byte and six bits in each following one: U+4E2D is appended as E4
// B8 AD.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

TextLayoutResult LayoutText(const std::vector<RichSpan>& spans, const TextLayoutSettings& s) {
    TextLayoutResult result;
    // Without fonts the result has no lines at all, whereas empty text with fonts ready still
    // yields one line of the base font's height.
    if (!Fonts::Ready()) return result;
    std::vector<Token> tokens = Tokenize(spans, s);
    const int basePx = std::clamp(static_cast<int>(std::lround(s.fontSize)), 1, 512);
    const int baseFace = Fonts::FaceFor(' ', s.bold, s.italic);

    // Lines of placed tokens.
    struct Placed {
        const Token* token;
        float x;
    };
    // Starts with one line because place and newLine work on lines.back().
    std::vector<std::vector<Placed>> lines(1);
    std::deque<Token> splitStore;  // owns tokens made by splitting long words; stays put as it grows
    float x = 0;
    bool afterWrap = false;
    const bool wrap = s.maxWidth >= 0;

    auto newLine = [&](bool wrapped) {
        lines.emplace_back();
        x = 0;
        afterWrap = wrapped;
    };
    auto place = [&](const Token* t) {
        lines.back().push_back({t, x});
        x += t->width;
    };
    auto lineHasWords = [&] {
        for (auto& p : lines.back())
            if (p.token->kind == Kind::Word) return true;
        return false;
    };

    for (std::size_t i = 0; i < tokens.size();) {
        const Token& t = tokens[i];
        if (t.kind == Kind::Newline) {
            newLine(false);
            ++i;
            continue;
        }
        // Spaces at the start of the text or after a newline are placed too, so they indent the
        // first word.
        if (t.kind == Kind::Space) {
            if (!(afterWrap && lines.back().empty())) place(&t);
            ++i;
            continue;
        }
        // A word: this token and every glued one after it.
        std::size_t end = i + 1;
        while (end < tokens.size() && tokens[end].kind == Kind::Word && tokens[end].glue) ++end;
        // The group is judged as a whole. With maxWidth 100, a word of 60, a space of 10 and a
        // group of 40 make 110, so the space is dropped and the group opens the next line; a group
        // of 30 would just fit. The 0.01 tolerance absorbs rounding in the summed floats.
        float gw = 0;
        for (std::size_t k = i; k < end; ++k) gw += tokens[k].width;
        // The spaces before the word stay in the line when it fits, so they count.
        if (wrap && x + gw > s.maxWidth + 0.01f && lineHasWords()) {
            // Spaces before the break belong to no line.
            while (!lines.back().empty() && lines.back().back().token->kind == Kind::Space) lines.back().pop_back();
            newLine(true);
        }
        // The group is too wide even for an empty line, so it is broken by character. The x > 0
        // test below lets the first piece of a line stay however wide it is; otherwise a character
        // wider than maxWidth would leave an empty line before it.
        if (wrap && gw > s.maxWidth + 0.01f && x == 0) {
            result.brokeWords = true;
            std::vector<Token> group(tokens.begin() + static_cast<long>(i), tokens.begin() + static_cast<long>(end));
            for (Token& piece : SplitChars(group)) {
                splitStore.push_back(std::move(piece));
                const Token* p = &splitStore.back();
                if (x + p->width > s.maxWidth + 0.01f && x > 0) newLine(true);
                place(p);
            }
        } else {
            for (std::size_t k = i; k < end; ++k) place(&tokens[k]);
        }
        afterWrap = false;
        i = end;
    }

    // Metrics, positions and runs.
    float top = 0;
    for (std::size_t li = 0; li < lines.size(); ++li) {
        auto& line = lines[li];
        while (!line.empty() && line.back().token->kind == Kind::Space) line.pop_back();
        LineMetrics m{0, 0};
        for (auto& p : line) {
            LineMetrics tm = MetricsOf(p.token->face, p.token->px);
            m.ascent = std::max(m.ascent, tm.ascent);
            m.skip = std::max(m.skip, tm.skip);
        }
        // A blank line, or one that held only spaces, takes its height from the base font;
        // otherwise it would collapse to nothing.
        if (line.empty()) m = MetricsOf(baseFace, basePx);
        float width = line.empty() ? 0 : line.back().x + line.back().token->width;
        // Shares out the free width: a box of 200, a line of 120 and a factor of 0.5 shift the
        // line by 40.
        float offset = s.boxWidth > 0 ? (s.boxWidth - width) * AnchorX(s.alignment) : 0;
        float height = m.skip * s.lineSpacing;
        for (auto& p : line) {
            const Token& t = *p.token;
            if (t.kind != Kind::Word) {
                // Spaces inside a line only move the next word along.
                continue;
            }
            const RichSpan& span = spans[t.span];
            GlyphRun* last = result.runs.empty() ? nullptr : &result.runs.back();
            // Spans are not compared, only what is visible, so two neighbouring spans with the
            // same face, size and colour end up in one run.
            bool merge = last && last->line == static_cast<int>(li) && last->face == t.face && last->pixelSize == t.px &&
                         last->hasColor == span.hasColor && (!span.hasColor || last->color == span.color);
            if (merge) {
                // Fill the gap (spaces) between the two pieces with the spaces themselves.
                std::string gap;
                // Run positions include the alignment offset while placed positions do not, hence
                // the subtraction.
                for (auto& q : line)
                    if (q.token->kind == Kind::Space && q.x >= last->x + last->width - offset - 0.01f && q.x < p.x) gap += q.token->text;
                last->text += gap;
                last->text += t.text;
                // Reaches from the run's start to the end of this piece, so the gap is counted in
                // the width.
                last->width = p.x + t.width + offset - last->x;
                continue;
            }
            GlyphRun r;
            r.face = t.face;
            r.pixelSize = t.px;
            r.text = t.text;
            r.x = p.x + offset;
            LineMetrics tm = MetricsOf(t.face, t.px);
            // Lowers smaller fonts so that all runs of a line share a baseline: with ascents of 30
            // and 20, the smaller run starts 10 pixels further down.
            r.y = top + static_cast<float>(m.ascent - tm.ascent);
            r.width = t.width;
            r.height = static_cast<float>(tm.skip);
            r.line = static_cast<int>(li);
            r.hasColor = span.hasColor;
            r.color = span.color;
            result.runs.push_back(std::move(r));
        }
        result.lineTops.push_back(top);
        result.lineHeights.push_back(height);
        result.width = std::max(result.width, width);
        top += height;
    }
    result.height = top;
    return result;
}

}  // namespace engine
