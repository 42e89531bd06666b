/*
 * Checks XMLZip trees and the XMLConstructor operations that parse, save, scramble, search and
 * delete them. Most expected trees are written as one-line strings and compared through Dump. The
 * static XMLConstructor calls depend on a live component, so the XMLStore fixture adds one before
 * each test and gives the test an empty folder of its own; the last test resets the engine to show
 * the calls refusing. Where a failure is also logged, the tests count the captured log lines
 * besides looking at the result.
 */
#include <filesystem>
#include <fstream>
#include <pugixml.hpp>
#include <set>

#include "EngineFixture.h"
#include "data/XMLConstructor.h"
#include "data/XMLZip.h"
#include "engine/Assets.h"

using game::XMLConstructor;
using game::XMLZip;
using Crypto = game::XMLConstructor::XMLCrypto;
namespace fs = std::filesystem;

namespace {

// "name=value" leaves and "name{...}" inner nodes, so that whole trees compare in one line.
std::string Dump(const XMLZip& z) {
    std::string s = z.obj;
    // A leaf without a value prints as <null>, an empty one ends at the equals sign. The value of
    // a node that has children is not printed, so tests that care about it read the field
    // directly.
    if (z.ChildCount() == 0) return s + "=" + (z.value ? *z.value : "<null>");
    s += "{";
    for (int i = 0; i < z.ChildCount(); ++i) s += (i ? "," : "") + Dump(*z.GetSafeValue(i));
    return s + "}";
}

// Reports no failure of its own; callers pass files whose save they have asserted before.
std::string ReadFile(const fs::path& p) {
    std::string s;
    engine::Assets::ReadText(p.string(), s);
    return s;
}

// The title can be chosen because a scrambled save accepts only characters of the cipher alphabet:
// tests pass one that fits, or one that has to be refused.
XMLZip::Ptr ExampleTree(std::string title = "Restart the run?") {
    return XMLZip::Zip("Lexicon", {XMLZip::Zip("UI", {XMLZip::Zip("Modal", {XMLZip::Zip("RestartTitle", title),
                                                                          XMLZip::Zip("RestartDesc", "All is lost")})}),
                                   XMLZip::Zip("Level", "7")});
}

class XMLStore : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The static operations work through this component. Once the engine is reset,
        // constructor() is null and they refuse, so it has to exist before a test body runs.
        engine::GameObject::Create("XML")->AddComponent<XMLConstructor>();
        // The process id and the test name keep tests that run at the same time out of each
        // other's files. Removing the folder first clears what an aborted run under the same id
        // left behind.
        dir = fs::path(::testing::TempDir()) / ("xmlstore_" + std::to_string(::getpid()) + "_" +
                                                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        // The base directory is static and one test points it into dir, so it is set again here to
        // keep later tests in this process off the deleted folder.
        XMLConstructor::SetBaseDirectory("");
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    fs::path dir;
};

TEST_F(XMLStore, SearchRootFollowsDottedKeysAndStopsAtTheFirstMissingPart) {
    auto tree = ExampleTree();
    // The path starts below the node it is called on, so "Lexicon" is not part of it. A part
    // missing midway, a path that goes on past a leaf and an empty key each give null, not the
    // last node reached.
    XMLZip* leaf = tree->SearchRoot("UI.Modal.RestartTitle");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->obj, "RestartTitle");
    EXPECT_EQ(*leaf->value, "Restart the run?");
    EXPECT_EQ(tree->SearchRoot("UI.Nothing.RestartTitle"), nullptr);
    EXPECT_EQ(tree->SearchRoot("UI.Modal.RestartTitle.Deeper"), nullptr);
    EXPECT_EQ(tree->SearchRoot(""), nullptr);
    std::vector<std::string> parts{"UI", "Modal", "RestartDesc"};
    EXPECT_EQ(tree->SearchRoot(parts), tree->SearchRoot("UI.Modal.RestartDesc"));
}

TEST_F(XMLStore, NodeOperationsKeepTheirBounds) {
    auto modal = XMLZip::Zip("Modal", {XMLZip::Zip("A", "1"), XMLZip::Zip("B", "2")});
    modal->SafeRemoveAt(2);  // equal to the count: nothing
    modal->SafeRemoveAt(-1);
    EXPECT_EQ(modal->ChildCount(), 2);
    EXPECT_EQ(modal->GetSafeValue(2), nullptr);
    EXPECT_EQ(modal->GetSafeValue(-1), nullptr);
    modal->SafeRemoveWith("A");
    EXPECT_EQ(Dump(*modal), "Modal{B=2}");

    XMLZip* c = modal->FindOrCreate("C");
    EXPECT_EQ(modal->FindOrCreate("C"), c) << "found, not created twice";
    // The created node goes to the end of the list and holds an empty value, not a missing one,
    // which Dump would print as <null>.
    EXPECT_EQ(Dump(*modal), "Modal{B=2,C=}");

    auto shared = std::make_shared<XMLZip::List>();
    auto a = XMLZip::Zip("A", shared);
    auto b = XMLZip::Zip("B", shared);
    // Adding through a changes the list that both nodes point to, so b gains the child too. Nodes
    // that need separate children must be given separate lists.
    a->Add({XMLZip::Zip("X", "x")});
    EXPECT_EQ(b->ChildCount(), 1) << "a list handed to Zip is shared";

    // A node with neither children nor a value counts as empty, and so does one whose value is an
    // empty string.
    XMLZip empty("E");
    EXPECT_TRUE(empty.IsEmpty());
    empty.value = "";
    EXPECT_TRUE(empty.IsEmpty());
    empty.value = "v";
    EXPECT_FALSE(empty.IsEmpty());
}

TEST_F(XMLStore, ReadingFollowsTheNodeRules) {
    const char* xml = R"(<?xml version="1.0"?>
<!-- a table -->
<Root>
  <Attr value="kept"><Ignored value="x"/></Attr>
  <Title>Hello</Title>
  <Spaced>  both ends  </Spaced>
  <Parent><Leaf value="v"/><Gone/></Parent>
  <Mixed>first<Child value="c"/>last</Mixed>
  <Data><![CDATA[a < b]]></Data>
</Root>)";
    auto built = XMLConstructor::ExtractText(xml);
    ASSERT_FALSE(built.failed()) << built.error;
    ASSERT_TRUE(built.zip);
    EXPECT_EQ(built.zip->obj, "Root");
    XMLZip& root = *built.zip;
    // The value attribute makes Attr a leaf, and the element inside it is not read. Plain text and
    // CDATA become the value, with the spaces around Spaced kept. Gone has no attribute, text or
    // children and is dropped. Mixed prints only its child, so its own value is checked below.
    EXPECT_EQ(Dump(root), "Root{Attr=kept,Title=Hello,Spaced=  both ends  ,Parent{Leaf=v},Mixed{Child=c},Data=a < b}");
    // An empty leaf vanishes and resets its parent's value; later text overwrites earlier text.
    EXPECT_EQ(root.Find("Parent")->value, "");
    EXPECT_EQ(root.Find("Mixed")->value, "last");
}

TEST_F(XMLStore, ADocumentWithoutContentRaisesAndAFileReadOfItIsNull) {
    auto built = XMLConstructor::ExtractText("<Root/>");
    // The root has no value, text or children, so nothing is left to return, and this counts as a
    // failure although the markup is well-formed.
    EXPECT_TRUE(built.failed());
    EXPECT_FALSE(built.zip);
    // A root written as a leaf is content: the lone leaf itself.
    built = XMLConstructor::ExtractText("<Root value=\"x\"/>");
    ASSERT_TRUE(built.zip) << built.error;
    EXPECT_EQ(Dump(*built.zip), "Root=x");
    EXPECT_TRUE(XMLConstructor::ExtractText("<Root><A value=\"1\">").failed()) << "not well-formed";

    testutil::LogCapture log;
    std::ofstream(dir / "empty.xml") << "<Root/>";
    std::ofstream(dir / "broken.xml") << "<Root><A></Root>";
    // Extract turns each kind of failure into a null result and one logged error: no content,
    // malformed markup, and a missing file, here with the scrambled reading switched on.
    EXPECT_FALSE(XMLConstructor::Extract((dir / "empty.xml").string()));
    EXPECT_FALSE(XMLConstructor::Extract((dir / "broken.xml").string()));
    EXPECT_FALSE(XMLConstructor::Extract((dir / "missing.xml").string(), true));
    EXPECT_EQ(log.Count("[Error]XML_READ"), 3);
}

TEST_F(XMLStore, PlainAndScrambledSavesReadBackTheSameTree) {
    auto tree = ExampleTree("Restart the run");  // only characters of the alphabet
    for (bool crypto : {false, true}) {
        SCOPED_TRACE(crypto ? "scrambled" : "plain");
        fs::path file = dir / (crypto ? "s.xml" : "p.xml");
        // The fourth argument allows overwriting; false is enough here because each pass writes a
        // new file. The fifth switches the scrambling on.
        ASSERT_TRUE(XMLConstructor::SaveData(*tree, file.string(), "unused", false, crypto));
        auto back = XMLConstructor::Extract(file.string(), crypto);
        ASSERT_TRUE(back);
        EXPECT_EQ(Dump(*back), Dump(*tree));
        std::string text = ReadFile(file);
        // Compares two conditions: the tag name has to be absent exactly when the file is
        // scrambled, so the plain pass also proves that it can be found.
        EXPECT_EQ(text.find("RestartTitle") == std::string::npos, crypto) << text;
    }
    // The scrambled file is the plain markup, substituted and reversed.
    std::string scrambled = ReadFile(dir / "s.xml");
    std::string plain = Crypto::Crypt(scrambled, Crypto::kKey, false);
    // With position 0, rfind can match only at the very start, so this tests a prefix and leaves
    // the layout after the first value open.
    EXPECT_EQ(plain.rfind("<Lexicon><UI><Modal><RestartTitle value=\"Restart the run\"", 0), 0u) << plain;
}

TEST_F(XMLStore, SavingWritesLeavesAsValueAttributesAndEveryLeafReadsBack) {
    auto tree = XMLZip::Zip("Root", {XMLZip::Zip("Group", {XMLZip::Zip("Full", "x"), XMLZip::Zip("Empty", "")}),
                                     std::make_shared<XMLZip>("NoValue")});
    fs::path file = dir / "leaves.xml";
    ASSERT_TRUE(XMLConstructor::SaveData(*tree, file.string(), "", true));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(file.c_str()));
    EXPECT_STREQ(doc.child("Root").child("Group").child("Empty").attribute("value").value(), "");
    // A pugi attribute converts to true only if it exists. value() cannot tell, since it gives an
    // empty string for a missing attribute too.
    EXPECT_TRUE(doc.child("Root").child("NoValue").attribute("value")) << "a leaf without a value still gets one";
    EXPECT_FALSE(doc.child("Root").child("Group").child("Full").first_child()) << "no text content";

    // Leaves with an empty value, or none, come back as empty leaves, plain and scrambled alike; an element
    // without the value attribute still vanishes as before.
    for (bool crypto : {false, true}) {
        ASSERT_TRUE(XMLConstructor::SaveData(*tree, file.string(), "", true, crypto));
        auto back = XMLConstructor::Extract(file.string(), crypto);
        ASSERT_TRUE(back);
        // NoValue does not come back exactly as it was: it is saved without a value and returns
        // with an empty one, so the text is spelled out instead of being compared with
        // Dump(*tree).
        EXPECT_EQ(Dump(*back), "Root{Group{Full=x,Empty=},NoValue=}") << crypto;
    }
    EXPECT_EQ(Dump(*XMLConstructor::ExtractText("<Root><A value=\"\"/><Gone/></Root>").zip), "Root{A=}");

    // A root without children carries its value itself, and reads back as that leaf.
    for (const char* value : {"v", ""}) {
        for (bool crypto : {false, true}) {
            fs::path solo = dir / "solo.xml";
            ASSERT_TRUE(XMLConstructor::SaveData(*XMLZip::Zip("Solo", value), solo.string(), "", true, crypto));
            auto back = XMLConstructor::Extract(solo.string(), crypto);
            ASSERT_TRUE(back) << value << crypto;
            EXPECT_EQ(Dump(*back), std::string("Solo=") + value);
        }
    }
    // The last pass of the loop left a scrambled file with an empty value, which pugi cannot load,
    // so a plain one is written over it.
    ASSERT_TRUE(XMLConstructor::SaveData(*XMLZip::Zip("Solo", "v"), (dir / "solo.xml").string(), "", true));
    ASSERT_TRUE(doc.load_file((dir / "solo.xml").c_str()));
    EXPECT_STREQ(doc.child("Solo").attribute("value").value(), "v");
}

TEST_F(XMLStore, RefusedAndFailedSavesLeaveTheOldFileWhole) {
    fs::path file = dir / "keep.xml";
    ASSERT_TRUE(XMLConstructor::SaveData(*ExampleTree("old text"), file.string(), "", false, true));
    const std::string before = ReadFile(file);
    testutil::LogCapture log;

    EXPECT_FALSE(XMLConstructor::SaveData(*ExampleTree("new text"), file.string(), "", false, true))
        << "exists and no override";
    // Declining to overwrite is an ordinary answer, not an error, and logs nothing.
    EXPECT_EQ(log.Count("[Error]XML_SAVE"), 0);

    struct Case {
        const char* what;
        XMLZip::Ptr tree;
    };
    // The first four need characters outside the cipher alphabet, which Crypt would silently drop,
    // so the text would read back changed. The last two have names that XML does not allow, so the
    // saved file could not be parsed.
    const Case bad[] = {
        {"punctuation", ExampleTree("Restart, really?")},
        {"escaped markup", ExampleTree("a & b")},
        {"a line break", ExampleTree("one\ntwo")},
        {"Cyrillic", ExampleTree("Начать заново")},
        {"invalid element name", XMLZip::Zip("Root", {XMLZip::Zip("two words", "x")})},
        {"name starting with a digit", XMLZip::Zip("Root", {XMLZip::Zip("1x", "x")})},
    };
    for (const Case& c : bad) {
        EXPECT_FALSE(XMLConstructor::SaveData(*c.tree, file.string(), "", true, true)) << c.what;
        EXPECT_EQ(ReadFile(file), before) << c.what;
    }
    // One error for each refused save; taking the size of the array keeps the count right when a
    // case is added.
    EXPECT_EQ(log.Count("[Error]XML_SAVE"), static_cast<int>(std::size(bad)));

    // A folder that does not exist: the write fails and reports it.
    EXPECT_FALSE(XMLConstructor::SaveData(*ExampleTree(), (dir / "no" / "such.xml").string(), "", true));
    EXPECT_EQ(log.Count("[Error]XML_SAVE"), static_cast<int>(std::size(bad)) + 1);

    // An override replaces it, and no temporary file is left beside it.
    ASSERT_TRUE(XMLConstructor::SaveData(*ExampleTree("new text"), file.string(), "", true, true));
    EXPECT_EQ(*XMLConstructor::Extract(file.string(), true)->SearchRoot("UI.Modal.RestartTitle")->value, "new text");
    int files = 0;
    for (auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 1);
}

TEST_F(XMLStore, CryptSubstitutesDropsUnknownCharactersAndReverses) {
    // Decoding looks up the position of a character, so both alphabets need the same length and no
    // repeats: a character that occurred twice would decode in two ways. The sets drop duplicates
    // and must still hold 71.
    EXPECT_EQ(Crypto::kPlain.size(), 71u);
    EXPECT_EQ(Crypto::kScrambled.size(), 71u);
    EXPECT_EQ(std::set<char>(Crypto::kPlain.begin(), Crypto::kPlain.end()).size(), 71u);
    EXPECT_EQ(std::set<char>(Crypto::kScrambled.begin(), Crypto::kScrambled.end()).size(), 71u);

    // Built in the order of the result: "ab" maps to the image of a, then that of b, and the
    // reversal puts the image of b first.
    std::string ab;
    ab += Crypto::kScrambled[Crypto::kPlain.find('b')];
    ab += Crypto::kScrambled[Crypto::kPlain.find('a')];
    EXPECT_EQ(Crypto::Crypt("ab", "qwert", true), ab) << "mapped, then reversed";
    EXPECT_EQ(Crypto::Crypt("a!b\n", "any key", true), ab) << "unknown characters dropped; the key plays no part";
    EXPECT_EQ(Crypto::Crypt("aжb", "qwert", true), ab) << "a multi-byte character is dropped whole";

    const std::string text = "<Lexicon><UI value=\"Level 42 - x_y.z\"/></Lexicon>";
    // Only encodable text survives the round trip below, since dropped characters cannot be
    // restored.
    ASSERT_TRUE(Crypto::Encodable(text));
    EXPECT_EQ(Crypto::Crypt(Crypto::Crypt(text, "qwert", true), "qwert", false), text);
    // Rules out a Crypt that only reverses, which would pass the round trip as well.
    EXPECT_NE(Crypto::Crypt(text, "qwert", true), std::string(text.rbegin(), text.rend()));
    EXPECT_FALSE(Crypto::Encodable("a,b"));
}

TEST_F(XMLStore, FindSearchesDepthFirst) {
    auto tree = XMLZip::Zip("Root", {XMLZip::Zip("A", {XMLZip::Zip("Deep", "first")}), XMLZip::Zip("Deep", "second")});
    // The Deep inside A wins over the one directly under Root, because A's whole subtree is
    // searched before its next sibling.
    EXPECT_EQ(*XMLConstructor::Find(tree, "Deep")->value, "first");
    // Unlike SearchRoot, Find also tests the node it starts from, and returns that same pointer.
    EXPECT_EQ(XMLConstructor::Find(tree, "Root"), tree);
    EXPECT_FALSE(XMLConstructor::Find(tree, "None"));
    EXPECT_FALSE(XMLConstructor::Find(nullptr, "Root"));
}

TEST_F(XMLStore, RemoveDataDeletesOnlyInsideTheCollectionFolder) {
    XMLConstructor::SetBaseDirectory(dir.string());
    fs::create_directories(dir / "Collection" / "saves");
    std::ofstream(dir / "Collection" / "saves" / "slot.xml") << "<a/>";
    std::ofstream(dir / "outside.xml") << "<a/>";
    testutil::LogCapture log;

    // Each call would resolve to the existing outside.xml if the path were simply joined:
    // Collection/saves/../../outside.xml, for example, is outside.xml in dir. So its survival
    // shows that the calls were refused, not that they missed.
    EXPECT_FALSE(XMLConstructor::RemoveData("..", "outside"));
    EXPECT_FALSE(XMLConstructor::RemoveData("saves", "../../outside"));
    EXPECT_FALSE(XMLConstructor::RemoveData("/", (dir / "outside").string()));
    EXPECT_TRUE(fs::exists(dir / "outside.xml"));
    EXPECT_TRUE(XMLConstructor::RemoveData("saves", "slot"));
    EXPECT_FALSE(fs::exists(dir / "Collection" / "saves" / "slot.xml"));
    EXPECT_FALSE(XMLConstructor::RemoveData("saves", "slot")) << "already gone";
    // Three refusals and the second removal of slot, one line each.
    EXPECT_EQ(log.Count("Error when file delete starts!"), 4);

    EXPECT_NO_THROW(XMLConstructor::Close((dir / "missing.xml").string()));
}

TEST_F(XMLStore, WithoutAnInstanceTheStaticOperationsDoNothing) {
    engine::Engine::Get().Reset();
    ASSERT_EQ(XMLConstructor::constructor(), nullptr);
    testutil::LogCapture log;
    fs::path file = dir / "x.xml";
    EXPECT_FALSE(XMLConstructor::SaveData(*ExampleTree(), file.string(), "", true));
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(XMLConstructor::Extract(file.string(), true));
    EXPECT_TRUE(log.Contains("Extr error"));
    // Without an instance the result is not null but a placeholder node, although the tree does
    // contain UI. A caller that checks only for null would take it for data.
    auto found = XMLConstructor::Find(ExampleTree(), "UI");
    ASSERT_TRUE(found);
    EXPECT_EQ(Dump(*found), "NULL=NULL_DATA_ERROR");
    // The markup is well-formed and has content, so only the missing instance can make this null.
    EXPECT_FALSE(XMLConstructor::ExtractText("<a><b value=\"1\"/></a>").zip);
}

}  // namespace
