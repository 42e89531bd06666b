// Shared by the fuzzing harnesses: a quiet engine, and a scratch asset folder for parsers that read files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzz {

// Once per process: no log lines on stderr (they would drown the fuzzer's own), headless drivers, and the
// game's assets as the root, so that templates named by the input resolve as in the game.
void Init();
// A folder of this process that the harness may write inputs into.
const std::string& Scratch();
// Writes `data` to Scratch()/relative and returns the absolute path.
std::string WriteScratch(const std::string& relative, std::string_view data);
inline std::string_view Text(const uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
