/*
 * Keeps the position in a paged table and asks the service for one page at a time. Create sends
 * the first request. The turn methods change CurrentPage through GoTo, and LoadLeaderBoard asks
 * for whatever CurrentPage then holds. Answers come back to OnPage, which stores the rows and
 * passes them to PageLoaded; the first non-null answer also sets the page numbers that later turns
 * rely on.
 */
#include "online/TorvelLeaderBoard.h"

#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "online/TorvelService.h"

namespace game {

std::shared_ptr<TorvelLeaderBoard> TorvelLeaderBoard::Create(PageLoadedCallback pageLoaded) {
    // weak_from_this works only once a shared_ptr owns the board, so loading starts here and not
    // in the constructor.
    std::shared_ptr<TorvelLeaderBoard> board(new TorvelLeaderBoard());
    board->PageLoaded = std::move(pageLoaded);
    board->CurrentPage = 1;
    board->PlayerPage = 1;
    engine::Log::Info("[TorvelLeaderboard] first load is started!");
    board->LoadLeaderBoard();
    return board;
}

void TorvelLeaderBoard::LoadLeaderBoard() {
    std::weak_ptr<TorvelLeaderBoard> self = weak_from_this();
    // Until the first answer says where the player stands, ask for the player's page.
    TorvelService::GetRows(
        [self](std::shared_ptr<const engine::JsonDocument> answer) {
            if (auto board = self.lock()) board->OnPage(answer);
        },
        !IsLeaderboardLoaded, CurrentPage);
}

void TorvelLeaderBoard::OnPage(const std::shared_ptr<const engine::JsonDocument>& answer) {
    if (!answer) {
        engine::Log::Error("[TorvelService] Error: the server responded with an DB error!");
        return;
    }
    std::vector<ScoreRow> rows = ReadPageRows(*answer);
    for (std::size_t i = 0; i < rows.size(); ++i)
        engine::Log::Info("[TorvelBoard] row #" + std::to_string(i) + " place:" + std::to_string(rows[i].Place));
    // The first answer alone sets the page numbers: player page 7 of 12 gives CurrentPage and
    // PlayerPage 7 and LastPage 12. Later answers replace just the rows.
    if (!IsLeaderboardLoaded) {
        engine::Log::Info("[TorvelLeaderboard] first load is ended!");
        int playerPage = 1, lastPage = 0;
        ReadPageNumbers(*answer, playerPage, lastPage);
        LastPage = lastPage;
        CurrentPage = PlayerPage = playerPage;
        IsLeaderboardLoaded = true;
        engine::Log::Info("[TorvelLeaderboard] currentPage:" + std::to_string(CurrentPage) +
                          " |PlayerPage:" + std::to_string(PlayerPage));
    }
    Page = std::move(rows);
    if (PageLoaded) PageLoaded(Page, *this);
}

// CurrentPage moves before the request goes out, because LoadLeaderBoard reads the page number
// from it.
void TorvelLeaderBoard::GoTo(int page) {
    if (page == CurrentPage) return;
    CurrentPage = page;
    LoadLeaderBoard();
}

void TorvelLeaderBoard::NextPage(engine::Component*) {
    if (CurrentPage < LastPage) GoTo(CurrentPage + 1);
}

void TorvelLeaderBoard::PreviousPage(engine::Component*) {
    if (CurrentPage > 1) GoTo(CurrentPage - 1);
}

void TorvelLeaderBoard::ToFirstPage(engine::Component*) { GoTo(1); }

void TorvelLeaderBoard::ToLastPage(engine::Component*) { GoTo(LastPage); }

// `callback` runs as soon as the request is handed on, not when the page arrives.
void TorvelLeaderBoard::ToPlayerPage(engine::Component*, std::function<void()> callback) {
    if (PlayerPage == CurrentPage) return;
    GoTo(PlayerPage);
    if (callback) callback();
}

}  // namespace game
