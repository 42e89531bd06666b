/*
 * Gathers the score server settings and the desktop player's identity, then puts them into force.
 * Load layers its sources from weakest to strongest: built-in defaults, the settings file,
 * environment variables, launch options. Apply passes the result to the HTTP layer, checks the URL
 * and stores the settings that Get returns. A missing or malformed file only logs a warning, and
 * the later sources still count.
 */
#include "online/ScoreServerSettings.h"

#include <cstdlib>

#include "engine/Assets.h"
#include "engine/Http.h"
#include "engine/JsonDocument.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/host/GameServices.h"

namespace game {
namespace {

// Built on first use, so it does not depend on the order in which globals are initialised. Get
// hands out a reference to this one object, so Apply changes what earlier callers see through
// theirs.
ScoreServerSettings& current() {
    static ScoreServerSettings s;
    return s;
}

void FromEnvironment(const char* name, std::string& out) {
    // An unset or empty variable leaves the value from the earlier source, so a setting cannot be
    // blanked this way.
    if (const char* v = std::getenv(name); v && *v) out = v;
}

void ReadText(const engine::JsonNode& group, const char* name, std::string& out) {
    // A missing member or one that is not a string keeps the previous value.
    if (auto v = group.Find(name); v && v->IsString()) out = v->TextValue();
}

void ReadSeconds(const engine::JsonNode& group, const char* name, double& out) {
    // Zero, negative and non-numeric values are passed over, which keeps the default timeout.
    if (auto v = group.Find(name); v && v->AsDouble() && *v->AsDouble() > 0) out = *v->AsDouble();
}

// The file's two groups: the score server, and the desktop stand-in's local player.
void ReadFile(const engine::JsonDocument& doc, ScoreServerSettings& s, std::string& playerId, std::string& userName) {
    if (auto server = doc.Root().Find("scoreServer")) {
        ReadText(*server, "host", s.host);
        ReadText(*server, "password", s.password);
        ReadText(*server, "caFile", s.caFile);
        ReadSeconds(*server, "connectTimeoutSeconds", s.connectTimeoutSeconds);
        ReadSeconds(*server, "totalTimeoutSeconds", s.totalTimeoutSeconds);
    }
    if (auto services = doc.Root().Find("gameServices")) {
        ReadText(*services, "playerId", playerId);
        ReadText(*services, "userName", userName);
    }
}

}  // namespace

const ScoreServerSettings& ScoreServerSettings::Get() { return current(); }

bool ScoreServerSettings::Apply(ScoreServerSettings settings) {
    while (!settings.host.empty() && settings.host.back() == '/') settings.host.pop_back();
    // Starts from the HTTP settings in force and replaces three fields, so the others keep their
    // values.
    engine::Http::Settings http = engine::Http::GetSettings();
    http.caFile = settings.caFile;
    http.connectTimeoutSeconds = settings.connectTimeoutSeconds;
    http.totalTimeoutSeconds = settings.totalTimeoutSeconds;
    engine::Http::SetSettings(http);
    std::string why;
    // Must come before the move below, which empties the local settings. The complete rating URL
    // is tested, not the bare host.
    bool allowed = engine::Http::IsAllowedUrl(settings.RatingUrl(), &why);
    // Stored even when the URL is refused; the caller learns of that from the return value.
    current() = std::move(settings);
    if (!allowed) engine::Log::Error("[TorvelService] the score server host is refused: " + why);
    return allowed;
}

bool ScoreServerSettings::Load() {
    ScoreServerSettings s;
    std::string playerId, userName;
    std::string text, error;
    const std::string path = engine::Assets::Path("settings/online.json");
    if (!engine::Assets::ReadText(path, text)) {
        engine::Log::Warning("[TorvelService] no score server settings at " + path);
    } else if (auto doc = engine::JsonDocument::Parse(text, &error); !doc) {
        engine::Log::Warning("[TorvelService] " + path + " is not JSON: " + error);
    } else {
        ReadFile(*doc, s, playerId, userName);
    }
    FromEnvironment("BRAZIER_SCORE_HOST", s.host);
    FromEnvironment("BRAZIER_SCORE_PASSWORD", s.password);
    FromEnvironment("BRAZIER_SCORE_CA_FILE", s.caFile);
    const auto& options = engine::LaunchOptions::Get();
    // Launch options come after the environment and so override it; the password has no launch
    // option here.
    if (!options.scoreServer.empty()) s.host = options.scoreServer;
    if (!options.scoreCa.empty()) s.caFile = options.scoreCa;

    FromEnvironment("BRAZIER_PLAYER_ID", playerId);
    FromEnvironment("BRAZIER_PLAYER_NAME", userName);
    // The login name is a last resort, used only when neither the file nor BRAZIER_PLAYER_NAME
    // gave a name.
    if (userName.empty()) FromEnvironment("USER", userName);
    auto& standin = engine::host::DesktopGameServices::Standin();
    if (!playerId.empty()) standin.playerId = playerId;
    if (!userName.empty()) standin.userName = userName;
    // The result tells whether the host was allowed, not whether the file was found.
    return Apply(std::move(s));
}

}  // namespace game
