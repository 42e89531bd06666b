// Runs the real program headless and collects what it printed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <sqlite3.h>

namespace testutil {

struct ProgramResult {
    int exitCode = -1;
    std::string output;
    bool Contains(const std::string& s) const { return output.find(s) != std::string::npos; }
};

// A fresh temporary directory per call.
inline std::string TempDir(const std::string& tag) {
    std::string tmpl = (std::filesystem::temp_directory_path() / ("brazier-" + tag + "-XXXXXX")).string();
    char* d = mkdtemp(tmpl.data());
    return d ? std::string(d) : std::string();
}

// A profile in which the privacy consent was given on an earlier start, as most runs want: the health notice
// still shows for two seconds, then the boot goes on as before.
inline void WriteAcceptedProfile(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) == SQLITE_OK)
        sqlite3_exec(db,
                     "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL, value NOT NULL);"
                     "INSERT OR REPLACE INTO prefs VALUES('Lumo_Priva', 'string', '1');",
                     nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

enum class Profile { Accepted, AsGiven };

// `env`: "NAME=value ..." set for the program alone. With Profile::Accepted, a `--profile PATH` that does not
// exist yet is made with the consent given; AsGiven leaves the file to the test (a first start shows the
// consent panel).
inline ProgramResult RunProgram(const std::string& args, const std::string& env = "", Profile profile = Profile::Accepted) {
    ProgramResult r;
    if (profile == Profile::Accepted) {
        const auto at = args.find("--profile ");
        if (at != std::string::npos) {
            const auto start = at + 10;
            std::string path = args.substr(start, args.find(' ', start) - start);
            if (path.size() > 1 && path.front() == '\'' && path.back() == '\'') path = path.substr(1, path.size() - 2);
            if (!std::filesystem::exists(path)) WriteAcceptedProfile(path);
        }
    }
    std::string cmd = (env.empty() ? "" : "env " + env + " ") + "'" + BRAZIER_BINARY + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    int status = pclose(p);
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

}  // namespace testutil
