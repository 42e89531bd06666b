// Where the score server is and how to speak to it, and who the desktop stand-in's local player is
// (BRAZIER_PLAYER_ID, BRAZIER_PLAYER_NAME). The values come, each overriding the one before, from
// assets/settings/online.json, the environment (BRAZIER_SCORE_HOST, BRAZIER_SCORE_PASSWORD,
// BRAZIER_SCORE_CA_FILE) and the command line (--score-server, --score-ca).
//
// The host must be an https:// address (plain http only to 127.0.0.1); any other host is refused with a log
// line and every request then fails at once. The password is never logged.
#pragma once

#include <string>

namespace game {

struct ScoreServerSettings {
    std::string host;      // "https://name[:port]", no path
    std::string password;  // the service password every request carries
    std::string caFile;    // a PEM authority to trust instead of the system's ("" for the system's)
    double connectTimeoutSeconds = 10;
    double totalTimeoutSeconds = 30;

    std::string RatingUrl() const { return host + "/test/"; }
    std::string SecurityUrl() const { return host + "/test/security.php"; }

    // The settings in force.
    static const ScoreServerSettings& Get();
    // Puts `settings` in force (also the HTTP client's authority and time-outs). False, after a log line,
    // when the host is not allowed; the settings are in force all the same, so every request fails.
    static bool Apply(ScoreServerSettings settings);
    // Reads the file, the environment and the command line, and applies the result.
    static bool Load();
};

}  // namespace game
