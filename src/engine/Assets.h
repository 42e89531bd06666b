// Where the game's data lives.
#pragma once

#include <string>
#include <string_view>

namespace engine::Assets {

// The assets directory: $BRAZIER_ASSETS, else assets/ beside or above the program, else the source tree's.
const std::string& Root();
void SetRoot(std::string root);
// Root() + "/" + relative.
std::string Path(std::string_view relative);
// Whole file as text; false when it cannot be read.
bool ReadText(const std::string& path, std::string& out);

}  // namespace engine::Assets
