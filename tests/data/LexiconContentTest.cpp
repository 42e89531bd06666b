// The shipped language tables: the same keys in every language, every key the code and the screens ask for,
// placeholders and markup that survive formatting.
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "EngineFixture.h"
#include "core/Enums.h"
#include "data/CompositeFormat.h"
#include "data/LanguageManager.h"
#include "data/XMLConstructor.h"
#include "engine/Assets.h"

namespace fs = std::filesystem;

namespace {

using Table = std::map<std::string, std::string>;  // key -> text

// Flattens the tree by recursion, so a leaf Shop under UI and Menu becomes "UI.Menu.Shop". The
// root is called with an empty prefix, which keeps its own name out of the keys. Only leaves are
// stored: text on a node with children is dropped, and a repeated path overwrites the earlier one.
// A leaf without a value is stored as empty text, so that the test for empty texts can report it.
void CollectLeaves(const game::XMLZip& node, const std::string& prefix, Table& out) {
    if (node.ChildCount() == 0) {
        out[prefix] = node.value.value_or("");
        return;
    }
    for (int i = 0; i < node.ChildCount(); ++i) {
        const game::XMLZip& child = *node.GetSafeValue(i);
        CollectLeaves(child, prefix.empty() ? child.obj : prefix + "." + child.obj, out);
    }
}

// Each name is both the file name under lang/ and the key into the fixture's tables.
constexpr const char* kLanguages[] = {"english", "russian", "chinesesimplified"};

// Keys the screens and the knight ask for by their full literal name.
constexpr const char* kLiteralKeys[] = {
    "UI.Game.BossDefeated", "UI.Game.Difficulty", "UI.Game.ItemObt", "UI.Game.LevelEnded", "UI.Game.Lvl",
    "UI.Game.OrbObt", "UI.Game.ReviveGoldDesc", "UI.Game.StatusEffectObt", "UI.Game.StoneOfLifeUsed",
    "UI.Menu.BuffTitle01", "UI.Menu.EmailMissMatch", "UI.Menu.EmailMissMatchDesc", "UI.Menu.Level",
    "UI.Menu.Subscribe", "UI.Menu.Unsubscribe", "UI.Menu.TournamentEnter", "UI.Menu.TournamentEnterDesc",
    "UI.Menu.TournamentExit", "UI.Menu.TournamentExitDesc", "UI.Menu.TournamentRules",
    "UI.Menu.TournamentRulesDesc", "UI.Menu.UnlockedCount", "UI.Menu.World", "UI.Modal.BrazierLightDesc",
    "UI.Modal.BrazierLightTitle", "UI.Modal.ConvertationDesc", "UI.Modal.ConvertationMidas",
    "UI.Modal.ConvertationTitle", "UI.Modal.CrystalXGoldDesc", "UI.Modal.CrystalXGoldTitle",
    "UI.Modal.ExitMenuDesc", "UI.Modal.ExitMenuTitle", "UI.Modal.ExitVictoryDesc", "UI.Modal.ExitVictoryTitle",
    "UI.Modal.OpenURLDesc", "UI.Modal.OpenURLTitle", "UI.Modal.RespawnAdDesc", "UI.Modal.RespawnAdTitle",
    "UI.Modal.RestartDesc", "UI.Modal.RestartTitle", "UI.Modal.RewardLostDesc", "UI.Modal.RewardLostTitle",
    "UI.Modal.StartBuffDesc", "UI.Modal.StartBuffTitle", "UI.Modal.TournamentEndedDesc",
    "UI.Modal.TournamentEndedTitle", "UI.Services.ADTitle01", "UI.Services.ADTitle02", "UI.Services.Auth00",
    "UI.Services.Auth01", "UI.Services.HelpADDesc", "UI.Services.HelpADTitle", "UI.Services.You",
    "UI.Settings.Version",
    "Enum.Bosses.CorruptedKing", "Enum.Bosses.ScarletShadow", "Enum.Bosses.PhantomParadox",
    "Enum.Bosses.CursedShell",
};

// How many places and adjectives the splash title draws from per world.
constexpr int kCampaignPlaces = 6;
constexpr int kCampaignAdjectives = 6;

// Adds one key per entry of the enum: with the prefix "Items." and the suffix ".Title", an item's
// entry name lands between the two. A new entry in one of these enums therefore needs a text in
// every language before the tests pass again.
template <class E>
void AddEnumKeys(std::set<std::string>& keys, const std::string& prefix, const std::string& suffix = "") {
    for (const auto& entry : engine::EnumTraits<E>::entries) keys.insert(prefix + entry.name + suffix);
}

// Rebuilds the keys that are put together from enum names and numbers. KeysUsedInCode cannot find
// these, because they never appear whole in a literal.
std::set<std::string> ComposedKeys() {
    std::set<std::string> keys;
    AddEnumKeys<game::OrbElement>(keys, "Enum.OrbElement.");
    AddEnumKeys<game::StatusEffect>(keys, "Enum.StatusEffect.");
    AddEnumKeys<game::GeneratorDifficulty>(keys, "Enum.Difficulty.");
    AddEnumKeys<game::EndlessWorld>(keys, "Enum.EndlessWorld.");
    AddEnumKeys<game::ItemID>(keys, "Items.", ".Title");
    AddEnumKeys<game::ItemID>(keys, "Items.", ".Desc");
    for (const auto& world : engine::EnumTraits<game::EndlessWorld>::entries) {
        const std::string base = std::string("Campaign.") + world.name;
        keys.insert(base + ".Main");
        // Numbering starts at 0, so six places ask for Place0 to Place5.
        for (int p = 0; p < kCampaignPlaces; ++p) keys.insert(base + ".Place" + std::to_string(p));
        for (int a = 0; a < kCampaignAdjectives; ++a) keys.insert(base + ".Adjective" + std::to_string(a));
    }
    for (int n = 0; n < 10; ++n) keys.insert("Tutorial.Loading.Help" + std::to_string(n));
    return keys;
}

// Literal keys handed to the lexicon anywhere in the sources: GetDef("…") and ToDef("…") followed by
// "," or ")", so that composed prefixes ("Items." + name) are left out.
std::set<std::string> KeysUsedInCode() {
    std::set<std::string> keys;
    // The raw string needs its own delimiter, because the pattern contains a closing parenthesis
    // followed by a quote, which would end a plain one early. The \s* also matches line breaks, so
    // a call wrapped after its parenthesis is still found.
    const std::regex call(R"re(\b(?:GetDef|ToDef)\(\s*"([^"\\]+)"\s*[,)])re");
    for (const auto& entry : fs::recursive_directory_iterator(BRAZIER_SOURCE_DIR "/src")) {
        const auto ext = entry.path().extension();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        // The regex iterators point into this string, so it has to be a named variable that
        // outlives the loop and not a temporary.
        const std::string s = text.str();
        for (std::sregex_iterator it(s.begin(), s.end(), call), end; it != end; ++it) keys.insert((*it)[1]);
    }
    return keys;
}

// Names of the self-translating labels (UILXHandler) authored in the scenes and templates: each is a key.
std::set<std::string> LabelKeysInScenes() {
    std::set<std::string> keys;
    // A std::function is used because the lambda has to call itself by name.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& j) {
        if (j.is_array()) {
            for (const auto& e : j) walk(e);
            return;
        }
        if (!j.is_object()) return;
        // The key is the name of the object that owns the component, not anything inside the
        // component. An object without a name adds an empty key.
        if (auto comps = j.find("components"); comps != j.end() && comps->is_array())
            for (const auto& c : *comps)
                if (c.is_object() && c.value("type", "") == "UILXHandler") keys.insert(j.value("name", ""));
        // Only these two members are followed, and each may hold an array or a single object. A
        // label nested under another member would not be collected.
        for (const char* member : {"objects", "children"})
            if (auto it = j.find(member); it != j.end()) walk(*it);
    };
    for (const char* folder : {"/assets/scenes", "/assets/templates"})
        for (const auto& entry : fs::recursive_directory_iterator(BRAZIER_SOURCE_DIR + std::string(folder))) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            // With exceptions switched off, malformed JSON gives a discarded value. It is neither
            // an array nor an object, so the walk returns without adding anything.
            walk(nlohmann::json::parse(in, nullptr, false));
        }
    return keys;
}

// Collects the argument numbers and ignores width and format, so "{0:D2}:{1:D2}" gives 0 and 1. As
// the result is a set, a translation may reorder or repeat its placeholders and still agree with
// the English text.
std::set<int> Placeholders(const std::string& text) {
    std::set<int> out;
    static const std::regex placeholder(R"(\{(\d+)[,:}])");
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        out.insert(std::stoi((*it)[1]));
    return out;
}

// Counts matches that do not overlap, since each search resumes behind the last match. The token
// must not be empty, or the search would never move on.
int Count(const std::string& text, std::string_view token) {
    int n = 0;
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + token.size())) ++n;
    return n;
}

// Reads the tables straight from their files without a Lexicon. The tests can then compare all
// languages side by side and see the texts with their markup tags still unconverted.
class LexiconContent : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::GameObject::Create("XML")->AddComponent<game::XMLConstructor>();
        for (const char* language : kLanguages) {
            std::string text;
            const std::string path = engine::Assets::Path(std::string("lang/") + language + ".xml");
            // A fatal failure in SetUp also skips the test body, so no test runs on a partly
            // filled set of tables.
            ASSERT_TRUE(engine::Assets::ReadText(path, text)) << path;
            auto built = game::XMLConstructor::ExtractText(text);
            ASSERT_TRUE(built.zip) << path << ": " << built.error;
            CollectLeaves(*built.zip, "", tables[language]);
        }
    }
    std::map<std::string, Table> tables;
};

TEST_F(LexiconContent, EveryTableHasTheSameKeys) {
    const Table& english = tables["english"];
    // Guards the loops below, which would find nothing to complain about if the tables were all
    // empty.
    ASSERT_GT(english.size(), 100u);
    for (const char* language : kLanguages) {
        const Table& t = tables[language];
        for (const auto& [key, text] : english) {
            EXPECT_TRUE(t.count(key)) << language << " lacks " << key;
        }
        // The opposite direction catches keys that only a translation has. English passes through
        // here too, so its own texts are also checked for being empty.
        for (const auto& [key, text] : t) {
            EXPECT_TRUE(english.count(key)) << language << " has " << key << " that English lacks";
            EXPECT_FALSE(text.empty()) << language << ": " << key << " is empty";
        }
    }
}

TEST_F(LexiconContent, EveryKeyTheGameAsksForIsInEveryTable) {
    std::set<std::string> wanted(std::begin(kLiteralKeys), std::end(kLiteralKeys));
    const std::set<std::string> composed = ComposedKeys();
    const std::set<std::string> code = KeysUsedInCode();
    const std::set<std::string> labels = LabelKeysInScenes();
    // If the walk found nothing, the labels would drop out of the check without a failure. One
    // known label shows that the scenes were really read.
    EXPECT_TRUE(labels.count("UI.Menu.Title")) << "the menu's labels were not found";
    wanted.insert(composed.begin(), composed.end());
    wanted.insert(code.begin(), code.end());
    wanted.insert(labels.begin(), labels.end());
    for (const char* language : kLanguages)
        for (const std::string& key : wanted) EXPECT_TRUE(tables[language].count(key)) << language << " lacks " << key;
}

TEST_F(LexiconContent, PlaceholdersAgreeAcrossLanguagesAndEveryTextFormats) {
    for (const auto& [key, english] : tables["english"]) {
        const std::set<int> expected = Placeholders(english);
        for (const char* language : kLanguages) {
            // Indexing adds an empty text when the table lacks the key, so a gap is compared here
            // as a text without placeholders. EveryTableHasTheSameKeys is the test that reports
            // the gap itself.
            const std::string& text = tables[language][key];
            EXPECT_EQ(Placeholders(text), expected) << language << ": " << key << " = " << text;
            // Formatting with as many arguments as the English text uses must work.
            std::vector<game::FormatArg> args;
            // The highest number decides how many arguments are needed, not how many placeholders
            // there are: for 0 and 2 the loop adds 10, 11 and 12. Without placeholders the bound
            // is -1 and the list stays empty.
            for (int i = 0; i <= (expected.empty() ? -1 : *expected.rbegin()); ++i) args.emplace_back(i + 10);
            std::string out, error;
            EXPECT_TRUE(game::CompositeFormat(text, args, out, &error)) << language << ": " << key << ": " << error;
            EXPECT_EQ(Count(text, "[b]"), Count(text, "[~b]")) << language << ": " << key;
            int sizes = 0;
            // The five size tags share one closing tag, so their counts are summed before the
            // comparison. Only the numbers have to match; the order of the tags is not checked.
            for (const char* s : {"[s1]", "[s2]", "[s3]", "[s4]", "[s5]"}) sizes += Count(text, s);
            EXPECT_EQ(sizes, Count(text, "[~s]")) << language << ": " << key;
        }
    }
}

TEST_F(LexiconContent, ThePublisherTableLoadsCleanly) {
    // The capture has to exist before the first instance call, because that call creates the
    // manager and loads the table.
    testutil::LogCapture log;
    game::LanguageManager* lm = game::LanguageManager::instance();
    ASSERT_NE(lm, nullptr);
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
    EXPECT_GT(lm->LangDatalang.size(), 10u);
    for (const auto& [key, content] : lm->LangDatalang) EXPECT_FALSE(content.empty()) << key;
}

}  // namespace
