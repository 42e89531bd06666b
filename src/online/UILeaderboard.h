// The leaderboard window: the game-services leaderboard, or the tournament table of the score server with
// its paging buttons. It reloads each time it is shown; the formatted game-services rows stay cached for
// the window's lifetime.
//
// While a table loads, the loading indicator replaces the list and the paging group. Names come from other
// players and are shown as written, never read as markup.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Describe.h"
#include "engine/Routine.h"
#include "engine/host/GameServices.h"
#include "online/ScoreRow.h"

namespace engine {
class Text;
}

namespace game {

class TorvelLeaderBoard;

class UILeaderboard : public engine::Component {
    BRAZIER_COMPONENT(UILeaderboard)
public:
    struct GoogleScore {
        std::string name;
        std::string level;
    };

    // Rows: equal-length lists; their length is the number of rows.
    std::vector<engine::Ref<engine::GameObject>> playersLines;
    std::vector<engine::Ref<engine::Text>> playersNames;
    std::vector<engine::Ref<engine::Text>> playersLevels;
    // Paging.
    engine::Ref<engine::Text> PageNumber;
    engine::Ref<engine::GameObject> NextPageButton, PreviousPageButton, LastPageButton, FirstPageButton;
    engine::Ref<engine::GameObject> PageController;
    // Loading.
    engine::Ref<engine::GameObject> leaderboardLoading;
    engine::Ref<engine::GameObject> leaderboardPlayersList;
    // Shown in the list while it holds no row (a table nobody has a score in yet, or one that did not load).
    engine::Ref<engine::GameObject> emptyList;
    // Switching.
    engine::Ref<engine::GameObject> TournamentButton, GoogleButton, TournamentTitle, GoogleTitle;

    // Game-services data.
    std::optional<engine::host::LeaderboardData> leaderboard;
    std::vector<engine::host::UserProfile> userProfiles;
    bool isUsersLoaded = false, isLeaderboardLoaded = false, isLoaded = false;

    bool isGoogleLeaderboard = true;
    std::shared_ptr<TorvelLeaderBoard> torvelLeaderBoard;
    std::vector<GoogleScore> googleScores;

    void Describe(engine::Describer& d) override;
    void OnEnable() override;
    void OnDisable() override;

    void UpdateLeaderboard();
    void UpdateTable();
    void SwitchLeaderoardGoogle();
    void SwitchLeaderoardTournament();
    void NextPage();
    void PreviousPage();
    void FirstPage();
    void LastPage();
    void PlayerPage();
    // Completion handlers of the game-services loads.
    void HandleLeaderboardLoaded(std::optional<engine::host::LeaderboardData> data);
    void OnLoadUserProfiles(std::vector<engine::host::UserProfile> profiles);

    // Closes the window.
    void Close();
    // Opens the scene's leaderboard window (the desktop game-services stand-in's leaderboard screen);
    // false when the scene has none.
    static bool Open();

    void UpdatePageController(const TorvelLeaderBoard* board);
    void LoadTournament(const std::vector<ScoreRow>& rows, TorvelLeaderBoard& board);
    int rowCount() const;

private:
    void ShowLoading();
    void HideLoading();
    void HideRows();
    void ShowRow(std::size_t i, const std::string& name, const std::string& level);
    void StartLoading();
    void TurnPage(void (TorvelLeaderBoard::*turn)(engine::Component*));
    engine::Routine LoadGoogleLeaderboard();
    engine::Routine LoadTournamentLeaderboard();

    engine::RoutineHandle loading_;
    bool leaderboardMissing_ = false;  // the platform had no leaderboard to give
};

}  // namespace game
