/*
 * Turns relative asset names into paths and reads whole files. The root is found on first use and
 * then kept, while an optional overlay directory is asked first for each name. Both live in
 * function-local statics, so they are ready even for callers that run during static
 * initialisation.
 */
#include "engine/Assets.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine::Assets {
namespace fs = std::filesystem;

namespace {
std::string& RootStorage() {
    static std::string root;
    return root;
}
std::string Discover() {
    if (const char* env = std::getenv("BRAZIER_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Climbs from the program's directory: /opt/game/bin/app tries /opt/game/bin, /opt/game,
        // then /opt. The file system root itself is not tried.
        for (fs::path dir = exe.parent_path(); !dir.empty() && dir != dir.root_path(); dir = dir.parent_path()) {
            if (fs::is_directory(dir / "assets" / "scenes", ec)) return (dir / "assets").string();
        }
    }
#ifdef BRAZIER_SOURCE_DIR
    return std::string(BRAZIER_SOURCE_DIR) + "/assets";
#else
    return "assets";
#endif
}
}  // namespace

const std::string& Root() {
    std::string& r = RootStorage();
    // Empty means not yet known, so SetRoot with an empty string brings the search back on the
    // next call.
    if (r.empty()) r = Discover();
    return r;
}

void SetRoot(std::string root) { RootStorage() = std::move(root); }

namespace {
std::string& OverlayStorage() {
    static std::string overlay;
    return overlay;
}
}  // namespace

void SetOverlay(std::string dir) { OverlayStorage() = std::move(dir); }
const std::string& Overlay() { return OverlayStorage(); }

std::string Path(std::string_view relative) {
    if (const std::string& overlay = OverlayStorage(); !overlay.empty()) {
        std::string candidate = overlay + "/" + std::string(relative);
        std::error_code ec;
        if (fs::exists(candidate, ec)) return candidate;
    }
    // Not checked for existence; a missing file shows up only when it is opened.
    return Root() + "/" + std::string(relative);
}

bool ReadText(const std::string& path, std::string& out) {
    // A directory opens as a stream and reads as nothing; it is not a file of that name.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    // The input stream is tested, not ss: an empty file sets only the fail bit of ss and still
    // counts as read, giving empty text.
    if (in.bad()) return false;
    out = ss.str();
    return true;
}

}  // namespace engine::Assets
