#include "engine/host/GameServices.h"

#include "engine/Log.h"

namespace engine::host {
namespace {
GameServices* installed = nullptr;
}

GameServices& GameServices::Get() { return installed ? *installed : DesktopGameServices::Standin(); }

// Only the pointer is kept, so the client must outlive its use here or be replaced first.
void GameServices::Set(GameServices* services) { installed = services; }

DesktopGameServices& DesktopGameServices::Standin() {
    static DesktopGameServices s;
    return s;
}

void DesktopGameServices::LoadScores(const std::string& leaderboardId,
                                     std::function<void(std::optional<LeaderboardData>)> done) {
    if (!done) return;
    auto it = leaderboards.find(leaderboardId);
    if (it == leaderboards.end()) {
        done(std::nullopt);
        return;
    }
    LeaderboardData data;
    data.scores = it->second;
    for (const auto& s : it->second)
        if (s.userId == playerId) data.localScore = s;
    // An entry in localScores wins over the player's row found among the top scores. With neither,
    // localScore stays empty.
    if (auto local = localScores.find(leaderboardId); local != localScores.end()) data.localScore = local->second;
    done(std::move(data));
}

void DesktopGameServices::LoadUsers(const std::vector<std::string>& ids,
                                    std::function<void(std::vector<UserProfile>)> done) {
    if (!done) return;
    std::vector<UserProfile> found;
    for (const auto& id : ids) {
        // The local player's current name wins over an entry in `users`. Results follow the order
        // of `ids`, and a repeated id is answered twice.
        if (id == playerId) found.push_back({id, userName});
        else if (auto it = users.find(id); it != users.end()) found.push_back({id, it->second});
    }
    done(std::move(found));
}

void DesktopGameServices::ShowLeaderboardUI(const std::string& leaderboardId) {
    if (showLeaderboard) showLeaderboard(leaderboardId);
    else Log::Info("[GameServices] no leaderboard window to show " + leaderboardId);
}

}  // namespace engine::host
