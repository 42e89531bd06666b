// The fixture of the scripted knight runs: the real "Game" scene over three closed fixture rooms
// (tests/fixtures/knight/rooms) joined by passages. Each run stores a run, generates the level through the
// scene's own knight and inventory, then plays it frame by frame with keys held as a player would.
#pragma once

#include <SDL.h>
#include <algorithm>
#include <filesystem>
#include <functional>
#include "EngineFixture.h"
#include "audio/SoundObject.h"
#include "engine/Assets.h"
#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/LaunchOptions.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/SettingsStore.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Text.h"
#include "fx/CameraManager.h"
#include "game/character/Character.h"
#include "game/character/CharacterKnife.h"
#include "game/character/OrbElementHolder.h"
#include "game/flow/GameRules.h"
#include "game/flow/LoadingSceneManager.h"
#include "game/flow/Profiler.h"
#include "game/level/ExitDoor.h"
#include "game/level/LevelBox.h"
#include "game/level/LevelGenerator.h"
#include "game/world/BrazierCheckpoint.h"
#include "game/world/SmallPlatform.h"
#include "game/world/Torch.h"
#include "publisher/UtlisManager.h"
#include "ui/UIBlackslides.h"
#include "game/progression/TemporaryBuffUI.h"
#include "game/progression/UICharacterSpellsManager.h"
#include "ui/UIDialogs.h"
#include "ui/UILevelDeath.h"
#include "ui/UILevelEnd.h"
#include "ui/UIModalPanelsManager.h"
#include "ui/UIPauseMenu.h"
#include "ui/UISplashTitle.h"
#include "ui/UITutorial.h"

namespace knighttest {

using namespace engine;
using namespace game;


constexpr float kFloor = -67;  // the rooms' floor top in the world (room centre y -50, floor 17 below it)

struct StoredRun {
    StoredRun(int h = 6, int g = 0, int k = 0, int i = 0, int j = 0, std::string o = "", std::string s = "")
        : hearts(h), gold(g), knives(k), immortals(i), jumps(j), orbs(std::move(o)), statusEffects(std::move(s)) {}
    int hearts, gold, knives, immortals, jumps;
    std::string orbs, statusEffects;
};

class KnightScenarioTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
        Assets::SetOverlay(BRAZIER_SOURCE_DIR "/tests/fixtures/knight");
        Physics2D::ResetSettings();
        Templates::ClearCache();
        AnimationSets::Clear();
        Sprites::Clear();
        LevelGenerator::ClearRoomInfoCache();
        SettingsStore::Get().DeleteAll();
        Random::ClearOverrides();
        Random::InitState(7);
        Input::Reset();
        engine::LaunchOptions::Get().hostAds = "success";
        LoadingSceneManager::loadingInProgress = false;
        LoadingSceneManager::lastLoadedLevel.clear();
    }
    void TearDown() override {
        Input::Reset();
        EngineTest::TearDown();
        Assets::SetOverlay("");
        Assets::SetRoot("");
        Templates::ClearCache();
        LevelGenerator::ClearRoomInfoCache();
    }

    // Stores the run, loads the "Game" scene with the fixture rooms and plays until the knight stands at the
    // first brazier.
    void Start(const StoredRun& run = {}) {
        Profiler::SetCharacterInt("LevelID", 5);  // past the tutorial levels
        Profiler::SetCharacterInt("Hearts", run.hearts);
        Profiler::SetCharacterInt("Gold", run.gold);
        Profiler::SetCharacterInt("KnivesLevel", run.knives);
        Profiler::SetCharacterInt("ImmortalsLevel", run.immortals);
        Profiler::SetCharacterInt("JumpsLevel", run.jumps);
        Profiler::SetCharacterString("Orbs", run.orbs);
        Profiler::SetCharacterString("StatusEffects", run.statusEffects);
        SceneManager::Get().LoadScene("Game");
        Frames(1);
        // These runs play the level itself: its boon chooser is put away before it offers anything (nor draws
        // from the random source), so nothing runs the level's title either.
        if (TemporaryBuffUI* boons = TemporaryBuffUI::chooser.get()) {
            ASSERT_FALSE(boons->isOffering());
            boons->gameObject()->SetActive(false);
        }
        // The rules object lives for the process; here it must not start the boot's move to the menu.
        GameObject::Create("Rules")->AddComponent<GameRules>()->SetEnabled(false);
        // The scene's own generator, on the fixture rooms.
        generator = LevelGenerator::currentLevel.get();
        ASSERT_NE(generator, nullptr);
        generator->startBoxiesBase = {"rooms/KnightStart"};
        generator->middleBoxiesBase = {"rooms/KnightMiddle"};
        generator->endBoxiesBase = {"rooms/KnightEnd"};
        knight = Character::active.get();
        ASSERT_NE(knight, nullptr);
        panel = knight->GameOverUI.get();
        ASSERT_NE(panel, nullptr) << "the scene's game-over panel";
        ASSERT_FALSE(panel->activeSelf());
        LevelGenerator::GenerateLevel();
        for (int i = 0; i < 30 && !generator->isGenerated; ++i) Frames(1);
        ASSERT_TRUE(generator->isGenerated);
        Frames(40);  // lands and the respawn freeze runs out
    }

    Vector3 At() const { return knight->transform()->position(); }
    float Height() const { return At().y - kFloor; }
    GameObject* Find(const char* name) const { return GameObject::Find(name); }
    // A part of the scene's game-over panel by its path below the panel.
    GameObject* PanelPart(const char* path) const {
        Transform* t = panel->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    std::string PanelText(const char* path) const {
        GameObject* part = PanelPart(path);
        Text* text = part ? part->GetComponent<Text>() : nullptr;
        return text ? text->text : "<no text>";
    }
    LevelBox* Room(int i) const { return generator->levelBoxes[i].get(); }

    void Hold(Key k) { Input::SetKey(k, true); }
    void Release(Key k) { Input::SetKey(k, false); }
    // Plays `frames` frames, calling `each` after every one.
    void Play(int frames, const std::function<void()>& each = {}) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            if (each) each();
        }
    }
    // Holds a key until `done` holds (or `limit` frames pass); false when it never did.
    bool HoldUntil(Key k, const std::function<bool()>& done, int limit = 1200) {
        Hold(k);
        bool ok = false;
        for (int i = 0; i < limit && !(ok = done()); ++i) Frames(1);
        Release(k);
        return ok;
    }
    // A room move or respawn slides the black slides; the knight lands at their middle.
    void WaitSlides() {
        for (int i = 0; i < 240 && UIBlackslides::isSliding(); ++i) Frames(1);
    }
    void Tap(Key k) {
        Hold(k);
        Frames(1);
        Release(k);
    }
    // An enemy shot from `offset` beside the knight, flying at him.
    void Shoot(float offsetX = 3) {
        Vector3 from = At() + Vector3(offsetX, 0.8f, 0);
        GameObject* arrow = Spawn("fixture/Arrow", from);
        ASSERT_NE(arrow, nullptr);
        arrow->GetComponent<Bullet>()->SetDirection({offsetX > 0 ? -8.0f : 8.0f, 0, 0});
    }
    BrazierCheckpoint* Brazier(const char* name) const {
        GameObject* g = Find(name);
        return g ? g->GetComponent<BrazierCheckpoint>() : nullptr;
    }
    std::size_t Knives() const { return World::Get().FindObjectsOfType<CharacterKnife>().size(); }

    LevelGenerator* generator = nullptr;
    Character* knight = nullptr;
    GameObject* panel = nullptr;
};

}  // namespace knighttest
