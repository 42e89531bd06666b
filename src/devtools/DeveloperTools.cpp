/*
 * Supplies the actions behind the developer panel and the small components that go with it. Create
 * builds one object carrying them, Awake registers it and fills the action list, and UseToolWithID
 * runs an entry by its position. Entries that need the knight look it up when they run, not when
 * the list is built, so the list outlives any one knight. FPSCounter and CustomGUI publish static
 * state for whoever draws the labels, while TimeScaleEditor writes the engine's time scale
 * directly.
 */
#include "devtools/DeveloperTools.h"

#include <cmath>
#include <cstdio>

#include "devtools/DevTestComponents.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/host/GameServices.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "fx/CameraManager.h"
#include "game/character/Character.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelGenerator.h"
#include "game/progression/UIAchievementsUnlockManager.h"
#include "game/progression/UICharacterSpellsManager.h"
#include "game/world/BrazierCheckpoint.h"
#include "online/TorvelService.h"
#include "publisher/UIADLoading.h"
#include "ui/UIDialogs.h"
#include "ui/UILevelDeath.h"
#include "ui/UILevelEnd.h"
#include "ui/UITutorial.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(DeveloperTools)
BRAZIER_REGISTER_COMPONENT(FPSCounter)
BRAZIER_REGISTER_COMPONENT(UICharacterDebug)
BRAZIER_REGISTER_COMPONENT(TimeScaleEditor)
BRAZIER_REGISTER_COMPONENT(CustomGUI)
BRAZIER_REGISTER_COMPONENT(cesa)
BRAZIER_REGISTER_COMPONENT(cesb)
BRAZIER_REGISTER_COMPONENT(cesd)
BRAZIER_REGISTER_COMPONENT(cesddd)
BRAZIER_REGISTER_COMPONENT(ceseBase)
BRAZIER_REGISTER_COMPONENT(DeveloperNote)
BRAZIER_REGISTER_COMPONENT(DummyScript)

namespace {
Character* Knight() { return Character::active.get(); }

// Works on the stored level number, so it needs no knight: a stored 12 with n = 5 becomes 17.
void AddLevels(int n) { Profiler::SetCharacterInt("LevelID", Profiler::GetCharacterInt("LevelID") + n); }

// Gold for the knight, or for the stored run when there is none (the menu).
void AddGold(int amount) {
    if (Character* k = Knight()) k->ChangeGold(amount, false);
    else Profiler::SetCharacterInt("Gold", Profiler::GetCharacterInt("Gold") + amount);
}

// Unlike gold, items, effects and orbs have no fallback to the stored run: without a knight these
// helpers do nothing.
void GiveItem(ItemID id) {
    if (Character* k = Knight()) k->AddItem(id, nullptr, true);
}
void GiveEffect(StatusEffect e) {
    if (Character* k = Knight()) k->AddStatusEffect(e, true);
}
void GiveOrb(OrbElement o) {
    if (Character* k = Knight()) k->AddOrb(o, true);
}
}  // namespace

// ---- the panel

DeveloperTools* DeveloperTools::Create() {
    // The reference is set by Awake, not here, so a repeated call finds the panel only once its
    // Awake has run.
    if (DeveloperTools* t = developerTools.get()) return t;
    engine::GameObject* go = engine::GameObject::Create("DeveloperTools");
    engine::DontDestroyOnLoad(go);
    go->AddComponent<FPSCounter>();
    go->AddComponent<UICharacterDebug>();
    go->AddComponent<CustomGUI>();
    return go->AddComponent<DeveloperTools>();
}

void DeveloperTools::Awake() {
    if (developerTools && developerTools.get() != this) {
        // A second panel removes its whole object, sibling components included, and returns before
        // building any actions.
        engine::Destroy(gameObject());
        return;
    }
    developerTools = this;
    engine::DontDestroyOnLoad(gameObject());
    BuildActions();
}

void DeveloperTools::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the panel that stays.
    if (developerTools.get() == this) developerTools.reset();
}

void DeveloperTools::ToggleToolsView() {
    toolsListShown = !toolsListShown;
    developerButtonText = toolsListShown ? "Turn Off Tools" : "Developer Tools";
}

void DeveloperTools::UseToolWithID(int id) {
    if (id < 0 || id >= static_cast<int>(actions.size())) return;
    engine::Log::Info("[DeveloperTools] " + actions[static_cast<std::size_t>(id)].title);
    // Calling an empty std::function throws, so an entry without an action is only logged.
    if (actions[static_cast<std::size_t>(id)].action) actions[static_cast<std::size_t>(id)].action();
}

void DeveloperTools::BuildActions() {
    // An action's id is its place in this sequence: "Clean Profiler" is 0 and "FPS Switch" is 3.
    // Inserting an entry shifts the ids of all that follow, which matters to callers that pass
    // fixed numbers.
    auto add = [this](const char* title, std::function<void()> action) { actions.push_back({title, std::move(action)}); };
    actions.clear();
    add("Clean Profiler", [] { Profiler::CleanAll(); });
    add("Test Show Review", [] {});
    add("Leaderboard", [] { engine::host::GameServices::Get().ShowLeaderboardUI("hard_adventure"); });
    add("FPS Switch", [] { FPSCounter::SwitchVisible(); });
    add("+1 level", [] { AddLevels(1); });
    add("+5 levels", [] { AddLevels(5); });
    add("+15 levels", [] { AddLevels(15); });
    add("Give me all", [] {
        if (Character* k = Knight()) {
            for (int i = 0; i < 7; ++i) k->AddItem(ItemID::HeartPotion, nullptr, false);
            for (StatusEffect e : {StatusEffect::GiftOfMidas, StatusEffect::Overlord, StatusEffect::Protector,
                                   StatusEffect::ShadowKnife, StatusEffect::Transmutation, StatusEffect::TrueSight})
                k->AddStatusEffect(e, false);
            for (OrbElement o : {OrbElement::Fire, OrbElement::Storm, OrbElement::Water, OrbElement::Earth, OrbElement::King})
                k->AddOrb(o, false);
            // Five gifts of 10000 make 50000 gold.
            for (int i = 0; i < 5; ++i) k->ChangeGold(10000, false);
        }
        // Outside the knight check, so the spells screen is asked for from the menu as well.
        UICharacterSpellsManager::Show();
    });
    add("Disable All UI", [this] { DisableAllUI(); });
    add("Dialogs", [] {
        std::vector<UIDialogs::DialogFrame> frames;
        for (int i = 0; i < 3; ++i) frames.emplace_back("King", i, false);
        UIDialogs::ShowDialog(std::move(frames), nullptr);
    });
    add("Force Skip 1k levels", [] { Profiler::SetCharacterInt("LevelID", 1000); });
    add("Force Skip 25 levels", [] { Profiler::SetCharacterInt("LevelID", 25); });
    add("Tutorial", [] { UITutorial::ShowTutorial("", "", nullptr, {1}); });
    add("Show/hide tournament table", [] { TorvelService::isEnabled = !TorvelService::isEnabled; });
    add("ADLoading Hide", [] {
        if (UIADLoading* overlay = UIADLoading::manager.get()) overlay->SetVisible(false);
    });
    add("Add 1000 Crystals", [] {
        Profiler::SetCharacterInt("Crystals", 1000);
        Profiler::Save();
    });
    add("Add Heart Potion", [] { GiveItem(ItemID::HeartPotion); });
    add("Add All Items", [] {
        for (ItemID id : {ItemID::Gold, ItemID::GoldenKey, ItemID::HeartPotion, ItemID::BrokenSword, ItemID::GoldenCandle,
                          ItemID::GoldenIngot, ItemID::GoldenCup, ItemID::GoldenCrown})
            GiveItem(id);
    });
    add("Add All Status Effects", [] {
        for (StatusEffect e : {StatusEffect::DeathBet, StatusEffect::GiftOfMidas, StatusEffect::Overlord, StatusEffect::Protector,
                               StatusEffect::ShadowKnife, StatusEffect::Transmutation, StatusEffect::TrueSight})
            GiveEffect(e);
    });
    add("Set Slow Gravity 5s", [] {
        if (Character* k = Knight()) k->SetSlowTime(5);
    });
    add("Set Stun 5s", [] {
        if (Character* k = Knight()) k->SetStunTime(5);
    });
    // The notice alone: nothing is unlocked or stored.
    add("Show Achievement", [] { UIAchievementsUnlockManager::ShowAchievement(AchievementID::JourneyBeginning); });
    add("Show Death", [] { UILevelDeath::Show(); });
    // Endless: 2^31 s as a float; the frame's subtraction leaves it where it is.
    add("Endless Immortal", [] {
        // Floats just below 2^31 lie 128 apart, so taking off a frame of 0.016 s rounds back to
        // the same value.
        if (Character* k = Knight()) k->SetImmortalTime(2147483648.0f);
    });
    add("Show Victory", [] { UILevelEnd::Show(); });
    add("Spells Upgrader", [] { UICharacterSpellsManager::Show(); });
    add("Save Character", [] {
        if (Character* k = Knight()) k->SaveCharacter();
    });
    add("Respawn", [this] { Respawn(); });
    add("Add Fire Orb", [] { GiveOrb(OrbElement::Fire); });
    add("Add Fire Orb", [] { GiveOrb(OrbElement::Fire); });
    add("Add Storm Orb", [] { GiveOrb(OrbElement::Storm); });
    add("Add Water Orb", [] { GiveOrb(OrbElement::Water); });
    add("Add Earth Orb", [] { GiveOrb(OrbElement::Earth); });
    add("Add King Orb", [] { GiveOrb(OrbElement::King); });
    // Ten pickups of gold: each coin is worth 10, as on the floor.
    add("Add Gold x10", [] {
        if (Character* k = Knight()) {
            for (int i = 0; i < 10; ++i) k->AddItem(ItemID::Gold, nullptr, false);
        } else {
            Profiler::SetCharacterInt("Gold", Profiler::GetCharacterInt("Gold") + 10);
        }
    });
    add("Add Gold x10000", [] { AddGold(10000); });
}

void DeveloperTools::DisableAllUI() {
    for (engine::Canvas* c : engine::FindObjectsOfType<engine::Canvas>()) {
        // Canvases that are already off are not recorded, so the restore in Update does not switch
        // on something the game had hidden. Using the action again while it is active adds only
        // canvases enabled since, and restarts the wait.
        if (!c->enabled()) continue;
        c->SetEnabled(false);
        canvas.emplace_back(c);
    }
    pauseTime = 30;
    isPaused = true;
}

void DeveloperTools::Update() {
    // Unscaled time lets the 30 seconds run out even while the game is paused.
    if (pauseTime > 0) pauseTime -= engine::Time::unscaledDeltaTime;
    // pauseTime rests at or below zero when idle, so isPaused is what limits the restore to one
    // run per use.
    if (pauseTime <= 0 && isPaused) {
        isPaused = false;
        // A scene loaded meanwhile took some of them: those are skipped.
        for (auto& c : canvas)
            if (engine::Canvas* live = c.get()) live->SetEnabled(true);
        canvas.clear();
    }
}

void DeveloperTools::Respawn() {
    Character* k = Knight();
    BrazierCheckpoint* checkpoint = BrazierCheckpoint::GetLastActiveCheckpoint();
    // Needs both a living reference to the knight and a checkpoint already activated; otherwise
    // nothing is changed.
    if (!k || !checkpoint) return;
    LevelGenerator::SetCurrentBox(LevelGenerator::GetLevelBox(checkpoint->levelBoxID));
    // Gold, spell levels, orbs and status effects are read from the present knight and handed over
    // as arguments, so the respawned one keeps them.
    Character::RespawnCharacter(checkpoint->transform()->position(), 3, k->gold(), k->knivesLevel(), k->immortalsLevel(),
                                k->jumpsLevel(), k->GetOrbsSaveString(), k->GetStatusEffectsSaveString());
    // Looked up afresh because the respawn may have replaced the knight k points to; the new one
    // gets one second of immortality.
    if (Character* again = Knight()) again->SetImmortalTime(1);
    CameraManager::SetCameraPosition(transform()->position());
}

// ---- the frame-rate counter

void FPSCounter::Awake() {
    framesCounter = this;
    // An absent setting reads as 0, so the counter starts hidden until someone switches it on.
    isVisible = engine::SettingsStore::Get().GetInt(kSettingKey, 0) != 0;
}

void FPSCounter::Update() {
    if (!isVisible) return;
    const float dt = engine::Time::unscaledDeltaTime;
    // Reloading and counting down happen in different frames. From 0 the timer is set to 0.5, then
    // falls frame by frame; the frame that brings it to zero or below takes the sample, and the
    // next one reloads it.
    if (timer > 0) timer -= dt;
    else timer = updateInterval;
    // A frame of no length has no rate: the last one is kept.
    if (timer <= 0 && dt > 0) avgFramerate = static_cast<int>(1.0f / dt);
}

void FPSCounter::SwitchVisible() {
    isVisible = !isVisible;
    engine::SettingsStore::Get().SetInt(kSettingKey, isVisible ? 1 : 0);
    engine::SettingsStore::Get().Save();
}

std::string FPSCounter::Label() {
    char buf[48];
    // The stored rate is an integer, so the decimals read .00: 62 prints as "FPS: 62.00".
    std::snprintf(buf, sizeof buf, "FPS: %.2f", static_cast<double>(avgFramerate));
    return buf;
}

// ---- the velocity read-out

void UICharacterDebug::Describe(engine::Describer& d) { d.Field("text", text); }

std::string UICharacterDebug::Readout() {
    engine::Vector2 v;
    // With no knight, v keeps its default value, which the text relies on being zero.
    if (Character* k = Knight()) v = k->velocity();
    char buf[64];
    std::snprintf(buf, sizeof buf, "VelocityX: %.1f\nVelocityY: %.1f", static_cast<double>(v.x), static_cast<double>(v.y));
    return buf;
}

void UICharacterDebug::Update() {
    if (engine::Text* t = text.get()) t->SetText(Readout());
}

// ---- the time-scale guard and the skin

void TimeScaleEditor::OnEnable() { engine::Time::timeScale = 1; }
// Written again on each update because other code may change the scale at any time. Removing the
// component restores no earlier value; the scale stays at 1 until something else sets it.
void TimeScaleEditor::Update() { engine::Time::timeScale = 1; }

void CustomGUI::OnEnable() {
    // A later instance does not displace the one already serving.
    if (!gui) gui = this;
}
void CustomGUI::OnDisable() {
    // Only the serving instance gives up the place. One that was passed over earlier takes it only
    // when it is next enabled.
    if (gui.get() == this) gui.reset();
}

}  // namespace game
