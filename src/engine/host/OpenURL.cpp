/*
 * Checks an address, remembers it, then starts xdg-open as a separate process, or just logs in a
 * headless run. True means the opener was started or the run is headless, not that a page was
 * shown.
 */
#include "engine/host/OpenURL.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>

#include "engine/LaunchOptions.h"
#include "engine/Log.h"

extern char** environ;

namespace engine::host {

namespace {
std::string lastOpened;

bool IsWebAddress(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    return scheme && std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; });
}
}  // namespace

bool OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        Log::Warning("[Host] not a web address, not opened: " + url.substr(0, 200));
        return false;
    }
    lastOpened = url;
    if (LaunchOptions::Get().headless) {
        Log::Info("[Host] would open " + url);
        return true;
    }
    char opener[] = "xdg-open";
    std::string arg = url;
    char* argv[] = {opener, arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, opener, nullptr, nullptr, argv, environ) != 0) {
        Log::Warning("[Host] no browser opener (xdg-open) on this system");
        return false;
    }
    // The opener hands the address over and ends at once; it is reaped without waiting on it.
    waitpid(pid, nullptr, WNOHANG);
    return true;
}

const std::string& LastOpenedURL() { return lastOpened; }

}  // namespace engine::host
