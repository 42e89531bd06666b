/*
 * Replaces a whole file by building the new content under a temporary name, then renaming it into
 * place. The order write, flush, close, rename matters: the target path is touched only after the
 * flush has succeeded, and a failed write, flush or rename removes the temporary file.
 */
#include "data/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace game {

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* error) {
    auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + path + ": " + std::strerror(errno);
        return false;
    };
    std::filesystem::path target(path);
    std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    // rename works only within one filesystem, so the temporary file sits beside the target.
    // mkstemp overwrites the six X characters in this string with the name it picked.
    std::string tmp = (dir / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(tmp.data());
    if (fd < 0) return fail("cannot create a temporary file");
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // The message reads errno, so it is built before close and unlink can change it.
            bool r = fail("cannot write");
            close(fd);
            unlink(tmp.c_str());
            return r;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // mkstemp creates the file 0600; a data file is an ordinary user file.
    fchmod(fd, 0644);
    if (fsync(fd) != 0 || close(fd) != 0) {
        bool r = fail("cannot flush");
        unlink(tmp.c_str());
        return r;
    }
    if (rename(tmp.c_str(), path.c_str()) != 0) {
        bool r = fail("cannot replace");
        unlink(tmp.c_str());
        return r;
    }
    // Make the rename itself durable.
    if (int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY); dfd >= 0) {
        fsync(dfd);
        close(dfd);
    }
    return true;
}

}  // namespace game
