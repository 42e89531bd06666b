// Tester actions: the short cuts a tester takes to reach a state of a level at once (a lost heart, the spot
// beside a cold brazier, the exit door) and a report of the knight to check what followed. Scripts call them
// as `dev NAME` when the program runs with --dev; the developer panel calls the same functions.
#pragma once

#include <string>
#include <string_view>

namespace game::devtools {

// Each action returns false, with a log line, when there is nothing to act on (no knight, no such object).

// The knight takes a hit, as from an enemy beside him: a shield absorbs it, else a heart is lost and he goes
// back to the last lit brazier, or the game-over panel opens at 0 hearts. Ignored while he is immortal.
bool HurtKnight();
// Puts the knight on his feet beside the nearest unlit brazier of the level's main rooms (of the side rooms
// when those have none), so that standing still there asks to light it.
bool MoveKnightToColdBrazier();
// Puts the knight in the doorway of the level's exit door, which takes him in when he can win the level.
bool MoveKnightToExitDoor();
// Logs "[Dev] knight x=.. y=.. room=.. hearts=.. gold=.. level=.." (and "game over" or "victory" when so).
bool ReportKnight();

// By name: "hurt", "brazier", "exit", "report". False for an unknown name.
bool RunTesterAction(std::string_view name);
bool IsTesterAction(std::string_view name);

}  // namespace game::devtools
