// The paging state of the tournament table: which page is shown, which holds the player, which is last.
// Every page arrives through TorvelService::GetRows and is handed to `PageLoaded` as rows.
//
// The board lives in a shared_ptr: an answer that arrives after the board was replaced is dropped.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "online/ScoreRow.h"

namespace engine {
class Component;
class JsonDocument;
}  // namespace engine

namespace game {

class TorvelLeaderBoard : public std::enable_shared_from_this<TorvelLeaderBoard> {
public:
    using PageLoadedCallback = std::function<void(const std::vector<ScoreRow>&, TorvelLeaderBoard&)>;

    bool IsLeaderboardLoaded = false;
    int CurrentPage = 1;
    int LastPage = 0;
    int PlayerPage = 1;
    PageLoadedCallback PageLoaded;
    std::vector<ScoreRow> Page;

    // Makes a board and asks for its first page: the page that holds the player.
    static std::shared_ptr<TorvelLeaderBoard> Create(PageLoadedCallback pageLoaded);

    // Each asks for a page only when the page changes. The caller is not used.
    void NextPage(engine::Component* caller);
    void PreviousPage(engine::Component* caller);
    void ToFirstPage(engine::Component* caller);
    void ToLastPage(engine::Component* caller);
    // Goes to the player's page and then runs `callback`; nothing at all on the player's page already.
    void ToPlayerPage(engine::Component* caller, std::function<void()> callback);

    void LoadLeaderBoard();
    // The page handler: the parsed answer of a page request (null when the server sent none).
    void OnPage(const std::shared_ptr<const engine::JsonDocument>& answer);

private:
    TorvelLeaderBoard() = default;
    void GoTo(int page);
};

}  // namespace game
