// The traps drawn headless in the lit showcase room, in action: a beam burning, a death ray striking, cannon
// balls and darts in flight, a saw, a mace and a fire pit. The picture is kept as a PNG (BRAZIER_SCREENS_SHOTS
// names a folder to keep it in; else a temporary one) and checked for the beam's and the ray's light.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "../../engine/ui/UiTestUtil.h"
#include "EngineFixture.h"
#include "engine/Display.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "game/character/Bullet.h"
#include "game/world/RayTraps.h"
#include "game/world/Shooters.h"

using namespace engine;
using namespace game;

namespace {

class TrapsPictureTest : public testutil::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        if (Display::IsOpen()) Display::Close();
    }
};

TEST_F(TrapsPictureTest, BeamsRaysAndProjectilesInFlight) {
    testutil::LogCapture log;
    ASSERT_TRUE(Display::Open(true, 1280, 720, "traps"));
    auto op = SceneManager::Get().LoadScene("Showcase");
    SceneManager::Get().Update();
    ASSERT_FALSE(op->failed);
    // The showcase floor's top is at y = -17; the camera looks at x = -10.
    auto place = [](const char* name, float x, float y) {
        GameObject* g = Spawn(std::string("traps/") + name, Vector3(x, y, 0));
        EXPECT_NE(g, nullptr) << name;
        if (auto* i = g->GetComponent<Interactable>()) i->OnGenerate(GeneratorDifficulty::Legendary);
        return g;
    };
    if (GameObject* crate = GameObject::Find("Room/TestCrate")) Destroy(crate);  // room for the saw
    auto* ray = place("DeathRay", -14.5f, -17)->GetComponent<DeathRayTrap>();
    place("Firepit", -13, -17);
    place("DirectedSaw", -10, -17);
    place("GiantMace", -10, -13);
    auto* beam = place("HorizontalRay", -5, -17)->GetComponent<HorizontalRayTrap>();
    // The cannon on the step at the left shoots right over the room; a wall shooter at the right shoots back.
    auto* cannon = place("Cannon", -16.8f, -14.65f)->GetComponent<Cannon>();
    auto* shooter = place("Shooter", -1.5f, -14.2f)->GetComponent<Shooter>();
    shooter->bulletDirection = OneDirection::Left;
    ASSERT_TRUE(ray && beam && cannon && shooter);
    Frames(30);
    ray->OnSwitch();
    Frames(20);
    cannon->RotateRight();
    shooter->OnToggle(true);
    Frames(10);
    cannon->RotateRight();
    Frames(12);
    EXPECT_TRUE(ray->deathRay->gameObject()->activeSelf()) << "the ray strikes";
    EXPECT_TRUE(beam->deathRay->gameObject()->activeSelf()) << "the beam burns";
    EXPECT_GE(World::Get().FindObjectsOfType<Bullet>().size(), 3u) << "balls and a dart in flight";

    const char* dir = std::getenv("BRAZIER_SCREENS_SHOTS");
    std::filesystem::path folder = dir ? dir : std::filesystem::temp_directory_path() / "brazier-screens";
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(Display::SaveScreenshot((folder / "traps_in_action.png").string()));
    const uitest::Pixels shown = uitest::ReadScreen();
    int red = 0, violet = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const SDL_Color c = shown.At(x, y);
            if (c.r > 200 && c.g < 150 && c.b < 150) ++red;
            if (c.b > 200 && c.r > 150 && c.g < 200) ++violet;
        }
    EXPECT_GT(red, 150) << "the beam's red";
    EXPECT_GT(violet, 150) << "the death ray's violet";
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

}  // namespace
