// Start-up and shut-down of the game around the frame loop.
#pragma once

namespace app {

// Opens the save store, starts the engine services and loads the first scene.
bool Boot();
// Tells every object the game is quitting, flushes the save store, stops the services.
void Shutdown();

}  // namespace app
