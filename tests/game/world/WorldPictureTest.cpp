// The world's objects drawn headless in a real level and kept as PNGs (BRAZIER_SCREENS_SHOTS names a folder to
// keep them in; else a temporary one), so that anyone can look at them: a room with a merchant, a chest and a
// moving platform, and the heart well asking its question in each language.
#include <cstdlib>
#include <filesystem>

#include "../../engine/ui/UiTestUtil.h"
#include "../character/KnightScenario.h"
#include "data/Lexicon.h"
#include "engine/Display.h"
#include "game/progression/TemporaryBuffUI.h"
#include "game/flow/Profiler.h"
#include "game/world/Carriers.h"
#include "game/world/HeartWell.h"
#include "game/world/Merchant.h"
#include "game/world/WoodenChest.h"
#include "publisher/HeaiUI.h"
#include "publisher/UtlisTipsManager.h"

namespace knighttest {
namespace {

class WorldPictureTest : public KnightScenarioTest {
protected:
    void SetUp() override {
        KnightScenarioTest::SetUp();
        Assets::SetOverlay("");  // the real rooms
        if (!Display::IsOpen()) {
            ASSERT_TRUE(Display::Open(true, 1280, 720, "world"));
        }
    }
    void TearDown() override {
        KnightScenarioTest::TearDown();
        if (Display::IsOpen()) Display::Close();
    }
    // A level whose start room is `room`, the knight standing at its first brazier.
    void StartIn(const char* room) {
        Profiler::SetCharacterInt("LevelID", 5);
        Profiler::SetCharacterInt("Hearts", 5);
        Profiler::SetCharacterInt("Gold", 120);
        SceneManager::Get().LoadScene("Game");
        Frames(1);
        GameObject::Create("Rules")->AddComponent<GameRules>()->SetEnabled(false);
        generator = LevelGenerator::currentLevel.get();
        ASSERT_NE(generator, nullptr);
        generator->startBoxiesBase = {room};
        knight = Character::active.get();
        LevelGenerator::GenerateLevel();
        for (int i = 0; i < 30 && !generator->isGenerated; ++i) Frames(1);
        ASSERT_TRUE(generator->isGenerated);
        // The level's boons are declined at once, without the level's title: the pictures show the room.
        TemporaryBuffUI::IsClosed = nullptr;
        if (TemporaryBuffUI* boons = TemporaryBuffUI::chooser.get()) boons->UnblockGame();
        Frames(40);
    }
    static std::string ShotPath(const std::string& name) {
        const char* dir = std::getenv("BRAZIER_SCREENS_SHOTS");
        std::filesystem::path folder = dir ? dir : std::filesystem::temp_directory_path() / "brazier-screens";
        std::filesystem::create_directories(folder);
        return (folder / (name + ".png")).string();
    }
    // How many pixels of the frame pass `test`.
    template <class F>
    static int Count(const uitest::Pixels& px, F test) {
        int n = 0;
        for (int y = 0; y < px.h; ++y)
            for (int x = 0; x < px.w; ++x) n += test(px.At(x, y));
        return n;
    }
};

TEST_F(WorldPictureTest, ARoomWithAMerchantAChestAndAMovingPlatform) {
    StartIn("rooms/Start03");
    LevelBox* start = Room(0);
    ASSERT_NE(start, nullptr);
    auto platforms = start->gameObject()->GetComponentsInChildren<MovingPlatform>();
    ASSERT_EQ(platforms.size(), 1u) << "Start03 lifts the knight to its side door";
    // Whatever the generator drew, a merchant and a chest stand on the floor by the platform.
    const Vector3 floor = start->transform()->TransformPoint({-20 + 21.5f, -20 + 4, 0});
    ASSERT_NE(Spawn("world/Merchant", floor, 0, start->transform()), nullptr);
    ASSERT_NE(Spawn("world/Chest", floor + Vector3(2.5f, 0, 0), 0, start->transform()), nullptr);
    knight->transform()->SetPosition(floor - Vector3(3, 0, 0));
    CameraManager::SetCameraPosition(floor + Vector3(3, 3, 0));
    Frames(90);
    Engine::Get().DrawNow();
    ASSERT_TRUE(Display::SaveScreenshot(ShotPath("world_merchant_chest_platform")));
    const uitest::Pixels px = uitest::ReadScreen();
    // The room is blue-grey stone: violet is the merchant's robe, warm brown the planks of platform and chest.
    EXPECT_GT(Count(px, [](SDL_Color c) { return c.r > c.g + 20 && c.b > c.g + 30; }), 200) << "the merchant";
    EXPECT_GT(Count(px, [](SDL_Color c) { return c.r > c.b + 40 && c.g > c.b + 10; }), 300) << "platform and chest";
}

TEST_F(WorldPictureTest, TheHeartWellAsksInEveryLanguage) {
    for (const char* language : {"english", "russian", "chinesesimplified"}) {
        SCOPED_TRACE(language);
        Engine::Get().Reset();
        Profiler::SetSettingStringValue("Language", language);
        SettingsStore::Get().SetString(HeaiUI::kConsentKey, "1");  // the consent screens were passed at the first start
        StartIn("rooms/Start03");
        Spawn("publisher/Publisher");
        Frames(2);
        LevelBox* start = Room(0);
        const Vector3 at = knight->transform()->position() + Vector3(1.5f, 0, 0);
        auto* well = Spawn("world/HeartWell", at, 0, start->transform())->GetComponent<HeartWell>();
        knight->transform()->SetPosition(at + Vector3(0.3f, 0, 0));
        Play(150);
        ASSERT_TRUE(well->isAsking());
        Engine::Get().DrawNow();
        ASSERT_TRUE(Display::SaveScreenshot(ShotPath(std::string("world_heart_well_") + language)));
        UtlisTipsManager* tips = UtlisTipsManager::instance();
        ASSERT_TRUE(tips->GeneralPop && tips->GeneralPop->activeInHierarchy()) << "the question shows";
    }
}

}  // namespace
}  // namespace knighttest
