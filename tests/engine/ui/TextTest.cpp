// Rich-text markup, escaping, font fallback for CJK, and line breaking.
#include <gtest/gtest.h>

#include "UiTestUtil.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

using namespace engine;

namespace {

// One expected span: its text, bold, size (0 default) and colour as "#rrggbbaa" ("" none).
struct SpanWant {
    std::string text;
    bool bold;
    float size;
    std::string color;
};

// Turns each channel from 0..1 into two hex digits. It rounds instead of truncating, so a parsed
// byte such as 0x80, held as 128/255, comes back as 80 even if the float lands just below 128. The
// nine characters and the terminator fit the buffer; channels are not clamped, so this expects
// values within 0..1.
std::string Hex(Color c) {
    char buf[16];
    auto b = [](float v) { return static_cast<int>(std::lround(v * 255)); };
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x%02x", b(c.r), b(c.g), b(c.b), b(c.a));
    return buf;
}

// Table-driven: each input lists the exact spans it must give, so a stray split fails as surely as
// a wrong style. A line break or a rejected tag stays inside the surrounding span, while an
// accepted tag starts a new one and a closing tag returns to the enclosing style: after "</size>"
// inside "<b>", "y" is still bold but back at size 0.
TEST(RichTextTest, ParsesTagsAndShowsMalformedOnesAsWritten) {
    struct Case {
        const char* input;
        std::vector<SpanWant> want;
    };
    const Case cases[] = {
        {"plain", {{"plain", false, 0, ""}}},
        {"a <b>bold</b> c", {{"a ", false, 0, ""}, {"bold", true, 0, ""}, {" c", false, 0, ""}}},
        {"<size=48>big</size>", {{"big", false, 48, ""}}},
        {"<size='20'>q</size><size=\"30\">d</size>", {{"q", false, 20, ""}, {"d", false, 30, ""}}},
        {"<color=#ff0000>red</color>", {{"red", false, 0, "#ff0000ff"}}},
        {"<color=#00FF0080>g</color>", {{"g", false, 0, "#00ff0080"}}},
        {"<color=yellow>y</color>", {{"y", false, 0, "#ffff00ff"}}},
        {"<b><size=10>x</size>y</b>", {{"x", true, 10, ""}, {"y", true, 0, ""}}},
        {"one<br>two\nthree", {{"one\ntwo\nthree", false, 0, ""}}},
        {"<b>never closed", {{"never closed", true, 0, ""}}},
        // Malformed: shown as written, nothing crashes.
        {"a < b > c", {{"a < b > c", false, 0, ""}}},
        {"</b>stray", {{"</b>stray", false, 0, ""}}},
        {"<size=abc>x</size>", {{"<size=abc>x</size>", false, 0, ""}}},
        {"<size=-3>x", {{"<size=-3>x", false, 0, ""}}},
        {"<color=#12345>x", {{"<color=#12345>x", false, 0, ""}}},
        {"<color=notacolour>x", {{"<color=notacolour>x", false, 0, ""}}},
        {"<unknown>x", {{"<unknown>x", false, 0, ""}}},
        {"<b", {{"<b", false, 0, ""}}},
        {"<<b>>", {{"<", false, 0, ""}, {">", true, 0, ""}}},
        {"&lt;b&gt; &amp; &copy;", {{"<b> & &copy;", false, 0, ""}}},
    };
    for (const Case& c : cases) {
        // Names the input in a failure, since all cases share the same assertions.
        SCOPED_TRACE(c.input);
        auto spans = ParseRichText(c.input);
        // Must stop here on a mismatch: the loop below uses one index for both lists and would run
        // past the shorter one.
        ASSERT_EQ(spans.size(), c.want.size());
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(spans[i].text, c.want[i].text);
            EXPECT_EQ(spans[i].bold, c.want[i].bold);
            EXPECT_FLOAT_EQ(spans[i].size, c.want[i].size);
            // A span without a colour compares as "", which keeps "no colour set" distinct from
            // any real colour.
            EXPECT_EQ(spans[i].hasColor ? Hex(spans[i].color) : "", c.want[i].color);
        }
    }
    // Without rich text every tag is text.
    EXPECT_EQ(PlainText(ParseRichText("<b>x</b>", false)), "<b>x</b>");
}

// A round trip through Escape and the parser must give back the same text in one unstyled span.
// The "&lt;" case needs the ampersand escaped too, or it would come back as "<"; "a<br>b" would
// otherwise turn into two lines.
TEST(RichTextTest, EscapedOutsideTextShowsExactlyAsWritten) {
    for (const char* nick : {"<b>Boss</b>", "<size=200>HUGE", "<color=red>x</color>", "Tom & Jerry", "&lt;", "a<br>b"}) {
        SCOPED_TRACE(nick);
        auto spans = ParseRichText(Text::Escape(nick));
        ASSERT_EQ(spans.size(), 1u);
        EXPECT_EQ(spans[0].text, nick);
        EXPECT_FALSE(spans[0].bold);
        EXPECT_EQ(spans[0].size, 0);
    }
}

TEST(TextLayoutTest, ChineseGoesToTheFallbackFontAndLatinStaysOnTheMainOne) {
    ASSERT_TRUE(Fonts::Ready());
    RichSpan s;
    s.text = "Play 开始游戏 now";
    TextLayoutSettings set;
    set.fontSize = 32;
    auto layout = LayoutText({s}, set);
    // The spaces between the words belong to no run, hence "Play" and not "Play ".
    ASSERT_EQ(layout.runs.size(), 3u);
    EXPECT_EQ(layout.runs[0].text, "Play");
    EXPECT_EQ(layout.runs[1].text, "开始游戏");
    EXPECT_EQ(layout.runs[2].text, "now");
    EXPECT_EQ(Fonts::FamilyName(layout.runs[0].face), "DejaVu Sans");
    EXPECT_EQ(Fonts::FamilyName(layout.runs[1].face), "WenQuanYi Micro Hei");
    EXPECT_EQ(Fonts::FamilyName(layout.runs[2].face), "DejaVu Sans");
    // Cyrillic is DejaVu's; bold asks for the bold face.
    EXPECT_EQ(Fonts::FaceFor(U'Ж', false, false), 0);
    // The face is a set of flags: bold and CJK combine, and neither replaces the other.
    EXPECT_EQ(Fonts::FaceFor(U'Ж', true, false), Fonts::kBold);
    EXPECT_EQ(Fonts::FaceFor(U'中', true, false), Fonts::kCjk | Fonts::kBold);
    EXPECT_EQ(Fonts::FaceFor(U'の', false, false), Fonts::kCjk);
    // Runs follow each other along the line without overlapping.
    EXPECT_LE(layout.runs[0].x + layout.runs[0].width, layout.runs[1].x);
    // Less-or-equal, because the space between two runs leaves a gap.
    EXPECT_LE(layout.runs[1].x + layout.runs[1].width, layout.runs[2].x);
}

TEST(TextLayoutTest, WrapsAtSpacesAndBetweenChineseCharacters) {
    ASSERT_TRUE(Fonts::Ready());
    TextLayoutSettings set;
    set.fontSize = 20;
    set.maxWidth = 120;
    RichSpan latin;
    latin.text = "alpha beta gamma delta epsilon";
    auto l = LayoutText({latin}, set);
    EXPECT_GE(l.lineCount(), 3);
    // Breaking at a space does not count as breaking a word.
    EXPECT_FALSE(l.brokeWords);
    EXPECT_LE(l.width, 120.01f);
    // Spaces at a break belong to no line.
    for (auto& r : l.runs) EXPECT_TRUE(r.text.front() != ' ' && r.text.back() != ' ') << r.text;

    RichSpan zh;
    // With no spaces here, each wrap has to fall between characters, and that must not count as a
    // broken word either.
    zh.text = "这是一段没有空格的中文句子，用来测试换行。";
    auto z = LayoutText({zh}, set);
    EXPECT_GE(z.lineCount(), 3);
    EXPECT_FALSE(z.brokeWords);
    EXPECT_LE(z.width, 120.01f);
    // Closing punctuation never starts a line.
    for (auto& r : z.runs) EXPECT_NE(r.text.rfind("，", 0), 0u) << r.text;

    // The space before a word counts: a line one pixel short of "alpha beta" breaks before "beta", although the
    // two words alone would fit.
    RichSpan two;
    two.text = "alpha beta";
    // A negative width turns wrapping off, so this measures the natural width of the single line.
    set.maxWidth = -1;
    const float whole = LayoutText({two}, set).width;
    set.maxWidth = whole - 1;
    auto tight = LayoutText({two}, set);
    EXPECT_EQ(tight.lineCount(), 2);
    EXPECT_LE(tight.width, set.maxWidth);
    // The settings are shared, so the narrow width has to be undone before the next case.
    set.maxWidth = 120;

    // A word longer than the line is split rather than overflowing.
    RichSpan longWord;
    longWord.text = "Supercalifragilisticexpialidocious";
    auto w = LayoutText({longWord}, set);
    EXPECT_TRUE(w.brokeWords);
    EXPECT_LE(w.width, 120.01f);

    // Explicit line breaks, and sizes from tags.
    auto spans = ParseRichText("a\n<size=40>b</size>");
    // No wrapping again, so the second line can only come from the newline.
    set.maxWidth = -1;
    auto br = LayoutText(spans, set);
    ASSERT_EQ(br.lineCount(), 2);
    // The first line uses the default size of 20 and the second the tag's 40, so its height should
    // be about double; 1.5 leaves room for font metrics.
    EXPECT_GT(br.lineHeights[1], br.lineHeights[0] * 1.5f);
}

// Unlike the direct LayoutText calls above, these tests need a canvas and a laid-out rectangle.
class TextComponentTest : public uitest::UiTest {};

TEST_F(TextComponentTest, PreferredHeightGrowsWithTheLinesAndBestFitShrinksToTheBox) {
    GameObject* canvas = uitest::MakeCanvas();
    GameObject* go = uitest::MakeRect(canvas, "Label", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {300, 60});
    auto* t = go->AddComponent<Text>();
    t->fontSize = 30;
    t->text = "short";
    // Gives the label its 300x60 rectangle. Layout is not run again after the text changes below,
    // so preferredHeight has to answer for the new text by itself.
    UISystem::Get().Layout(1920, 1080);
    float one = t->preferredHeight();
    EXPECT_GT(one, 30);
    EXPECT_LT(one, 45);
    t->text = "a much longer text that needs several lines in three hundred units";
    float many = t->preferredHeight();
    // The height grows by whole lines, so the ratio to one line must be close to an integer.
    EXPECT_NEAR(many / one, std::round(many / one), 0.05f);
    EXPECT_GE(std::round(many / one), 3);

    // Truncation keeps the lines that fit the 60-unit box.
    t->CurrentLayout();
    // One line is over 30 units high, as checked above, so two would need more than 60.
    EXPECT_EQ(t->visibleLineCount(), 1);

    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 8;
    t->resizeTextMaxSize = 60;
    // Called for its effect, so that the resolved size is read after a layout with the new
    // settings. At size 30 the text takes at least three lines, over 90 units, so fitting 60
    // forces a smaller size.
    t->CurrentLayout();
    EXPECT_LT(t->resolvedFontSize(), 30);
    EXPECT_GE(t->resolvedFontSize(), 8);
    EXPECT_LE(t->CurrentLayout().height, 60.5f);
    t->text = "Hi";
    t->CurrentLayout();
    EXPECT_GT(t->resolvedFontSize(), 30);  // grows to fill the box
}

}  // namespace
