// The boot to an interactive menu, in a fresh process each time (see BootBench.cpp).
#pragma once

namespace bench {
inline constexpr const char* kBootChildFlag = "--boot-child";
// Boots the game as a player starts it and prints the seconds it took until the menu takes a tap.
int RunBootChild(int argc, char** argv);
}  // namespace bench
