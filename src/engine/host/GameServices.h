// The platform's game-services client: the signed-in player, and the platform leaderboards.
//
// Phones have a real client; the desktop has a stand-in with a local player (its id and name are settings)
// and leaderboards held in memory, which the game shows in its own leaderboard window. Every answer comes
// back on the main thread, between frames or at once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine::host {

struct LeaderboardScore {
    std::string userId;
    std::int64_t value = 0;
    int rank = 0;  // 1 for the best
};

struct UserProfile {
    std::string id;
    std::string userName;
};

struct LeaderboardData {
    std::vector<LeaderboardScore> scores;       // best first
    std::optional<LeaderboardScore> localScore;  // the signed-in player's, when they have one
};

class GameServices {
public:
    virtual ~GameServices() = default;

    virtual bool IsAuthenticated() const = 0;
    // Signs in; `done(success)` follows.
    virtual void Authenticate(std::function<void(bool)> done) = 0;
    // The signed-in player's id and name ("" when not signed in).
    virtual std::string PlayerId() const = 0;
    virtual std::string UserName() const = 0;

    // Loads a leaderboard's top scores and the player's own; `done(nullopt)` when it cannot be had.
    virtual void LoadScores(const std::string& leaderboardId,
                            std::function<void(std::optional<LeaderboardData>)> done) = 0;
    // Loads the profiles of these users (unknown ids are left out).
    virtual void LoadUsers(const std::vector<std::string>& ids,
                           std::function<void(std::vector<UserProfile>)> done) = 0;
    // Asks for the platform's leaderboard screen; `show` is how the desktop opens the game's own window.
    virtual void ShowLeaderboardUI(const std::string& leaderboardId) = 0;

    // The client in use: the desktop stand-in unless another was installed.
    static GameServices& Get();
    // Installs a client (not owned; null restores the stand-in).
    static void Set(GameServices* services);
};

// The desktop stand-in: always signed in as its local player; leaderboards are whatever was put in them.
class DesktopGameServices : public GameServices {
public:
    std::string playerId = "local-player";
    std::string userName = "Player";
    // Leaderboard id -> scores (best first); missing: the leaderboard "cannot be had".
    std::map<std::string, std::vector<LeaderboardScore>> leaderboards;
    // Leaderboard id -> the local player's score when it lies outside the loaded top scores.
    std::map<std::string, LeaderboardScore> localScores;
    // User id -> name.
    std::map<std::string, std::string> users;
    // Opens the game's own leaderboard window (set by the game).
    std::function<void(const std::string& leaderboardId)> showLeaderboard;

    bool IsAuthenticated() const override { return true; }
    void Authenticate(std::function<void(bool)> done) override {
        if (done) done(true);
    }
    std::string PlayerId() const override { return playerId; }
    std::string UserName() const override { return userName; }
    void LoadScores(const std::string& leaderboardId,
                    std::function<void(std::optional<LeaderboardData>)> done) override;
    void LoadUsers(const std::vector<std::string>& ids, std::function<void(std::vector<UserProfile>)> done) override;
    void ShowLeaderboardUI(const std::string& leaderboardId) override;

    // The process's stand-in (what Get() returns while no other client is installed).
    static DesktopGameServices& Standin();
};

}  // namespace engine::host
