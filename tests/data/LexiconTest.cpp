/*
 * Checks how a stored language choice becomes the text on screen: the choice is matched to a table
 * by asset name, the table is loaded, and lookups convert its markup and fill in arguments. A
 * typical test stores the choice, creates a Lexicon, runs a frame so that it starts, then calls
 * the static lookups and reads the captured log. A later change of language needs a call to
 * Translate. Settings, engine and asset root are shared state, which is why the fixture and many
 * loops reset them. The last tests cover LanguageManager, a separate JSON table created on
 * request.
 */
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "EngineFixture.h"
#include "data/CompositeFormat.h"
#include "data/LanguageManager.h"
#include "data/Lexicon.h"
#include "data/XMLConstructor.h"
#include "engine/Assets.h"
#include "engine/Template.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/World.h"
#include "game/flow/Profiler.h"
#include "TempDir.h"

using game::FormatArg;
using game::Lexicon;
using game::Profiler;

namespace {
namespace Settings {
// The profiler keeps this value in the store under "SGS_Language"; some tests below read or
// overwrite that entry directly.
std::string Language() { return Profiler::GetSettingValue("Language"); }
void SetLanguage(const std::string& language) { Profiler::SetSettingStringValue("Language", language); }
// The default makes a profile without the entry count as not yet detected.
bool Detected() { return Profiler::GetSettingValueAsBool("SettingsDetected", false); }
void SetDetected(bool detected) { Profiler::SetSettingBoolValue("SettingsDetected", detected); }
}  // namespace Settings
}  // namespace

namespace {

// Sets the locale variables for one test and puts the old ones back.
class LocaleScope {
public:
    // All four variables are cleared first, so that nothing of the machine's own locale can
    // influence detection, and then only LC_ALL is set. With a null argument all of them stay
    // unset.
    explicit LocaleScope(const char* lcAll) {
        for (const char* v : kVars) {
            const char* old = std::getenv(v);
            // The value is copied because the pointer from getenv may become invalid once the
            // environment is changed. The optional keeps an unset variable apart from one that is
            // set but empty.
            saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(v);
        }
        if (lcAll) setenv("LC_ALL", lcAll, 1);
    }
    // Being a destructor, this also runs when a fatal assertion returns from the test early.
    ~LocaleScope() {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name, value->c_str(), 1);
            else unsetenv(name);
        }
    }

private:
    static constexpr const char* kVars[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// The title is only for display. The language setting is matched against the asset's file name
// without folder and extension, so "lang/a.xml" is chosen by "a".
Lexicon::Translation Table(std::string title, std::string asset) {
    Lexicon::Translation t;
    t.translationTitle = std::move(title);
    t.textAsset = std::move(asset);
    return t;
}

class LexiconTest : public testutil::EngineTest {
protected:
    // Puts every test in the state of a profile in which no language has been chosen or detected.
    // Tests that want a certain language call UseLanguage.
    void SetUp() override {
        EngineTest::SetUp();
        Settings::SetLanguage("");
        Settings::SetDetected(false);
    }
    void TearDown() override {
        EngineTest::TearDown();
        engine::SettingsStore::Get().Close();
        engine::SettingsStore::Get().DeleteAll();
        // MakeFixtureLexicon moves the asset root. Left that way, a later test with the game's own
        // tables would search among the fixtures.
        engine::Assets::SetRoot("");
    }
    // A lexicon with the fixture tables a, b and c (or the given ones), not started yet.
    static Lexicon* MakeFixtureLexicon(std::vector<Lexicon::Translation> tables = {}) {
        engine::Assets::SetRoot(BRAZIER_SOURCE_DIR "/tests/fixtures/data");
        if (tables.empty())
            tables = {Table("A", "lang/a.xml"), Table("B", "lang/b.xml"), Table("C", "lang/c.xml")};
        auto* lx = engine::GameObject::Create("Lexicon")->AddComponent<Lexicon>();
        // The list has to be filled before the first frame or the first lookup, whichever comes
        // first, because either of them loads the table.
        lx->translations = std::move(tables);
        return lx;
    }
    // The order matters: English stands first and is therefore the table that an unknown choice
    // falls back to.
    static Lexicon* MakeGameLexicon() {
        auto* lx = engine::GameObject::Create("Lexicon")->AddComponent<Lexicon>();
        lx->translations = {Table("English", "lang/english.xml"), Table("Русский", "lang/russian.xml"),
                            Table("简体中文", "lang/chinesesimplified.xml")};
        return lx;
    }
    static void UseLanguage(const char* name) {
        Settings::SetLanguage(name);
        // Without this flag the first frame would run detection and overwrite the language just
        // stored.
        Settings::SetDetected(true);
    }
};

// Tags are replaced one by one without checking that they are paired. The sizes rise in steps of
// 8, from 16 for [s1] to 48 for [s5].
TEST_F(LexiconTest, FormatBBConvertsTheMarkupInOnePassLikeTheNineReplacements) {
    EXPECT_EQ(Lexicon::FormatBB("[b]Word[~b][n][s2]Second[~s]"), "<b>Word</b>\n<size='24'>Second</size>");
    EXPECT_EQ(Lexicon::FormatBB("[s1]a[s3]b[s4]c[s5]d"), "<size='16'>a<size='32'>b<size='40'>c<size='48'>d");
    // Only exact tags count: in "[[b]]" the inner [b] is converted and the outer brackets stay,
    // while [~] and [s6] are left as plain text.
    EXPECT_EQ(Lexicon::FormatBB("[[b]] [x] [b [~] [s6] [n][n]"), "[<b>] [x] [b [~] [s6] \n\n");
    EXPECT_EQ(Lexicon::FormatBB("no markup"), "no markup");
    EXPECT_EQ(Lexicon::FormatBB(""), "");
}

TEST_F(LexiconTest, LookupsInEveryGameTableApplyMarkupAndArguments) {
    struct Case {
        const char* language;
        const char* level12;
        const char* unlocked;
        const char* orb;
        const char* clock;
    };
    const Case cases[] = {
        {"english", "Level 12", "Unlocked: 3 of 40", "Obtained: Orb of Fire", "Version 1.0.2"},
        {"russian", "Уровень 12", "Открыто: 3 из 40", "Получено: Сфера огня", "Версия 1.0.2"},
        {"chinesesimplified", "第12关", "已解锁：3/40", "获得：火焰宝珠", "版本 1.0.2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        // Removes the lexicon of the previous pass. If it were still there, the new one would
        // remove itself as a duplicate and the lookups would go on in the old language.
        engine::Engine::Get().Reset();
        UseLanguage(c.language);
        MakeGameLexicon();
        testutil::LogCapture log;
        Frames(1);
        EXPECT_EQ(Lexicon::GetDef("UI.Game.Lvl", 12), c.level12);
        // The braces select the overload that takes a list of integers; arguments without braces
        // go to the object form.
        EXPECT_EQ(Lexicon::GetDef("UI.Menu.UnlockedCount", {3, 40}), c.unlocked) << "integer form";
        // An argument is inserted as given, so the name of the element has to be translated by its
        // own lookup first.
        EXPECT_EQ(Lexicon::GetDef("UI.Game.OrbObt", Lexicon::GetDef("Enum.OrbElement.Fire")), c.orb);
        EXPECT_EQ(Lexicon::GetDef("UI.Settings.Version", "1.0.2"), c.clock);
        std::string revive = Lexicon::GetDef("UI.Game.ReviveGoldDesc", 35);
        EXPECT_NE(revive.find("<b>35</b>"), std::string::npos) << revive;
        EXPECT_NE(Lexicon::GetDef("UI.Modal.BrazierLightDesc").find('\n'), std::string::npos);
        EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    }
}

TEST_F(LexiconTest, ObjectAndIntegerFormsFillPlaceholdersTheirOwnWay) {
    UseLanguage("a");
    MakeFixtureLexicon();
    Frames(1);
    EXPECT_EQ(Lexicon::GetDef("UI.Price", 500), "Costs 500 gold");
    EXPECT_EQ(Lexicon::GetDef("UI.Price", {500}), "Costs 500 gold");
    EXPECT_EQ(Lexicon::GetDef("UI.Clock", 0, 3, 7), "00:03:07");
    EXPECT_EQ(Lexicon::GetDef("UI.Text"), "Element text");
    // The object form takes doubled braces as literal ones and converts the markup first; the integer form
    // replaces only the exact "{i}" and leaves every other brace alone.
    EXPECT_EQ(Lexicon::GetDef("UI.Braces", 5, "six"), "{5} <size='48'>six</size>");
    // The two forms differ most on tripled braces. Given "{{{0}}}" and 5, the object form
    // collapses the outer pairs and yields "{5}", whereas this form swaps only the inner "{0}" and
    // yields "{{5}}".
    EXPECT_EQ(Lexicon::GetDef("UI.Braces", {5, 6}), "{{5}} <size='48'>6</size>");
    // The integer form replaces and does not parse, so "{x}" passes through. The object form
    // refuses the same text, as the next test shows.
    EXPECT_EQ(Lexicon::GetDef("UI.IntOnly", {2}), "2 of {x}");
    EXPECT_EQ(Lexicon::GetDef("UI.Markup"), "<b>Word</b>\n<size='24'>Second</size>");
    EXPECT_EQ(Lexicon::GetDef("UI.Modal.RestartTitle", {1}), "A restart") << "no placeholder, nothing to do";
}

TEST_F(LexiconTest, AMalformedFormatShowsTheRawTextAndIsLoggedOnce) {
    UseLanguage("a");
    MakeFixtureLexicon();
    Frames(1);
    testutil::LogCapture log;
    struct Case {
        const char* key;
        const char* shown;
    };
    const Case cases[] = {
        {"UI.LoneBrace", "Half { open"},
        {"UI.TooFew", "{0} and {2}"},  // two arguments given below, so {2} has none
        {"UI.IntOnly", "{0} of {x}"},
    };
    for (const Case& c : cases) {
        // Two plain arguments select the object form, which parses the whole text and gives up on
        // all of it: "{0}" stays unfilled as well when another placeholder is wrong.
        EXPECT_EQ(Lexicon::GetDef(c.key, 1, 2), c.shown) << c.key;
        EXPECT_EQ(Lexicon::GetDef(c.key, 1, 2), c.shown) << c.key;
        EXPECT_EQ(log.Count(std::string("[Lexicon:Error] Format error: ") + c.key), 1) << c.key;
    }
    // ToDef takes its arguments as a list of strings. With too few of them it falls back to the
    // raw text, just as GetDef does.
    EXPECT_EQ(game::LexiconExtensions::ToDef("UI.Price", std::vector<std::string>{"many"}), "Costs many gold");
    EXPECT_EQ(game::LexiconExtensions::ToDef("UI.TooFew", std::vector<std::string>{"x"}), "{0} and {2}");
    EXPECT_EQ(game::LexiconExtensions::ToDef("UI.Modal.RestartTitle"), "A restart");
}

TEST_F(LexiconTest, CompositeFormatting) {
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        const char* expected;  // null: the format is refused
    };
    // A placeholder is an index with an optional width and format. A positive width pads on the
    // left and a negative one on the right, counted in characters and not bytes: "жж" takes four
    // bytes but still gets one blank at width 3. D counts digits without the sign, so -5 under D3
    // becomes -005, and it never cuts a longer number, so 123 under D2 stays 123. Doubled braces
    // stand for literal ones, and strings ignore the format.
    const Case cases[] = {
        {"{0}", {42}, "42"},
        {"{0:D2}:{1:D2}", {3, 7}, "03:07"},
        {"{0:D3}", {-5}, "-005"},
        {"{0:D2}", {123}, "123"},
        {"{0:N0} and {0:N2}", {1234567}, "1,234,567 and 1,234,567.00"},
        {"{0:X} {0:x4}", {255}, "FF 00ff"},
        {"{0:F1} {0:F0} {0}", {2.25}, "2.2 2 2.25"},
        {"{0} {1}", {0.1f, 1e21}, "0.1 1E+21"},
        {"{0:0.00} {1:000}", {3.14159, 7}, "3.14 007"},
        {"{0:P0}", {0.25}, "25 %"},
        {"[{0,5}] [{0,-5}] [{1,3}]", {"ab", "жж"}, "[   ab] [ab   ] [ жж]"},
        {"{0}{1}{0}", {"x", true}, "xTruex"},
        {"{0:D2}", {"text ignores formats"}, "text ignores formats"},
        {"{{{0}}} }} {{", {1}, "{1} } {"},
        {"no placeholders", {}, "no placeholders"},
        {"{1}", {1}, nullptr},
        {"{", {1}, nullptr},
        {"}", {1}, nullptr},
        {"{0", {1}, nullptr},
        {"{a}", {1}, nullptr},
        {"{}", {1}, nullptr},
        {"{0,}", {1}, nullptr},
        {"{0:Q}", {1}, nullptr},
        {"{0:D2}", {1.5}, nullptr},
        {"{0:{}", {1}, nullptr},
    };
    for (const Case& c : cases) {
        std::string out, error;
        bool ok = game::CompositeFormat(c.format, c.args, out, &error);
        if (c.expected) {
            EXPECT_TRUE(ok) << c.format << ": " << error;
            EXPECT_EQ(out, c.expected) << c.format;
        } else {
            // Refusal covers a missing argument, a lone or unclosed brace, an index that is not a
            // number, an absent width, an unknown format letter and D on a fraction. Each must
            // also explain itself in the error text.
            EXPECT_FALSE(ok) << c.format << " gave " << out;
            EXPECT_FALSE(error.empty()) << c.format;
        }
    }
}

TEST_F(LexiconTest, AMissingKeyShowsTheKeyAndIsLoggedOncePerKey) {
    UseLanguage("a");
    MakeFixtureLexicon();
    Frames(1);
    testutil::LogCapture log;
    // Nine lookups through three forms ask for the same key, yet only one error is expected. The
    // forms must therefore share the record of keys already reported.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Lexicon::GetDef("UI.Modal.Nothing"), "UI.Modal.Nothing");
        EXPECT_EQ(Lexicon::GetDef("UI.Modal.Nothing", 5), "UI.Modal.Nothing");
        EXPECT_EQ(Lexicon::GetDef("UI.Modal.Nothing", {5}), "UI.Modal.Nothing");
    }
    EXPECT_EQ(Lexicon::GetDef("Nowhere.At.All"), "Nowhere.At.All");
    EXPECT_EQ(log.Count("[Lexicon:Error] Root not found: UI.Modal.Nothing"), 1);
    EXPECT_EQ(log.Count("[Lexicon:Error] Root not found: Nowhere.At.All"), 1);
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST_F(LexiconTest, WithoutATableOrAnInstanceEveryLookupReturnsItsKey) {
    testutil::LogCapture log;
    // Asking for the lexicon does not create one, unlike LanguageManager::instance().
    EXPECT_EQ(Lexicon::lexicon(), nullptr);
    EXPECT_EQ(Lexicon::GetDef("UI.NoInstance.Key"), "UI.NoInstance.Key");
    EXPECT_EQ(Lexicon::GetDef("UI.NoInstance.Key", 1), "UI.NoInstance.Key");
    EXPECT_EQ(log.Count("[Lexicon:Error] Translation not found: UI.NoInstance.Key"), 1);
    EXPECT_EQ(Lexicon::FindTranslation("a"), nullptr);
    EXPECT_EQ(Lexicon::FindNextTranslation("a"), nullptr);

    // "Default" is a choice of its own: it loads no table at all, although three are available. An
    // unknown name such as "klingon" would fall back to the first table instead.
    for (const char* none : {"Default", ""}) {
        engine::Engine::Get().Reset();
        UseLanguage(none);
        MakeFixtureLexicon();
        Frames(1);
        EXPECT_FALSE(Lexicon::lexicon()->currentTranslation) << none;
        EXPECT_EQ(Lexicon::GetDef("UI.Modal.RestartTitle"), "UI.Modal.RestartTitle") << none;
    }
}

TEST_F(LexiconTest, ALanguageStoredAsANumberIsReplacedByTheFirstTable) {
    for (bool asFloat : {false, true}) {
        engine::Engine::Get().Reset();
        // The text is stored first and then overwritten with a number under the same entry,
        // because the profiler's setter for this value only takes text.
        UseLanguage("b");
        if (asFloat) engine::SettingsStore::Get().SetFloat("SGS_Language", 2.5f);
        else engine::SettingsStore::Get().SetInt("SGS_Language", 2);
        MakeFixtureLexicon();
        testutil::LogCapture log;
        Frames(1);
        EXPECT_TRUE(log.Contains("[Lexicon] the stored language is not a text; it is replaced"));
        ASSERT_TRUE(Lexicon::lexicon()->currentTranslation) << "texts, not keys";
        // The result is neither the earlier "b" nor "c", which stands at index 2: the number is
        // discarded and not read as an index.
        EXPECT_EQ(Profiler::GetSettingValue("Language"), "a") << "the first table is stored in its place";
    }
}

TEST_F(LexiconTest, TheLanguageIsDetectedOnceFromTheSystemLanguage) {
    struct Case {
        const char* locale;
        const char* stored;  // what detection stores
        const char* loaded;  // the table in use afterwards
        const char* title;
    };
    const Case cases[] = {
        {"ru_RU.UTF-8", "russian", "russian", "Начать новый забег?"},
        {"zh_CN.UTF-8", "chinesesimplified", "chinesesimplified", "开始新的冒险？"},
        {"en_GB.UTF-8", "english", "english", "Start a new run?"},
        {"xx_XX.UTF-8", "english", "english", "Start a new run?"},  // undetermined: table 0
        {"de_DE.UTF-8", "german", "english", "Start a new run?"},   // no table: reset to table 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        engine::Engine::Get().Reset();
        Settings::SetLanguage("");
        // Detection runs only while this flag is false, and the previous pass has set it to true.
        Settings::SetDetected(false);
        // Must stay alive through the frame below, since that is when the system language is read.
        // The old values come back at the end of each pass.
        LocaleScope locale(c.locale);
        testutil::LogCapture log;
        Lexicon* lx = MakeGameLexicon();
        Frames(1);
        EXPECT_TRUE(Settings::Detected());
        // Maps the name of a system language to the asset name of its table, which is the form the
        // setting stores.
        EXPECT_EQ(lx->languageCode["Russian"], "russian");
        EXPECT_EQ(Settings::Language(), c.loaded);
        EXPECT_EQ(lx->settingsLanguage, c.loaded);
        EXPECT_EQ(Lexicon::GetDef("UI.Modal.RestartTitle"), c.title);
        // The error is expected only where the detected name has no table. That is the German
        // case: "german" is stored, not found and replaced by "english". For xx_XX detection
        // itself answers "english", so nothing has to be replaced.
        EXPECT_EQ(log.Contains("[Lexicon:Error] File of Translation not existed!"),
                  std::string(c.stored) != c.loaded);
    }
    // The choice is flushed to the profile file at once.
    {
        engine::Engine::Get().Reset();
        testutil::TempDir dir;
        auto& store = engine::SettingsStore::Get();
        ASSERT_TRUE(store.Open(dir.File("profile.db")));
        LocaleScope locale("ru_RU.UTF-8");
        MakeGameLexicon();
        Frames(1);
        // Closing the store and wiping the values in memory leaves the file as the only place from
        // which the reads below can get their answers.
        store.Close();
        store.DeleteAll();
        ASSERT_TRUE(store.Open(dir.File("profile.db")));
        EXPECT_EQ(store.GetString("SGS_Language"), "russian");
        EXPECT_EQ(store.GetInt("SGS_SettingsDetected"), 1);
        store.Close();
    }

    // Once detected, the stored choice stands whatever the system says.
    engine::Engine::Get().Reset();
    UseLanguage("russian");
    // The locale disagrees with the stored choice on purpose, so that a second detection would
    // show up as Chinese text.
    LocaleScope locale("zh_CN.UTF-8");
    MakeGameLexicon();
    Frames(1);
    EXPECT_EQ(Settings::Language(), "russian");
    EXPECT_EQ(Lexicon::GetDef("UI.Modal.Yes"), "Да");
}

TEST_F(LexiconTest, CyclingWrapsAndUnknownNamesStartFromTheEnds) {
    // No frame is run, because the searches need only the list of translations and no loaded
    // table.
    MakeFixtureLexicon();
    auto name = [](const Lexicon::Translation* t) { return t ? t->AssetName() : std::string("none"); };
    EXPECT_EQ(name(Lexicon::FindNextTranslation("a")), "b");
    EXPECT_EQ(name(Lexicon::FindNextTranslation("c")), "a");
    EXPECT_EQ(name(Lexicon::FindPrevTranslation("a")), "c");
    EXPECT_EQ(name(Lexicon::FindPrevTranslation("b")), "a");
    // An unknown name behaves as if it stood at index 0: one step forward gives index 1, which is
    // "b", and one step back wraps round to the last, which is "c".
    EXPECT_EQ(name(Lexicon::FindNextTranslation("ru_RU")), "b");
    EXPECT_EQ(name(Lexicon::FindPrevTranslation("ru_RU")), "c");
    EXPECT_EQ(name(Lexicon::FindTranslation("b")), "b");
    EXPECT_EQ(Lexicon::FindTranslation("ru_RU"), nullptr);
    EXPECT_EQ(Lexicon::FindTranslation("b")->translationTitle, "B");

    Lexicon::lexicon()->translations.resize(1);
    // With a single table every step wraps back to it, whether the name is known or not.
    EXPECT_EQ(name(Lexicon::FindNextTranslation("zz")), "a");
    EXPECT_EQ(name(Lexicon::FindNextTranslation("a")), "a");
    Lexicon::lexicon()->translations.clear();
    // An empty list has nothing to wrap to and gives null, so callers have to check the result
    // when the list may be empty.
    EXPECT_EQ(Lexicon::FindNextTranslation("a"), nullptr);
    EXPECT_EQ(Lexicon::FindPrevTranslation("a"), nullptr);
}

TEST_F(LexiconTest, SwitchingLanguageReloadsTheTable) {
    UseLanguage("a");
    Lexicon* lx = MakeFixtureLexicon();
    Frames(1);
    EXPECT_EQ(Lexicon::GetDef("UI.Modal.RestartTitle"), "A restart");
    const Lexicon::Translation* next = Lexicon::FindNextTranslation(Settings::Language());
    // The setting holds the asset name "b" and not the title "B"; a title would not be found as a
    // table.
    Settings::SetLanguage(next->AssetName());
    lx->Translate();
    EXPECT_EQ(Lexicon::GetDef("UI.Modal.RestartTitle"), "B restart");
}

TEST_F(LexiconTest, ABadTableIsNamedInTheLogAndKeepsTheTableInUseOrElseTheFirst) {
    struct Case {
        const char* asset;
        const char* logged;
    };
    const Case cases[] = {
        {"lang/broken.xml", "[Lexicon:Error] Some XML extraction errors. lang/broken.xml"},
        {"lang/empty.xml", "[Lexicon:Error] Some XML extraction errors. lang/empty.xml"},
        {"lang/missing.xml", "[Lexicon:Error] Some XML extraction errors. lang/missing.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        engine::Engine::Get().Reset();
        // Turns "lang/broken.xml" into "broken", the name under which the lexicon finds the table.
        // The temporary path lives until the call has returned, so its c_str() is still valid
        // inside.
        UseLanguage(std::filesystem::path(c.asset).stem().c_str());
        // The bad table comes second, which leaves a good first one to fall back to.
        MakeFixtureLexicon({Table("A", "lang/a.xml"), Table("Bad", c.asset)});
        testutil::LogCapture log;
        Frames(1);
        EXPECT_TRUE(log.Contains(c.logged));
        EXPECT_TRUE(log.Contains("[Lexicon:Error] Translation is empty!"));
        EXPECT_EQ(Lexicon::GetDef("UI.Modal.RestartTitle"), "A restart");
        // A table that is listed but cannot be loaded leaves the setting alone. Only a name that
        // matches no table is replaced by the first one.
        EXPECT_EQ(Settings::Language(), std::filesystem::path(c.asset).stem().string()) << "the choice is kept";
    }

    // Switching to a bad table keeps the one in use, not the first one.
    engine::Engine::Get().Reset();
    UseLanguage("b");
    // Both A and B are good here, so the text after the failed switch tells which of them was
    // kept.
    Lexicon* inUse = MakeFixtureLexicon({Table("A", "lang/a.xml"), Table("B", "lang/b.xml"), Table("Bad", "lang/broken.xml")});
    Frames(1);
    ASSERT_EQ(Lexicon::GetDef("UI.Modal.RestartTitle"), "B restart");
    Settings::SetLanguage("broken");
    inUse->Translate();
    EXPECT_EQ(Lexicon::GetDef("UI.Modal.RestartTitle"), "B restart");

    // When the first table is bad as well, the table already loaded stays.
    engine::Engine::Get().Reset();
    UseLanguage("b");
    // Now the chosen table and the fallback are the same bad file, and only the table already in
    // memory can still answer.
    Lexicon* lx = MakeFixtureLexicon({Table("Broken", "lang/broken.xml"), Table("B", "lang/b.xml")});
    Frames(1);
    EXPECT_EQ(Lexicon::GetDef("UI.Modal.RestartTitle"), "B restart");
    testutil::LogCapture log;
    Settings::SetLanguage("broken");
    lx->Translate();
    EXPECT_TRUE(log.Contains("[Lexicon:Error] Some XML extraction errors. lang/broken.xml"));
    EXPECT_EQ(Lexicon::GetDef("UI.Modal.RestartTitle"), "B restart");
}

TEST_F(LexiconTest, AnUnknownTableResetsTheChoiceToTheFirstAndTablesWithoutFilesDoNotCrash) {
    UseLanguage("klingon");
    MakeFixtureLexicon();
    testutil::LogCapture log;
    Frames(1);
    EXPECT_EQ(Settings::Language(), "a");
    EXPECT_EQ(Lexicon::GetDef("UI.Modal.RestartTitle"), "A restart");
    EXPECT_EQ(log.Count("[Lexicon:Error] File of Translation not existed!"), 1);

    // There are two ways to have no usable first table: an entry without an asset and no entry at
    // all. Resetting the choice to the first must cope with both and end without a table.
    for (auto tables : {std::vector<Lexicon::Translation>{Table("No file", "")},
                        std::vector<Lexicon::Translation>{}}) {
        engine::Engine::Get().Reset();
        UseLanguage("klingon");
        MakeFixtureLexicon(tables);
        Lexicon::lexicon()->translations = tables;  // the helper fills in defaults for an empty list
        testutil::LogCapture quiet;
        Frames(1);
        EXPECT_TRUE(quiet.Contains("[Lexicon:Error] File of Translation not existed!"));
        EXPECT_FALSE(Lexicon::lexicon()->currentTranslation);
        EXPECT_EQ(Lexicon::GetDef("UI.Modal.RestartTitle"), "UI.Modal.RestartTitle");
    }
}

TEST_F(LexiconTest, ASecondLexiconRemovesItselfAndLabelsMayAskBeforeTheFirstFrame) {
    UseLanguage("a");
    Lexicon* first = MakeFixtureLexicon();
    // Asked before the lexicon's first frame: the table is loaded on demand.
    EXPECT_EQ(Lexicon::GetDef("UI.Modal.RestartTitle"), "A restart");
    engine::GameObject* second = engine::GameObject::Create("Second");
    second->AddComponent<Lexicon>();
    // A Ref turns false once its object is destroyed, whereas the plain pointer would dangle. The
    // frame that follows gives the second lexicon time to be removed.
    engine::Ref<engine::GameObject> secondRef(second);
    Frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(Lexicon::lexicon(), first);
}

TEST_F(LexiconTest, TheLexiconOutlivesTheSceneItCameWithWhenTheNextSceneLoadsOverIt) {
    // The way every scene change goes: the next scene is loaded over the current one, which then goes.
    UseLanguage("a");
    engine::Assets::SetRoot(BRAZIER_SOURCE_DIR "/tests/fixtures/data");
    auto& scenes = engine::SceneManager::Get();
    // Loading and unloading are spread over frames, so after each request the test runs frames
    // until the operation reports that it is done.
    auto first = scenes.LoadSceneAsync("One", engine::LoadSceneMode::Single);
    while (!first->isDone) Frames(1);
    ASSERT_NE(Lexicon::lexicon(), nullptr);
    // Taken before the second scene arrives, so the checks below can tell the surviving lexicon
    // from the copy that came with scene Two.
    engine::Ref<Lexicon> original(Lexicon::lexicon());
    // Additive loading keeps scene One in place while Two comes in. Two lexicons then exist for a
    // moment, and the later one has to give way.
    auto second = scenes.LoadSceneAsync("Two", engine::LoadSceneMode::Additive);
    while (!second->isDone) Frames(1);
    auto gone = scenes.UnloadSceneAsync("One");
    while (!gone->isDone) Frames(1);
    EXPECT_TRUE(original);
    EXPECT_EQ(Lexicon::lexicon(), original.get());
    EXPECT_EQ(engine::FindObjectsOfType<Lexicon>().size(), 1u) << "the second copy removed itself";
    EXPECT_EQ(Lexicon::GetDef("UI.Modal.RestartTitle"), "A restart");
}

TEST_F(LexiconTest, TheSceneTemplateCarriesTheThreeTablesAndItsOwnXMLStore) {
    UseLanguage("chinesesimplified");
    // Spawning the template tests the list of tables as it is authored in the data, not one put
    // together by the test.
    engine::GameObject* go = engine::Spawn("system/Lexicon");
    ASSERT_NE(go, nullptr);
    Frames(1);
    Lexicon* lx = Lexicon::lexicon();
    ASSERT_NE(lx, nullptr);
    // This check is fatal because the lines below index the list up to 2. English must come first
    // there too, as it is the fallback.
    ASSERT_EQ(lx->translations.size(), 3u);
    EXPECT_EQ(lx->translations[0].AssetName(), "english");
    EXPECT_EQ(lx->translations[1].translationTitle, "Русский");
    EXPECT_EQ(lx->translations[2].translationImage.name(), "ui/flag_chinese");
    EXPECT_NE(go->GetComponent<game::XMLConstructor>(), nullptr);
    EXPECT_EQ(Lexicon::GetDef("UI.Modal.Yes"), "是");
}

TEST_F(LexiconTest, LanguageManagerReadsThePublisherTable) {
    game::LanguageManager* lm = game::LanguageManager::instance();
    ASSERT_NE(lm, nullptr);
    // No manager existed before the first instance call, so that call made an object to hold one
    // and gave it this name.
    EXPECT_EQ(lm->gameObject()->name, "MonoSingleton");
    EXPECT_EQ(game::LanguageManager::instance(), lm);
    ASSERT_NE(lm->Find("Health_Title"), nullptr);
    EXPECT_EQ(*lm->Find("Health_Title"), "健康游戏忠告");
    EXPECT_EQ(lm->Find("Nothing"), nullptr);
    // The list as read and the lookup map have equal sizes only if no entry was left out for a
    // repeated or absent key.
    EXPECT_EQ(lm->jsonMan.GameLanguages.size(), lm->LangDatalang.size());

    testutil::LogCapture log;
    // Of the five entries, the second "A", the one without a key and the bare 7 are refused with
    // an error each. That leaves two in the map and three errors in the log, and for "A" the first
    // content wins.
    lm->Load(R"({"GameLanguages": [{"Key": "A", "Content": "first"}, {"Key": "A", "Content": "second"},
                                   {"Content": "no key"}, 7, {"Key": "B", "Content": "b"}]})",
             "test");
    EXPECT_EQ(lm->LangDatalang.size(), 2u);
    EXPECT_EQ(*lm->Find("A"), "first");
    EXPECT_EQ(*lm->Find("B"), "b");
    EXPECT_EQ(log.errors.size(), 3u);
    for (const char* bad : {"{not json", R"({"Other": []})", R"([1, 2])", ""}) {
        // Load replaces the old content and does not merge with it: input that cannot be used
        // leaves the map empty, even though "A" and "B" were in it before.
        lm->Load(bad, "test");
        EXPECT_TRUE(lm->LangDatalang.empty()) << bad;
    }
}

TEST_F(LexiconTest, SingletonMonoTakesAnExistingObjectFirstAndRecreatesAfterDestruction) {
    engine::GameObject* holder = engine::GameObject::Create("Holder");
    auto* existing = holder->AddComponent<game::LanguageManager>();
    // Deactivated before anyone asks for the instance. A search that skipped inactive objects
    // would miss it and create a second manager.
    holder->SetActive(false);
    EXPECT_EQ(game::LanguageManager::instance(), existing) << "inactive objects count";
    engine::Ref<game::LanguageManager> old(existing);
    engine::Destroy(holder);
    // Destruction takes effect with the frame, so the reference is checked only afterwards.
    Frames(1);
    ASSERT_FALSE(old);
    // A remembered instance must not be handed out once its object is gone; the request has to
    // notice this and build a new one.
    game::LanguageManager* made = game::LanguageManager::instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject()->name, "MonoSingleton");
}

}  // namespace
