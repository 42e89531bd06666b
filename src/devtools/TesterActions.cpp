/*
 * Lets a tester push the knight into a chosen state at once, each action being a plain function
 * that returns whether it found something to act on. An action first fetches the active knight,
 * then hits him, reports him, or picks a target and hands it to one shared placement step. A table
 * pairs names with these functions, so running by name and calling directly take the same path.
 */
#include "devtools/TesterActions.h"

#include <cstdio>
#include <limits>

#include "engine/Log.h"
#include "engine/World.h"
#include "fx/CameraManager.h"
#include "game/character/Character.h"
#include "game/enemies/Unit.h"
#include "game/flow/GameRules.h"
#include "game/level/ExitDoor.h"
#include "game/level/LevelBox.h"
#include "game/level/LevelGenerator.h"
#include "game/world/BrazierCheckpoint.h"

namespace game::devtools {

namespace {

// Null means the action must stop; the warning is already logged here, so callers just return
// false.
Character* Knight(const char* action) {
    Character* knight = Character::active.get();
    if (!knight) engine::Log::Warning(std::string("[Dev] ") + action + ": no knight in this scene");
    return knight;
}

// Straight to a spot of a room, without the room move's slide: the room becomes the current one for the
// camera and the enemies, as at the end of a slide.
bool PlaceKnight(Character* knight, LevelBox* room, engine::Vector3 at, const char* action) {
    // Checked before anything is changed, so a refused placement leaves the knight, the room and
    // the camera as they were.
    if (knight->isBetweenRooms()) {
        engine::Log::Warning(std::string("[Dev] ") + action + ": the knight is on his way to another room");
        return false;
    }
    knight->SetVelocity({});
    knight->transform()->SetPosition(at);
    // Without a room the knight and the camera still move, but the current room stays what it was.
    if (room) {
        knight->currentLevelBoxID = room->levelBoxID;
        LevelGenerator::SetCurrentBox(room);
        Unit::CharacterMovedEvent(room);
    }
    CameraManager::SetCameraPosition(at);
    return true;
}

}  // namespace

bool HurtKnight() {
    Character* knight = Knight("hurt");
    if (!knight) return false;
    // The hit comes from half a unit in front of him: at x=3 the source is x=2.5 when he faces
    // left and 3.5 when he faces right.
    knight->TakeDamage(knight->transform()->position() + engine::Vector3(knight->isTurnedLeft() ? -0.5f : 0.5f, 0, 0));
    return true;
}

bool MoveKnightToColdBrazier() {
    Character* knight = Knight("brazier");
    if (!knight) return false;
    const engine::Vector3 from = knight->transform()->position();
    BrazierCheckpoint* best = nullptr;
    bool bestInMain = false;
    float bestDistance = std::numeric_limits<float>::max();
    BrazierCheckpoint::checkpoints.ForEach([&](BrazierCheckpoint* b) {
        if (b->isShutdown || !b->gameObject()->activeInHierarchy()) return;
        LevelBox* room = Interactable::GetRootLevelBox(b->transform()->parent());
        // A brazier with no room counts as being in a main room; a negative levelBoxID marks a
        // side room.
        const bool inMain = !room || room->levelBoxID >= 0;
        const float distance = engine::Vector3::Distance(b->transform()->position(), from);
        // Main beats side whatever the distance, which decides only within the same kind. With a
        // side brazier at distance 2, then main ones at 12 and 7, the choice goes 2, 12, 7, and a
        // later side one at 1 is passed over.
        if (!best || (inMain && !bestInMain) || (inMain == bestInMain && distance < bestDistance)) {
            best = b;
            bestInMain = inMain;
            bestDistance = distance;
        }
    });
    if (!best) {
        engine::Log::Warning("[Dev] brazier: every brazier of the level is lit");
        return false;
    }
    const engine::Vector3 at = best->transform()->position();
    char line[120];
    std::snprintf(line, sizeof line, "[Dev] brazier: to the cold brazier at x=%.2f y=%.2f", at.x, at.y);
    engine::Log::Info(line);
    return PlaceKnight(knight, Interactable::GetRootLevelBox(best->transform()->parent()), at + engine::Vector3(0.35f, 0, 0),
                       "brazier");
}

bool MoveKnightToExitDoor() {
    Character* knight = Knight("exit");
    if (!knight) return false;
    for (ExitDoor* door : engine::FindObjectsOfType<ExitDoor>()) {
        // The first unused door found is taken, without comparing distances.
        if (door->used()) continue;
        return PlaceKnight(knight, Interactable::GetRootLevelBox(door->transform()->parent()),
                           door->transform()->position(), "exit");
    }
    engine::Log::Warning("[Dev] exit: the level has no exit door left to take");
    return false;
}

bool ReportKnight() {
    Character* knight = Knight("report");
    if (!knight) return false;
    const engine::Vector3 at = knight->transform()->position();
    char line[200];
    std::snprintf(line, sizeof line, "[Dev] knight x=%.2f y=%.2f room=%d hearts=%d gold=%d level=%d%s%s", at.x, at.y,
                  knight->currentLevelBoxID, knight->hearts(), knight->gold(), GameRules::currentLevelID(),
                  knight->isGameOver() ? " game over" : "", knight->isVictory ? " victory" : "");
    engine::Log::Info(line);
    return true;
}

namespace {
struct Named {
    std::string_view name;
    bool (*run)();
};
constexpr Named kActions[] = {
    {"hurt", HurtKnight}, {"brazier", MoveKnightToColdBrazier}, {"exit", MoveKnightToExitDoor}, {"report", ReportKnight}};
}  // namespace

bool IsTesterAction(std::string_view name) {
    for (const Named& a : kActions)
        if (a.name == name) return true;
    return false;
}

// False means either an unknown name or an action that found nothing to act on; IsTesterAction
// tells the two apart without running anything.
bool RunTesterAction(std::string_view name) {
    for (const Named& a : kActions)
        if (a.name == name) return a.run();
    engine::Log::Warning("[Dev] no tester action '" + std::string(name) + "'");
    return false;
}

}  // namespace game::devtools
