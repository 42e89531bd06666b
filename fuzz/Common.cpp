/*
 * Sets up the process for the fuzz harnesses once, on the first Init, and writes input files under
 * a scratch folder that Scratch creates on first use and an exit handler deletes.
 */
#include "Common.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/Assets.h"
#include "engine/Log.h"

namespace fuzz {

void Init() {
    static bool done = false;
    if (done) return;
    done = true;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    engine::Log::SetStderr(false);
    engine::Assets::SetRoot(BRAZIER_SOURCE_DIR "/assets");
}

const std::string& Scratch() {
    // Kept for the whole process (the exit handler below still needs it), and removed at exit.
    static const std::string* dir = [] {
        // The process id keeps harnesses that run side by side out of each other's files.
        auto d = std::filesystem::temp_directory_path() / ("brazier-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(*dir, ec);
        });
        return new std::string(d.string());
    }();
    return *dir;
}

std::string WriteScratch(const std::string& relative, std::string_view data) {
    std::filesystem::path p = std::filesystem::path(Scratch()) / relative;
    // The relative path may name subfolders, as "store/in.xml" does, and an output stream does not
    // create them.
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc).write(data.data(), static_cast<std::streamsize>(data.size()));
    return p.string();
}

}  // namespace fuzz
