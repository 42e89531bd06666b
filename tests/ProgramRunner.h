// Runs the real program headless and collects what it printed.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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

// `env`: "NAME=value ..." set for the program alone.
inline ProgramResult RunProgram(const std::string& args, const std::string& env = "") {
    ProgramResult r;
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
