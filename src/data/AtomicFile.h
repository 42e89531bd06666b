// Whole-file writes that never leave a half-written file behind.
#pragma once

#include <string>
#include <string_view>

namespace game {

// Writes `content` to a temporary file beside `path`, flushes it to disk and renames it over `path`.
// Either the old file or the complete new one is there afterwards. False (with `error` set) on failure.
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error = nullptr);

}  // namespace game
