#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/Layers.h"
#include "engine/Tilemap.h"
#include "engine/physics/TilemapCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TilemapRenderer.h"
#include "engine/tiled/TmxLoader.h"
#include "engine/Describe.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "../TestComponents.h"

namespace {
using engine::GameObject;
using engine::Tilemap;
using testutil::Rgba;

// A 4x4 room: a red frame of TileBack, a floor row in "Tiles", and four objects.
const char* kTsx = R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset version="1.8" tiledversion="1.8.2" name="test" tilewidth="16" tileheight="16" tilecount="3" columns="3">
 <image source="../art/test.png" width="48" height="16"/>
</tileset>
)";

const char* kTmx = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" width="4" height="4" tilewidth="16" tileheight="16" infinite="0" nextlayerid="4" nextobjectid="5">
 <tileset firstgid="1" source="test.tsx"/>
 <layer id="1" name="WallsTileBack" width="4" height="4">
  <data encoding="csv">
1,1,1,1,
1,0,0,1,
1,0,0,1,
1,1,1,1
</data>
 </layer>
 <layer id="2" name="Tiles" width="4" height="4">
  <properties><property name="layer" value="Ground"/></properties>
  <data encoding="csv">
0,0,0,0,
0,0,0,0,
0,0,0,0,
2,2,2,3
</data>
 </layer>
 <objectgroup id="3" name="Objects">
  <object id="1" name="First" type="things/Thing" x="8" y="8">
   <properties>
    <property name="Recorder.numbers" value="[1, 2, 3]"/>
    <property name="SpriteRenderer.flipX" type="bool" value="true"/>
    <property name="count" type="int" value="7"/>
    <property name="label" value="hello"/>
    <property name="onPoke" value="[{&quot;target&quot;: &quot;#2&quot;, &quot;op&quot;: &quot;Poke&quot;}]"/>
    <property name="peer" type="object" value="2"/>
    <property name="color" type="color" value="#80ff0000"/>
    <property name="tag" value="Enemy"/>
   </properties>
   <point/>
  </object>
  <object id="2" name="Second" class="things/Thing" x="32" y="32" width="16" height="16">
   <properties><property name="label" value="two"/></properties>
  </object>
  <object id="3" gid="1" x="0" y="64" width="16" height="16"/>
  <object id="4" type="things/Missing" x="0" y="0"/>
 </objectgroup>
</map>
)";

class TmxLoaderTest : public testutil::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        testutil::WriteText(dir + "/rooms/test.tsx", kTsx);
        testutil::WriteText(dir + "/rooms/Tiny.tmx", kTmx);
        testutil::WriteText(dir + "/templates/things/Thing.json", R"({"name": "Thing", "components": [
            {"type": "Recorder"}, {"type": "SpriteRenderer", "sprite": "test/blue"}]})");
        testutil::Journal().clear();
    }
    static GameObject* Child(GameObject* root, const char* name) {
        auto* t = root->transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(TmxLoaderTest, TileLayersBecomeTilemapsCentredOnTheRoom) {
    testutil::LogCapture log;
    GameObject* room = engine::Spawn("rooms/Tiny", engine::Vector3(10, 20, 0));
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->name, "Tiny");
    GameObject* back = Child(room, "WallsTileBack");
    GameObject* tiles = Child(room, "Tiles");
    ASSERT_TRUE(back && tiles);
    auto* map = tiles->GetComponent<Tilemap>();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->width, 4);
    EXPECT_EQ(map->height, 4);
    EXPECT_EQ(map->tileset, "test");
    // Rows count from the bottom; values are the tile index + 1.
    EXPECT_EQ(map->GetTile(0, 0), 2);
    EXPECT_EQ(map->GetTile(3, 0), 3);
    EXPECT_EQ(map->GetTile(0, 1), 0);
    EXPECT_EQ(back->GetComponent<Tilemap>()->GetTile(1, 1), 0);
    EXPECT_EQ(back->GetComponent<Tilemap>()->GetTile(0, 2), 1);
    // Cell (i, j) covers local [i, i+1): the layer sits at minus half the room.
    EXPECT_EQ(tiles->transform()->position(), engine::Vector3(8, 18, 0));
    EXPECT_EQ(tiles->GetComponent<engine::TilemapRenderer>()->sortingLayerName, "Tiles");
    EXPECT_EQ(tiles->tag, "Ground");
    EXPECT_EQ(tiles->layer, engine::Layers::NameToLayer("Ground"));
    EXPECT_NE(tiles->GetComponent<engine::TilemapCollider2D>(), nullptr);
    EXPECT_EQ(back->GetComponent<engine::TilemapCollider2D>(), nullptr);
    EXPECT_EQ(back->GetComponent<engine::TilemapRenderer>()->sortingLayerName, "Background");
    EXPECT_LT(back->GetComponent<engine::TilemapRenderer>()->sortingOrder,
              tiles->GetComponent<engine::TilemapRenderer>()->sortingOrder);
}

TEST_F(TmxLoaderTest, AnOutlineHasTheObjectsAndLayerShellsButNoCellsAndTheWholeRoomStillLoadsAfterIt) {
    GameObject* holder = GameObject::Create("Holder");
    holder->SetActive(false);
    GameObject* outline = engine::Templates::SpawnOutline("rooms/Tiny", holder->transform());
    ASSERT_NE(outline, nullptr);
    GameObject* shell = Child(outline, "Tiles");
    ASSERT_NE(shell, nullptr);
    ASSERT_NE(shell->GetComponent<Tilemap>(), nullptr);
    EXPECT_TRUE(shell->GetComponent<Tilemap>()->tiles.empty());
    EXPECT_NE(shell->GetComponent<engine::TilemapCollider2D>(), nullptr) << "references to the layers still resolve";
    EXPECT_NE(Child(outline, "First"), nullptr);
    EXPECT_NE(Child(outline, "Second"), nullptr);

    // The outline is no stand-in for the room: spawning it gives every cell.
    GameObject* room = engine::Spawn("rooms/Tiny", engine::Vector3());
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(Child(room, "Tiles")->GetComponent<Tilemap>()->GetTile(3, 0), 3);
    // Once loaded whole, an outline is the whole room.
    GameObject* again = engine::Templates::SpawnOutline("rooms/Tiny", holder->transform());
    EXPECT_EQ(Child(again, "Tiles")->GetComponent<Tilemap>()->GetTile(3, 0), 3);
}

TEST(TilemapCells, PackedCellsReadBackAndDamagedOnesCountAsEmpty) {
    const std::vector<int> cells = {0, 12, 3, 0, 255, 1};
    EXPECT_EQ(Tilemap::PackTiles(cells), "0,12,3,0,255,1");
    EXPECT_EQ(Tilemap::UnpackTiles(Tilemap::PackTiles(cells)), cells);
    EXPECT_EQ(Tilemap::UnpackTiles("4,x,-2,7z,,9"), (std::vector<int>{4, 0, 0, 0, 0, 9}));
    EXPECT_TRUE(Tilemap::UnpackTiles("").empty());
}

TEST_F(TmxLoaderTest, ObjectsBecomeTemplateInstancesWithPropertiesAsFields) {
    // Its own file: the template loader logs each problem of a file once per run.
    testutil::WriteText(dir + "/rooms/Objects.tmx", kTmx);
    testutil::LogCapture log;
    GameObject* room = engine::Spawn("rooms/Objects", engine::Vector3(0, 0, 0));
    ASSERT_NE(room, nullptr);
    GameObject* first = Child(room, "First");
    GameObject* second = Child(room, "Second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->transform()->parent(), room->transform());
    EXPECT_EQ(first->transform()->position(), engine::Vector3(-1.5f, 1.5f, 0));   // a point
    EXPECT_EQ(second->transform()->position(), engine::Vector3(0.5f, -0.5f, 0));  // a rectangle's centre
    EXPECT_EQ(first->tag, "Enemy");
    auto* r1 = first->GetComponent<testutil::Recorder>();
    auto* r2 = second->GetComponent<testutil::Recorder>();
    EXPECT_EQ(r1->label, "hello");
    EXPECT_EQ(r1->count, 7);
    EXPECT_EQ(r1->numbers, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r1->peer.get(), r2);  // object properties point into the same room
    EXPECT_EQ(r2->label, "two");    // `class` (newer Tiled) works like `type`
    auto* sr = first->GetComponent<engine::SpriteRenderer>();
    EXPECT_TRUE(sr->flipX);
    EXPECT_FLOAT_EQ(sr->color.a, 128 / 255.0f);  // #AARRGGBB
    EXPECT_FLOAT_EQ(sr->color.r, 1);
    // Event lists are JSON text; their targets are other objects of the room.
    testutil::Journal().clear();
    r1->onPoke.Invoke();
    EXPECT_EQ(testutil::Journal(), (std::vector<std::string>{"two.Poke"}));
    // An untyped tile object is a plain object standing on its bottom centre.
    GameObject* plain = Child(room, "Object3");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->transform()->position(), engine::Vector3(-1.5f, -2, 0));
    // The unknown template is named with the room file, and the rest of the room is there.
    EXPECT_TRUE(log.Contains("rooms/Objects.tmx:Objects/")) << testing::PrintToString(log.lines);
    EXPECT_TRUE(log.Contains("unknown template 'things/Missing'"));
    EXPECT_EQ(room->transform()->childCount(), 5);
}

TEST_F(TmxLoaderTest, TheRoomDrawsItsTilesAtTheirCells) {
    OpenDisplay();
    MakeCamera();
    engine::Spawn("rooms/Tiny", engine::Vector3(0, 0, 0));
    Frames(1);
    // Cell (0, 0) spans world -2..-1: screen x 128..143, y 106..121. Its "Tiles" tile is the green frame
    // (top half green, bottom transparent) over the TileBack's red.
    EXPECT_EQ(Pixel(130, 108), (Rgba{0, 255, 0, 255}));
    EXPECT_EQ(Pixel(130, 119), (Rgba{255, 0, 0, 255}));
    EXPECT_EQ(Pixel(150, 90), (Rgba{0, 0, 0, 255}));     // inside the frame: nothing
    EXPECT_EQ(Pixel(130, 80), (Rgba{255, 0, 0, 255}));   // the left wall
    EXPECT_EQ(Pixel(126, 80), (Rgba{0, 0, 0, 255}));     // outside the room
}

TEST_F(TmxLoaderTest, BadMapsAndLayersAreLoggedWithTheirFile) {
    testutil::WriteText(dir + "/rooms/Broken.tmx", "<map><layer></map>");
    std::string b64 = kTmx;
    b64.replace(b64.find("encoding=\"csv\""), 14, "encoding=\"base64\"");
    testutil::WriteText(dir + "/rooms/Base64.tmx", b64);
    testutil::LogCapture log;
    EXPECT_EQ(engine::Spawn("rooms/Broken", engine::Vector3()), nullptr);
    EXPECT_TRUE(log.Contains("[Rooms] rooms/Broken.tmx does not parse"));
    GameObject* room = engine::Spawn("rooms/Base64", engine::Vector3());
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(log.Contains("rooms/Base64.tmx: layer 'WallsTileBack': base64 data is not supported"));
    EXPECT_EQ(Child(room, "WallsTileBack"), nullptr);
    EXPECT_NE(Child(room, "Tiles"), nullptr);
}

}  // namespace

namespace {

TEST_F(TmxLoaderTest, ATileOutsideItsSetIsReportedByTheRoomAndDrawnAsAPlaceholder) {
    std::string bad = kTmx;
    bad.replace(bad.find("2,2,2,3"), 7, "2,2,2,9");  // the set has three tiles
    testutil::WriteText(dir + "/rooms/BadTile.tmx", bad);
    OpenDisplay();
    MakeCamera();
    testutil::LogCapture log;
    ASSERT_NE(engine::Spawn("rooms/BadTile", engine::Vector3(0, 0, 0)), nullptr);
    EXPECT_TRUE(log.Contains("rooms/BadTile.tmx: layer 'Tiles': tile 8 is not in the tile set test (3 tiles)"))
        << testing::PrintToString(log.lines);
    Frames(2);
    EXPECT_EQ(log.Count("[Tilemap] 'BadTile/Tiles': tile 8 is not in art/test.png (3 tiles)"), 1);
    // Cell (3, 0) covers screen x 176..191, y 106..121: its top-left 4x4 square is magenta.
    EXPECT_EQ(Pixel(177, 107), (Rgba{255, 0, 255, 255}));
}

}  // namespace
