// Where the game's data lives.
#pragma once

#include <string>
#include <string_view>

namespace engine::Assets {

// The assets directory: $BRAZIER_ASSETS, else assets/ beside or above the program, else the source tree's.
const std::string& Root();
void SetRoot(std::string root);
// An extra directory searched before the root (fixture rooms and templates over the real assets); "" for none.
void SetOverlay(std::string dir);
const std::string& Overlay();
// Overlay() + "/" + relative when that file exists there, else Root() + "/" + relative.
std::string Path(std::string_view relative);
// Whole file as text; false when it cannot be read.
bool ReadText(const std::string& path, std::string& out);

}  // namespace engine::Assets
