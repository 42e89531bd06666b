/*
 * Shows one window with two tables, the game-services scores and the tournament, and switches
 * between them through isGoogleLeaderboard. Each change of table goes through StartLoading, which
 * stops the running load and starts the routine for the chosen table. The game-services routine
 * polls flags that its callbacks set and keeps its finished rows in googleScores. The tournament
 * routine creates a TorvelLeaderBoard and ends; that board then delivers each page to
 * LoadTournament. Both fill the same row widgets through ShowRow, between ShowLoading and
 * HideLoading.
 */
#include "online/UILeaderboard.h"

#include <algorithm>

#include "data/Lexicon.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/ui/Text.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "online/TorvelLeaderBoard.h"
#include "online/TorvelService.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UILeaderboard)

namespace {

// An unset or vanished reference is skipped, so the callers need no checks of their own.
void SetActive(const engine::Ref<engine::GameObject>& o, bool on) {
    if (engine::GameObject* g = o.get()) g->SetActive(on);
}

std::string You() { return "(" + Lexicon::GetDef("UI.Services.You") + ")"; }

}  // namespace

// The names are separate strings, so renaming a member does not by itself change the name it is
// registered under.
void UILeaderboard::Describe(engine::Describer& d) {
    d.Field("playersLines", playersLines);
    d.Field("playersNames", playersNames);
    d.Field("playersLevels", playersLevels);
    d.Field("PageNumber", PageNumber);
    d.Field("NextPageButton", NextPageButton);
    d.Field("PreviousPageButton", PreviousPageButton);
    d.Field("LastPageButton", LastPageButton);
    d.Field("FirstPageButton", FirstPageButton);
    d.Field("PageController", PageController);
    d.Field("leaderboardLoading", leaderboardLoading);
    d.Field("leaderboardPlayersList", leaderboardPlayersList);
    d.Field("emptyList", emptyList);
    d.Field("TournamentButton", TournamentButton);
    d.Field("GoogleButton", GoogleButton);
    d.Field("TournamentTitle", TournamentTitle);
    d.Field("GoogleTitle", GoogleTitle);
    d.Op("UpdateLeaderboard", &UILeaderboard::UpdateLeaderboard);
    d.Op("UpdateTable", &UILeaderboard::UpdateTable);
    d.Op("SwitchLeaderoardGoogle", &UILeaderboard::SwitchLeaderoardGoogle);
    d.Op("SwitchLeaderoardTournament", &UILeaderboard::SwitchLeaderoardTournament);
    d.Op("NextPage", &UILeaderboard::NextPage);
    d.Op("PreviousPage", &UILeaderboard::PreviousPage);
    d.Op("FirstPage", &UILeaderboard::FirstPage);
    d.Op("LastPage", &UILeaderboard::LastPage);
    d.Op("PlayerPage", &UILeaderboard::PlayerPage);
    d.Op("Close", &UILeaderboard::Close);
}

// A row needs a line, a name and a level, so the shortest list decides: 10 lines, 10 names and 8
// levels give 8 rows. This keeps the indexing in ShowRow within all three.
int UILeaderboard::rowCount() const {
    return static_cast<int>(std::min({playersLines.size(), playersNames.size(), playersLevels.size()}));
}

// ---- showing

void UILeaderboard::OnEnable() {
    // A load left over from before must not go on filling rows while the window is being reset.
    loading_.Stop();
    HideRows();
    ShowLoading();
    isUsersLoaded = false;
    isLeaderboardLoaded = false;
    // A stored tournament email selects the tournament table, an empty one the game-services
    // table.
    isGoogleLeaderboard = Profiler::GetSettingValue("TournamentEmail").empty();
    if (TorvelService::isEnabled) {
        UpdateTable();
    } else {
        // UpdateTable is passed over here, because for the game-services table it would show the
        // button that leads to the tournament.
        SetActive(TournamentButton, false);
        SetActive(GoogleButton, false);
        SetActive(TournamentTitle, false);
        // Without the tournament the window still has its game-services table to show.
        isGoogleLeaderboard = true;
        StartLoading();
    }
}

// Stops the window's own routine. A tournament page already asked for runs on the service object
// and can still reach LoadTournament.
void UILeaderboard::OnDisable() { loading_.Stop(); }

void UILeaderboard::Close() { gameObject()->SetActive(false); }

bool UILeaderboard::Open() {
    // The search has to include inactive objects, since Close leaves the window inactive.
    UILeaderboard* window = engine::FindObjectOfType<UILeaderboard>(true);
    if (!window) return false;
    window->gameObject()->SetActive(true);
    return true;
}

// Without a PageController nothing happens, not even a load. Otherwise the page controls end up
// hidden by ShowLoading until HideLoading brings them back for the tournament.
void UILeaderboard::UpdateTable() {
    if (!PageController.get()) return;
    SetActive(PageController, !isGoogleLeaderboard);
    ShowLoading();
    // The title names the table being shown, while the button offers the other one.
    SetActive(GoogleButton, !isGoogleLeaderboard);
    SetActive(TournamentTitle, !isGoogleLeaderboard);
    SetActive(TournamentButton, isGoogleLeaderboard);
    SetActive(GoogleTitle, isGoogleLeaderboard);
    StartLoading();
}

// Chooses the table anew from the stored email, so an email entered since the window opened takes
// effect. This drops a choice made with the switch buttons.
void UILeaderboard::UpdateLeaderboard() {
    isGoogleLeaderboard = Profiler::GetSettingValue("TournamentEmail").empty();
    engine::Log::Info("[Leaderboard] Subscribed!");
    UpdateTable();
}

void UILeaderboard::SwitchLeaderoardGoogle() {
    isGoogleLeaderboard = true;
    UpdateTable();
}

void UILeaderboard::SwitchLeaderoardTournament() {
    isGoogleLeaderboard = false;
    UpdateTable();
}

// At most one load routine runs at a time, as two would write into the same rows. An inactive
// window starts none; OnEnable starts the load when it is shown again.
void UILeaderboard::StartLoading() {
    loading_.Stop();
    if (!gameObject()->activeInHierarchy()) return;
    if (isGoogleLeaderboard) loading_ = StartRoutine(LoadGoogleLeaderboard());
    else if (TorvelService::isEnabled) loading_ = StartRoutine(LoadTournamentLeaderboard());
}

void UILeaderboard::ShowLoading() {
    SetActive(leaderboardLoading, true);
    SetActive(leaderboardPlayersList, false);
    SetActive(PageController, false);
}

// The page controls come back only for the tournament, since the game-services table has no pages.
void UILeaderboard::HideLoading() {
    SetActive(leaderboardLoading, false);
    SetActive(leaderboardPlayersList, true);
    SetActive(PageController, !isGoogleLeaderboard);
}

// Turns the empty-list notice on, and the first ShowRow turns it off again. A table without rows
// thus shows the notice with no special case.
void UILeaderboard::HideRows() {
    for (auto& line : playersLines) SetActive(line, false);
    SetActive(emptyList, true);
}

// `i` must be below rowCount(); there is no check here, and the callers bound their loops by it.
void UILeaderboard::ShowRow(std::size_t i, const std::string& name, const std::string& level) {
    if (engine::Text* t = playersNames[i].get()) t->SetText(name);
    if (engine::Text* t = playersLevels[i].get()) t->SetText(level);
    SetActive(playersLines[i], true);
    SetActive(emptyList, false);
}

// ---- the game-services table

void UILeaderboard::HandleLeaderboardLoaded(std::optional<engine::host::LeaderboardData> data) {
    // Missing data still sets isLoaded, because that flag ends the polling loop in
    // LoadGoogleLeaderboard; the loop then finds leaderboardMissing_ set.
    leaderboardMissing_ = !data;
    leaderboard = std::move(data);
    isLoaded = true;
}

void UILeaderboard::OnLoadUserProfiles(std::vector<engine::host::UserProfile> profiles) {
    userProfiles = std::move(profiles);
    // Set for an empty profile list too, so the waiting routine goes on and shows the names as
    // unknown.
    isUsersLoaded = true;
}

// Runs in two waits: first for the scores, then for the profiles that turn user ids into names.
// After that it merges in the local player's score, formats the rows and keeps them.
engine::Routine UILeaderboard::LoadGoogleLeaderboard() {
    ShowLoading();
    co_await engine::WaitForSecondsRealtime(0.25f);
    HideRows();
    const std::size_t rows = static_cast<std::size_t>(rowCount());
    // Rows kept from an earlier load are shown again without asking the game services.
    if (!googleScores.empty()) {
        engine::Log::Info("[Leaderboard] Leaderboard is already loaded!");
        for (std::size_t i = 0; i < googleScores.size() && i < rows; ++i)
            ShowRow(i, googleScores[i].name, googleScores[i].level);
        HideLoading();
        SetActive(PageController, false);
        co_return;
    }
    // Both flags are reset before the requests go out. Reset afterwards, an answer that came at
    // once would be lost and the loops below would wait for good.
    isLoaded = false;
    isUsersLoaded = false;
    engine::Log::Info("[Leaderboard] Wait for authenticate");
    engine::Log::Info("[Leaderboard] Wait for leaderboard loads");
    // The answers may come after the window is gone, so the callbacks hold a reference they can
    // test instead of `this`.
    engine::Ref<UILeaderboard> self = this;
    engine::host::GameServices::Get().LoadScores(GameRules::GAME_LEADERBOARD_ID,
                                                 [self](std::optional<engine::host::LeaderboardData> data) {
                                                     if (UILeaderboard* w = self.get()) w->HandleLeaderboardLoaded(std::move(data));
                                                 });
    while (!isLoaded) co_await engine::WaitForSecondsRealtime(0.1f);
    // An empty or missing table shows as an empty list rather than as a loading indicator for good.
    if (leaderboardMissing_ || !leaderboard) {
        engine::Log::Info("[Leaderboard] Leaderboard not loaded");
        HideLoading();
        co_return;
    }
    const auto& scores = leaderboard->scores;
    if (scores.empty()) {
        engine::Log::Info("[Leaderboard] No scores in leaderboard");
        HideLoading();
        co_return;
    }
    engine::Log::Info("[Leaderboard] Wait for leaderboard users loads. Scores: " + std::to_string(scores.size()));
    std::vector<std::string> ids;
    for (const auto& s : scores) ids.push_back(s.userId);
    // The local player may be missing from the list, so the id is added for the name lookup. A
    // player who is listed is asked for twice.
    if (leaderboard->localScore) ids.push_back(leaderboard->localScore->userId);
    engine::host::GameServices::Get().LoadUsers(ids, [self](std::vector<engine::host::UserProfile> profiles) {
        if (UILeaderboard* w = self.get()) w->OnLoadUserProfiles(std::move(profiles));
    });
    while (!isUsersLoaded) co_await engine::WaitForSecondsRealtime(0.1f);

    engine::Log::Info("[Leaderboard] Prepare to show leaderboard");
    // A copy, so that inserting the local score leaves the stored leaderboard as it was received.
    std::vector<engine::host::LeaderboardScore> list = scores;
    const std::string me = engine::host::GameServices::Get().PlayerId();
    if (const auto& local = leaderboard->localScore) {
        engine::Log::Info("[Leaderboard] Player has local score");
        // Compared by user id, so that the local player does not appear twice.
        bool listed = std::any_of(list.begin(), list.end(), [&](const auto& s) { return s.userId == local->userId; });
        if (!listed) {
            if (list.size() > rows) list.pop_back();
            // The index is held between 0 and the list's size, because inserting beyond the end is
            // undefined. With 10 entries, rank 57 gives index 10, the end of the list.
            std::size_t at = static_cast<std::size_t>(std::max(0, local->rank));
            if (at > list.size()) at = list.size();
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), *local);
        }
    }
    engine::Log::Info("[Leaderboard] Format all scores");
    for (std::size_t i = 0; i < list.size() && i < rows; ++i) {
        const auto& s = list[i];
        // Stays in place when no profile carries the score's user id.
        std::string name = "<Unknown>";
        for (const auto& p : userProfiles)
            if (p.id == s.userId) name = p.userName;
        GoogleScore g;
        // A rank of 0 or below is shown as 1. The player's name is escaped so that it appears as
        // plain text, and the "you" mark is added after that.
        g.name = std::to_string(std::max(1, s.rank)) + ". " + engine::Text::Escape(name);
        if (s.userId == me) g.name += You();
        g.level = std::to_string(s.value);
        ShowRow(i, g.name, g.level);
        // The loop stops at the row count, so only rows that were shown are kept for the next
        // opening.
        googleScores.push_back(std::move(g));
    }
    HideLoading();
    SetActive(PageController, false);
    engine::Log::Info("[Leaderboard] All data loaded");
    isLeaderboardLoaded = true;
}

// ---- the tournament table

engine::Routine UILeaderboard::LoadTournamentLeaderboard() {
    if (!TorvelService::isEnabled) co_return;
    ShowLoading();
    co_await engine::WaitForSecondsRealtime(3.25f);
    engine::Ref<UILeaderboard> self = this;
    torvelLeaderBoard = TorvelLeaderBoard::Create([self](const std::vector<ScoreRow>& rows, TorvelLeaderBoard& board) {
        if (UILeaderboard* w = self.get()) w->LoadTournament(rows, board);
    });
}

// A null board is the callers' way of saying that no tournament has been loaded yet; it is logged
// and the controls stay as they are.
void UILeaderboard::UpdatePageController(const TorvelLeaderBoard* board) {
    if (!board) {
        engine::Log::Info("[TorvelLog] TorvelLeaderBoard not existed");
        return;
    }
    if (engine::Text* t = PageNumber.get())
        t->SetText(std::to_string(board->CurrentPage) + "/" + std::to_string(board->LastPage));
    // Buttons show only where they lead somewhere, also for odd answers (a player page of 0, "1/0").
    const bool back = board->CurrentPage > 1, forward = board->CurrentPage < board->LastPage;
    // On page 2 of 5 all four buttons show, on 5 of 5 only first and previous, on 1 of 1 none.
    SetActive(FirstPageButton, back);
    SetActive(PreviousPageButton, back);
    SetActive(LastPageButton, forward);
    SetActive(NextPageButton, forward);
}

void UILeaderboard::LoadTournament(const std::vector<ScoreRow>& rows, TorvelLeaderBoard& board) {
    if (isGoogleLeaderboard) return;  // the player switched tables while the page was on its way
    UpdatePageController(&board);
    HideLoading();
    // Clears the previous page's lines first, as a last page with 3 rows would otherwise keep the
    // older rows below them.
    HideRows();
    const std::string me = engine::host::GameServices::Get().PlayerId();
    const std::size_t count = static_cast<std::size_t>(rowCount());
    // Rows beyond the window's own row count are not shown.
    for (std::size_t i = 0; i < rows.size() && i < count; ++i) {
        const ScoreRow& row = rows[i];
        std::string name = std::to_string(row.Place) + ". " + engine::Text::Escape(row.NickName);
        // The mark depends on the player's id and not on the nickname, which another player may
        // share.
        if (row.ID == me) name += You();
        engine::Log::Info("[TorvelBoard] row #" + std::to_string(i) + "is LOADED");
        ShowRow(i, name, std::to_string(row.Score));
    }
    HideLoading();
    engine::Log::Info("[Leaderboard] All tournament data loaded");
    isLeaderboardLoaded = true;
}

// ---- paging buttons

void UILeaderboard::TurnPage(void (TorvelLeaderBoard::*turn)(engine::Component*)) {
    TorvelLeaderBoard* board = torvelLeaderBoard.get();
    if (!board) return UpdatePageController(nullptr);
    const int before = board->CurrentPage;
    ShowLoading();
    (board->*turn)(this);
    // A press that moves nowhere asks for nothing, so nothing would ever hide the indicator.
    if (board->CurrentPage == before) HideLoading();
    // The number and buttons are already set for the requested page, though the controls stay
    // hidden while it loads.
    UpdatePageController(board);
}

void UILeaderboard::NextPage() { TurnPage(&TorvelLeaderBoard::NextPage); }
void UILeaderboard::PreviousPage() { TurnPage(&TorvelLeaderBoard::PreviousPage); }
void UILeaderboard::FirstPage() { TurnPage(&TorvelLeaderBoard::ToFirstPage); }
void UILeaderboard::LastPage() { TurnPage(&TorvelLeaderBoard::ToLastPage); }

// No comparison of pages is needed here, because ToPlayerPage runs the callback only when it
// leaves the current page. On the player's page already, the rows simply stay visible.
void UILeaderboard::PlayerPage() {
    if (!torvelLeaderBoard) return UpdatePageController(nullptr);
    torvelLeaderBoard->ToPlayerPage(this, [this] { ShowLoading(); });
    UpdatePageController(torvelLeaderBoard.get());
}

}  // namespace game
