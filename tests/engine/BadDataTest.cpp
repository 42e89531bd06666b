// Damaged templates, scenes and rooms: each is logged with its file and field, and what can be built is built.
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "TempDir.h"
#include "engine/Assets.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/TestComponents.h"
#include "engine/World.h"

using namespace engine;
using testutil::Recorder;

namespace {

// Uses a temporary directory as the asset root, so a test writes the damaged file it needs and
// then spawns or loads it by name.
class BadData : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(dir.Path().string());
        // Templates are cached by name, so a T.json parsed earlier would otherwise be served in
        // place of the one about to be written.
        Templates::ClearCache();
    }
    void TearDown() override {
        EngineTest::TearDown();
        // Root and cache outlive the fixture; left alone, they would point later tests at this
        // temporary directory.
        Assets::SetRoot("");
        Templates::ClearCache();
    }
    // Takes a path relative to the asset root and makes its folders first, because the directory
    // starts empty. Binary mode keeps the bytes exactly as given, which the invalid UTF-8 test
    // depends on.
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::path p = dir.Path() / name;
        std::filesystem::create_directories(p.parent_path());
        // The unnamed stream is closed at the end of this statement, so the file is complete
        // before a Spawn reads it.
        std::ofstream(p, std::ios::binary) << text;
    }
    testutil::TempDir dir;
};

TEST_F(BadData, FieldsOfTheWrongTypeAreNamedAndTakeTheirDefault) {
    struct Case {
        const char* json;
        // Empty when the row must load without logging an error.
        const char* line;  // the clear line
        const char* name;  // the spawned root's name
        int count;         // the Recorder's count afterwards
        // Null when the root carries no Recorder; the row then checks the child's name instead.
        const char* label;
    };
    // A bad field costs only itself: in N6 the position is refused but the label "kept" still
    // arrives. Both 1e20 and 10000000000 are whole numbers past 2147483647, so count stays 0,
    // while 2.0 has no fraction and is taken as 2. In the last row the child's name cannot be
    // read, so the logged path shows it as "?".
    const Case cases[] = {
        {R"({"name": 5, "components": [{"type": "Recorder", "count": 2}]})",
         "templates/T.json:T: field 'name' should be a string, not 5; using \"GameObject\"", "GameObject", 2, "r"},
        {R"({"name": "N2", "components": [{"type": "Recorder", "count": "many", "label": [1]}]})",
         "templates/T.json:N2.Recorder.count: expected an integer", "N2", 0, "r"},
        {R"({"name": "N3", "components": [{"type": "Recorder", "count": 1e20}]})",
         "templates/T.json:N3.Recorder.count: expected an integer that fits an int", "N3", 0, "r"},
        {R"({"name": "N4", "components": [{"type": "Recorder", "count": 10000000000}]})",
         "templates/T.json:N4.Recorder.count: expected an integer that fits an int", "N4", 0, "r"},
        {R"({"name": "N5", "components": [{"type": "Recorder", "count": 2.0, "label": "kept"}]})", "", "N5", 2, "kept"},
        {R"({"name": "N6", "position": {"x": "left"}, "components": [{"type": "Recorder", "label": "kept"}]})",
         "templates/T.json:N6: bad position", "N6", 0, "kept"},
        {R"({"name": "N7", "children": [{"name": [], "components": [{"type": "Recorder"}]}]})",
         "templates/T.json:N7/?: field 'name' should be a string, not []; using \"GameObject\"", "N7", 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // The rows share the file name T, so without this the first row's template would be
        // spawned again.
        Templates::ClearCache();
        Write("templates/T.json", c.json);
        testutil::LogCapture log;
        GameObject* go = nullptr;
        EXPECT_NO_THROW(go = Spawn("T", Vector3()));
        ASSERT_NE(go, nullptr);
        // The row with an empty line is N5, where the error list must stay empty.
        if (*c.line) EXPECT_TRUE(log.Contains(c.line)) << ::testing::PrintToString(log.lines);
        else EXPECT_TRUE(log.errors.empty()) << ::testing::PrintToString(log.errors);
        EXPECT_EQ(go->name, c.name);
        if (c.label) {
            auto* r = go->GetComponent<Recorder>();
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->count, c.count);
            EXPECT_EQ(r->label, c.label);
        } else {
            // The child whose name was [] is still built, under the default name.
            ASSERT_EQ(go->transform()->childCount(), 1);
            EXPECT_EQ(go->transform()->GetChild(0)->gameObject()->name, "GameObject");
        }
        // Destroy takes effect at the end of a frame, so one is run to clear the object away
        // before the next row.
        Destroy(go);
        Frames(1);
    }
}

// Valid JSON of the wrong kind, an array or a bare string, gives a null Spawn and a logged line,
// not an exception.
TEST_F(BadData, ATemplateThatIsNotAnObjectSpawnsNothingAndTheRestIsBuilt) {
    Write("templates/List.json", "[1, 2]");
    Write("templates/Text.json", "\"a template\"");
    // The nested entry points at the array template. It is dropped alone: Holder ends up with one
    // child, Kept, not two and not none.
    Write("templates/Holder.json", R"({"name": "Holder", "children": [{"template": "List"}, {"name": "Kept"}]})");
    testutil::LogCapture log;
    EXPECT_EQ(Spawn("List", Vector3()), nullptr);
    EXPECT_EQ(Spawn("Text", Vector3()), nullptr);
    EXPECT_TRUE(log.Contains("templates/List.json:List: an object entry must be a JSON object"));
    EXPECT_TRUE(log.Contains("templates/Text.json:Text: an object entry must be a JSON object"));
    GameObject* holder = Spawn("Holder", Vector3());
    ASSERT_NE(holder, nullptr);
    ASSERT_EQ(holder->transform()->childCount(), 1);
    EXPECT_EQ(holder->transform()->GetChild(0)->gameObject()->name, "Kept");
}

// Puts four bad fields into one template: one in a component reference and three in two event
// calls. The object must still be built and its event list must still run.
TEST_F(BadData, EventCallsAndReferencesWithFieldsOfTheWrongTypeAreNamed) {
    Write("templates/E.json", R"({"name": "E", "components": [{"type": "Recorder",
        "peer": {"path": ".", "$c": "first"},
        "onPoke": [{"target": ".", "op": "Add", "component": 7, "arg": 99999999999},
                   {"target": ".", "op": "Poke", "component": "Recorder", "index": "second"}]}]})");
    testutil::LogCapture log;
    GameObject* go = nullptr;
    EXPECT_NO_THROW(go = Spawn("E", Vector3()));
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(log.Contains("templates/E.json: field '$c' should be an integer, not \"first\"; using 0"));
    EXPECT_TRUE(log.Contains("field 'component' should be a string, not 7"));
    EXPECT_TRUE(log.Contains("bad argument 99999999999"));
    EXPECT_TRUE(log.Contains("field 'index' should be an integer, not \"second\"; using 0"));
    auto* r = go->GetComponent<Recorder>();
    // Path "." is the object itself, and the unreadable "$c" counts as 0, which picks the object's
    // first component, this same Recorder.
    EXPECT_EQ(r->peer.get(), r) << "the reference falls back to the first component";
    testutil::Journal().clear();
    r->onPoke.Invoke();
    // Cut down to 32 bits, 99999999999 would become 1215752191, and Add would have put that into
    // count.
    EXPECT_EQ(r->count, 0) << "the argument that does not fit is not cut down to one that does";
    // The second call's index also fell back to 0, so Poke still finds the Recorder and leaves the
    // last journal line.
    EXPECT_EQ(testutil::Journal().back(), "r.Poke");
}

TEST_F(BadData, ASceneObjectWhoseNameIsNotAStringLoadsUnderTheDefaultName) {
    Write("scenes/S.json", R"({"objects": [{"name": {"x": 1}}, {"name": "Second"}]})");
    testutil::LogCapture log;
    auto op = SceneManager::Get().LoadScene("S");
    // The load's outcome is read after this Update, so a bad name must neither throw here nor mark
    // the operation as failed.
    EXPECT_NO_THROW(SceneManager::Get().Update());
    EXPECT_FALSE(op->failed);
    EXPECT_TRUE(log.Contains("scenes/S.json:?: field 'name' should be a string")) << ::testing::PrintToString(log.lines);
    EXPECT_NE(GameObject::Find("GameObject"), nullptr);
    EXPECT_NE(GameObject::Find("Second"), nullptr);
}

// Broken text is repaired for the log line but not in the data that reaches the component.
TEST_F(BadData, InvalidUtf8InARoomIsShownReplacedInItsLine) {
    Write("templates/Thing.json", R"({"name": "Thing", "components": [{"type": "Recorder"}]})");
    Write("rooms/R.tmx", "<?xml version=\"1.0\"?>\n"
                         "<map orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"16\" tileheight=\"16\">\n"
                         " <objectgroup name=\"Objects\">\n"
                         "  <object id=\"1\" name=\"Bad\" type=\"Thing\" x=\"0\" y=\"0\"><properties>\n"
                         "   <property name=\"layer\" value=\"G\xC3\x28nd\"/>\n"
                         "   <property name=\"Recorder.label\" value=\"\xFF\xFE\"/>\n"
                         "  </properties></object>\n"
                         " </objectgroup>\n"
                         "</map>\n");
    testutil::LogCapture log;
    GameObject* room = nullptr;
    EXPECT_NO_THROW(room = Spawn("rooms/R", Vector3()));
    ASSERT_NE(room, nullptr);
    // Byte C3 opens a two-byte sequence, but 28 is a plain "(" and cannot continue it. C3 is
    // therefore shown as U+FFFD (EF BF BD), and the "(" after it stays.
    EXPECT_TRUE(log.Contains("rooms/R.tmx:R/Bad: unknown layer \"G\xEF\xBF\xBD(nd\"")) << ::testing::PrintToString(log.lines);
    Transform* bad = room->transform()->Find("Bad");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->gameObject()->layer, 0) << "the default layer";
    EXPECT_EQ(bad->gameObject()->GetComponent<Recorder>()->label, "\xFF\xFE") << "a text is kept as it was written";
}

// Sizes are checked against a limit of 1024 a side, and the damage is confined as far as possible:
// a bad layer loses that layer, a bad map loses the room.
TEST_F(BadData, ImpossibleRoomAndLayerSizesAreRefusedBeforeAnyCellIsMade) {
    // Builds a room with a Decor layer of the given size and a sound 2x2 layer, Kept, which shows
    // whether the rest survived.
    auto room = [](const char* map, const char* layer) {
        return std::string("<?xml version=\"1.0\"?>\n<map orientation=\"orthogonal\" ") + map +
               " tilewidth=\"16\" tileheight=\"16\">\n <layer name=\"Decor\" " + layer +
               "><data encoding=\"csv\">0,0,0,0</data></layer>\n <layer name=\"Kept\" width=\"2\" height=\"2\">"
               "<data encoding=\"csv\">0,0,0,0</data></layer>\n</map>\n";
    };
    // Only four cells of data stand behind a claimed 401414 x 40 = 16056560, so the refusal has to
    // come from the size attributes.
    Write("rooms/Wide.tmx", room("width=\"2\" height=\"2\"", "width=\"401414\" height=\"40\""));
    Write("rooms/Negative.tmx", room("width=\"2\" height=\"2\"", "width=\"-3\" height=\"2\""));
    // Here the layer is fine and the map is not; 2000000 x 2000000 cells is 4 * 10^12, more than a
    // 32-bit int can count.
    Write("rooms/Huge.tmx", room("width=\"2000000\" height=\"2000000\"", "width=\"2\" height=\"2\""));
    testutil::LogCapture log;
    for (const char* name : {"rooms/Wide", "rooms/Negative"}) {
        GameObject* r = nullptr;
        EXPECT_NO_THROW(r = Spawn(name, Vector3()));
        ASSERT_NE(r, nullptr) << name;
        EXPECT_EQ(r->transform()->Find("Decor"), nullptr) << name;
        EXPECT_NE(r->transform()->Find("Kept"), nullptr) << name;
    }
    EXPECT_TRUE(log.Contains("rooms/Wide.tmx: layer 'Decor' is 401414x40 cells; at most 1024 a side; the layer is left out"));
    EXPECT_TRUE(log.Contains("rooms/Negative.tmx: layer 'Decor' is -3x2 cells"));
    // With the map size itself refused there is no room to hang layers on, so Spawn returns null.
    EXPECT_EQ(Spawn("rooms/Huge", Vector3()), nullptr);
    EXPECT_TRUE(log.Contains("[Rooms] rooms/Huge.tmx is 2000000x2000000 cells; at most 1024 a side"));
}

}  // namespace
