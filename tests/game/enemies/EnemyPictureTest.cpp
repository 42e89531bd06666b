// The six kinds in one room, each in the middle of its attack, drawn headless and kept as a PNG
// (BRAZIER_ENEMIES_PNG names it; else a temp file) to look at.
#include <filesystem>

#include "EngineFixture.h"
#include "engine/Assets.h"
#include "engine/Layers.h"
#include "engine/Display.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "../../engine/ui/UiTestUtil.h"
#include "game/character/Character.h"
#include "game/enemies/Archer.h"
#include "game/enemies/Bat.h"
#include "game/enemies/Ghost.h"
#include "game/enemies/Spellbinder.h"
#include "game/enemies/VoidStone.h"
#include "game/enemies/Worm.h"
#include "game/flow/GameRules.h"
#include "fx/LogicArea.h"
#include "game/level/LevelBox.h"

using namespace engine;
using namespace game;

namespace {

class EnemyPictureTest : public testutil::EngineTest {
protected:
    uint64_t seed_ = std::getenv("BRAZIER_ENEMIES_SEED") ? std::strtoull(std::getenv("BRAZIER_ENEMIES_SEED"), nullptr, 10) : 4;
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
        Physics2D::ResetSettings();
        Templates::ClearCache();
        SettingsStore::Get().DeleteAll();
        Random::InitState(seed_);
    }
    void TearDown() override {
        EngineTest::TearDown();
        Display::Close();
        Assets::SetRoot("");
        Templates::ClearCache();
    }
};

TEST_F(EnemyPictureTest, EveryKindMidAttackInTheShowcaseRoom) {
    ASSERT_TRUE(Display::Open(true, 1280, 720, "enemies"));
    auto op = SceneManager::Get().LoadScene("Showcase");
    SceneManager::Get().Update();
    ASSERT_FALSE(op->failed);
    GameRules* rules = GameObject::Create("Rules")->AddComponent<GameRules>();
    rules->SetEnabled(false);
    rules->freezingEffects = {"enemies/Ice1"};
    rules->currentLevelBox = World::Get().FindObjectOfType<LevelBox>();
    // Stand the walkers on the floor below the camera's middle, the flyers around the knight's spot.
    auto floorAt = [](float x) {
        RaycastHit2D hit = Physics2D::Raycast({x, -14}, {0, -1}, 30, Layers::GetMask({"Ground"}));
        return hit ? hit.point.y + 0.05f : -17.0f;
    };
    const float kx = -10.5f, ky = floorAt(kx);
    auto* archer = Spawn("enemies/Archer", {kx - 4.5f, floorAt(kx - 4.5f), 0})->GetComponent<Archer>();
    auto* mage = Spawn("enemies/Spellbinder", {kx + 5.5f, floorAt(kx + 5.5f), 0})->GetComponent<Spellbinder>();
    auto* ghost = Spawn("enemies/Ghost", {kx - 2, ky + 2.2f, 0})->GetComponent<Ghost>();
    auto* bat = Spawn("enemies/Bat", {kx + 2.5f, ky + 3.5f, 0})->GetComponent<Bat>();
    auto* stone = Spawn("enemies/VoidStone", {kx + 3.2f, ky + 1.2f, 0})->GetComponent<VoidStone>();
    Frames(40);  // everyone lands and settles before the knight arrives
    Character* knight = Spawn("character/Knight", {kx, ky, 0})->GetComponent<Character>();
    Character::RespawnCharacter({kx, ky, 0}, 6, 0, 0, 0, 0, "", "");
    // He holds his ground for the picture: nothing moves him.
    knight->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    bat->Wake();
    // The ghost picks a hover point near the knight every 3.5 s; once one lies in the open above him it starts
    // there, so all three casters wind up together.
    Frames(1);
    for (int i = 0; i < 2400 && ghost->hoverPoint().y < ky + 1.2f; ++i) Frames(1);
    ghost->transform()->SetPosition(ghost->hoverPoint());
    // Play until the three casters are winding up at once.
    auto windingUp = [](Unit* u) { return u->hasGestalt() && u->state() == AnimatorStates::Attack; };
    for (int i = 0; i < 2400 && !(windingUp(archer) && windingUp(mage) && windingUp(ghost)); ++i) Frames(1);
    // The worm bursts out of the floor beside him as they cast.
    auto* worm = Spawn("enemies/Worm", {kx - 2.6f, ky + 0.3f, 0})->GetComponent<Worm>();
    worm->physics->SetVelocity({1.0f, 6.5f});
    auto leaping = [&] { return IsInsideCurrentRoom(worm->transform()->position()); };
    Frames(10);
    EXPECT_EQ(archer->state(), AnimatorStates::Attack);
    EXPECT_EQ(mage->state(), AnimatorStates::Attack);
    EXPECT_EQ(ghost->state(), AnimatorStates::Attack);
    EXPECT_TRUE(bat->isAwaken);
    EXPECT_TRUE(leaping()) << "the worm breaks out of the floor";
    EXPECT_FALSE(stone->isDead());

    const char* out = std::getenv("BRAZIER_ENEMIES_PNG");
    std::string path = out ? out : (std::filesystem::temp_directory_path() / "brazier-enemies.png").string();
    ASSERT_TRUE(Display::SaveScreenshot(path));
    // Each unit shows on screen: its body's colours are there around it.
    auto px = uitest::ReadScreen();
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);
    for (Unit* u : std::initializer_list<Unit*>{archer, mage, ghost, bat, stone}) {
        SCOPED_TRACE(u->TypeName());
        const Rect b = u->currentModel->GetComponent<SpriteRenderer>()->bounds();
        Vector3 s = cam->WorldToScreenPoint({b.x + b.width / 2, b.y + b.height / 2, 0});
        int bright = 0;
        for (int dy = -20; dy <= 20; ++dy)
            for (int dx = -20; dx <= 20; ++dx) {
                int x = static_cast<int>(s.x) + dx, y = px.h - static_cast<int>(s.y) + dy;
                if (x < 0 || y < 0 || x >= px.w || y >= px.h) continue;
                SDL_Color c = px.At(x, y);
                bright += (c.r + c.g + c.b) > 300 || std::abs(c.r - c.b) > 90;
            }
        EXPECT_GT(bright, 10) << "drawn where it stands";
    }
}

}  // namespace
