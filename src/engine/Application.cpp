/*
 * Keeps the quit request and the exit status as shared flags, and answers questions about the host
 * from the environment and sysconf. Quitting only records the wish: nothing here ends the process,
 * so the running loop has to poll QuitRequested and pass on ExitCode.
 */
#include "engine/Application.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace engine::Application {
namespace {
std::atomic<bool> quit{false};
std::atomic<int> exitCode{0};
}  // namespace

// Leaves the exit code as it is: 0 unless an earlier call set one.
void Quit() { quit = true; }
void Quit(int code) {
    // Stored before the flag, so a thread that sees the request also sees its status.
    exitCode = code;
    quit = true;
}
bool QuitRequested() { return quit; }
int ExitCode() { return exitCode; }
void ResetQuit() {
    quit = false;
    exitCode = 0;
}

std::string SystemLanguage() {
    const char* vars[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};
    std::string locale;
    for (const char* v : vars)
        if (const char* s = std::getenv(v); s && *s && std::strcmp(s, "C") != 0 && std::strcmp(s, "POSIX") != 0) {
            locale = s;
            break;
        }
    if (locale.empty()) return "English";
    // pt_BR.UTF-8 gives code pt and region BR, hence Portuguese; zh_TW.UTF-8 gives zh and TW,
    // hence ChineseTraditional.
    std::string code = locale.substr(0, locale.find_first_of("_.@:"));
    std::string region = locale.find('_') != std::string::npos ? locale.substr(locale.find('_') + 1, 2) : "";
    static const std::pair<const char*, const char*> table[] = {
        {"en", "English"},    {"ru", "Russian"},   {"de", "German"},    {"fr", "French"},     {"es", "Spanish"},
        {"it", "Italian"},    {"pt", "Portuguese"}, {"ja", "Japanese"}, {"ko", "Korean"},     {"uk", "Ukrainian"},
        {"be", "Belarusian"}, {"pl", "Polish"},    {"tr", "Turkish"},   {"nl", "Dutch"},      {"sv", "Swedish"},
        {"fi", "Finnish"},    {"cs", "Czech"},     {"ar", "Arabic"},    {"he", "Hebrew"},     {"el", "Greek"},
        {"hu", "Hungarian"},  {"da", "Danish"},    {"no", "Norwegian"}, {"nb", "Norwegian"},  {"ro", "Romanian"},
        {"id", "Indonesian"}, {"vi", "Vietnamese"}, {"th", "Thai"},     {"bg", "Bulgarian"},  {"sk", "Slovak"},
    };
    if (code == "zh") return region == "TW" || region == "HK" ? "ChineseTraditional" : "ChineseSimplified";
    for (auto& [c, name] : table)
        if (code == c) return name;
    return "Unknown";
}

int SystemMemorySize() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    // Widened before multiplying, so the byte count does not overflow where long has 32 bits:
    // 2097152 pages of 4096 bytes give 8192.
    return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

}  // namespace engine::Application
