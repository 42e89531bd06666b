// Every level opens with the boon chooser, which holds the game paused until it is answered. Benches that play
// a level decline it, as a player tapping Skip does, or they measure a game standing still.
#pragma once

#include "game/progression/TemporaryBuffUI.h"

namespace benchboons {

// Declines the chooser when it offers now; true when it did.
inline bool Decline() {
    game::TemporaryBuffUI* chooser = game::TemporaryBuffUI::chooser.get();
    if (!chooser || !chooser->isOffering()) return false;
    chooser->UnblockGame();
    return true;
}

}  // namespace benchboons
