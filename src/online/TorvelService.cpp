/*
 * Talks to the score server by form POSTs, in two ways. Writes build a form and pass it to Write,
 * which posts it on a background worker, logs the answer and, for row changes, clears
 * IsRequestActive and runs the registered callback. Reads start a routine on the live service
 * object, which waits for the request, parses the answer and calls back. A read therefore needs an
 * object that has been through Awake, while a write works without one.
 */
#include "online/TorvelService.h"

#include <exception>
#include <mutex>
#include <stdexcept>

#include "engine/JsonDocument.h"
#include "engine/Log.h"
#include "engine/host/GameServices.h"
#include "game/flow/Profiler.h"
#include "online/ScoreServerSettings.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(TorvelService)

namespace {

// Guards callbackSetRow, which SetCallbackSetRow replaces while a worker may be reading it.
std::mutex callbackMutex;
std::function<void()> callbackSetRow;

// The two fields every request starts with; the callers append their own. `type` tells the server
// which operation is meant, since several operations share one address.
engine::Http::Form Fields(const char* type) {
    return {{"Password", ScoreServerSettings::Get().password}, {"Type", type}};
}

// Answers go to the log as they came, but a hostile one cannot flood it.
std::string Excerpt(const std::string& answer) {
    // The limit counts bytes: an answer of 2500 bytes is logged as its first 2000 followed by "...
    // (2500 bytes)".
    constexpr std::size_t kShown = 2000;
    if (answer.size() <= kShown) return answer;
    return answer.substr(0, kShown) + "... (" + std::to_string(answer.size()) + " bytes)";
}

std::string SignedInPlayer() { return engine::host::GameServices::Get().PlayerId(); }

}  // namespace

std::string TorvelService::URL() { return ScoreServerSettings::Get().RatingUrl(); }

void TorvelService::SetCallbackSetRow(std::function<void()> callback) {
    std::lock_guard lock(callbackMutex);
    callbackSetRow = std::move(callback);
}

// The object that woke last serves the reads.
void TorvelService::Awake() { instance = this; }

void TorvelService::OnDestroy() {
    // An older object may be destroyed after a newer one has woken, and must not take away the
    // newer one's registration.
    if (instance.get() == this) instance = nullptr;
}

// On null the caller starts no routine, so the read's callback never runs; the warning is the only
// trace.
TorvelService* TorvelService::Instance(const char* operation) {
    TorvelService* service = instance.get();
    if (!service) engine::Log::Warning(std::string("[TorvelService] no service object in the scene: ") + operation + " does nothing");
    return service;
}

// ---- writes

void TorvelService::Write(const char* name, const char* answerLabel, std::string url, engine::Http::Form form,
                          bool clearsFlag) {
    // Set before the worker starts. Set afterwards, it could overwrite the clearing done by a
    // quick worker and stay true with nothing running.
    if (clearsFlag) IsRequestActive = true;
    std::string label = name;
    // The worker outlives this call, so it owns copies of the label, address and form.
    // `answerLabel` is captured as a bare pointer and must stay valid until the worker ends, as
    // the string literals passed below do.
    bool started = engine::Http::RunInBackground([label, answerLabel, url = std::move(url), form = std::move(form), clearsFlag] {
        try {
            engine::Log::Info("[TorvelService] " + label + " is started!");
            engine::Http::Response r = engine::Http::Post(url, engine::Http::EncodeForm(form));
            // A transport failure is thrown so that it takes the same way out as any other
            // exception in the exchange.
            if (!r.ok) throw std::runtime_error(label + ": " + r.error);
            engine::Log::Info(std::string("[TorvelService] ") + answerLabel + Excerpt(r.text));
            engine::Log::Info("[TorvelService] " + label + " is ended!");
        } catch (const std::exception& e) {
            // A failed write ends here: no end line and no callback. The flag is cleared all the same, so that
            // one lost connection does not leave a write marked as running for the rest of the session.
            engine::Log::Error(std::string("[TorvelService] unhandled error of a background task: ") + e.what());
            if (clearsFlag) IsRequestActive = false;
            return;
        }
        // SendData ends here: it neither touches the flag nor runs the row callback.
        if (!clearsFlag) return;
        // Cleared before the callback, which therefore no longer sees its own write as running and
        // can start another.
        IsRequestActive = false;
        std::function<void()> callback;
        {
            // The callback is copied under the lock and called outside it. Called under the lock,
            // one that registers a new callback would block on the mutex its own thread holds.
            std::lock_guard lock(callbackMutex);
            callback = callbackSetRow;
        }
        if (callback) callback();
    });
    // When no worker was started the lambda never runs, so the flag has to be cleared here.
    if (!started && clearsFlag) IsRequestActive = false;
}

// An absent email or nickname is left out of the form, while an empty string is still sent as an
// empty field.
void TorvelService::SetRow(const std::string& playerID, std::int64_t playerScore, std::optional<std::string> email,
                           std::optional<std::string> nickName) {
    engine::Http::Form form = Fields("SetRating");
    form.emplace_back("id", playerID);
    form.emplace_back("Score", std::to_string(playerScore));
    if (email) form.emplace_back("Email", *email);
    if (nickName) form.emplace_back("NickName", *nickName);
    Write("SetRow", "Resopnce:", URL(), std::move(form), true);
}

// Goes to the same address as SetRow and differs by its type. It also ends in the callback set by
// SetCallbackSetRow.
void TorvelService::ClearRow(const std::string& playerID) {
    engine::Http::Form form = Fields("Delete");
    form.emplace_back("id", playerID);
    Write("ClearRow", "Resopnce:", URL(), std::move(form), true);
}

// Posts to the security address instead of the rating one. Optional values that are absent are
// left out, so the server can tell "not given" from 0.
void TorvelService::SendData(const std::string& playerID, std::optional<std::string> date, std::optional<std::string> time,
                             std::optional<int> levelsCount, std::optional<int> adsCount,
                             std::optional<bool> isInternetEnabled) {
    engine::Http::Form form = Fields("Set");
    form.emplace_back("id", playerID);
    if (date) form.emplace_back("NoteDate", *date);
    if (time) form.emplace_back("GameTime", *time);
    if (levelsCount) form.emplace_back("LevelsCount", std::to_string(*levelsCount));
    if (adsCount) form.emplace_back("AdsCount", std::to_string(*adsCount));
    if (isInternetEnabled) form.emplace_back("IsInternetEnabled", *isInternetEnabled ? "1" : "0");
    Write("SendData", "Server responce:", ScoreServerSettings::Get().SecurityUrl(), std::move(form), false);
}

// Shifts the time first and then splits it as UTC, so the device's own time zone plays no part. 31
// December 2024 22:30:05 UTC becomes "1.01.2025 1:30:05".
std::string TorvelService::ReportDate(std::time_t utc) {
    std::time_t moscow = utc + 3 * 3600;
    std::tm t{};
    gmtime_r(&moscow, &t);
    char buf[64];
    // tm_mon counts from 0 and tm_year from 1900, hence the additions. Day and hour carry no
    // leading zero.
    std::snprintf(buf, sizeof buf, "%d.%02d.%04d %d:%02d:%02d", t.tm_mday, t.tm_mon + 1, t.tm_year + 1900, t.tm_hour,
                  t.tm_min, t.tm_sec);
    return buf;
}

// Sends two separate writes, the second without waiting for the first's answer. The level serves
// both as the row's score and as LevelsCount.
void TorvelService::ReportRun() {
    const std::string player = SignedInPlayer();
    const int level = Profiler::GetCharacterInt("LevelID", 0);
    SetRow(player, level, Profiler::GetSettingValue("TournamentEmail"), engine::host::GameServices::Get().UserName());
    SendData(player, ReportDate(std::time(nullptr)), std::to_string(Profiler::GetCharacterInt("GameTime", 0)), level,
             Profiler::GetStatisticsValue("AdCounter", 0), true);
}

// ---- reads

void TorvelService::GetVersion(std::function<void(int)> callback) {
    if (TorvelService* service = Instance("GetVersion")) service->StartRoutine(service->VersionRoutine(std::move(callback)));
}

void TorvelService::GetRows(PageCallback callback, bool isPlayerPage, int pageNumber) {
    if (TorvelService* service = Instance("GetRows"))
        service->StartRoutine(service->PageRoutine(std::move(callback), isPlayerPage, pageNumber));
}

// Without a service object this read does nothing and, unlike the other two, logs no warning.
void TorvelService::getMyRow(const std::string&, std::function<void(const ScoreRow&)> callback) {
    if (TorvelService* service = instance.get()) service->StartRoutine(service->MyRowRoutine(std::move(callback)));
}

// The callback is taken by value because the routine goes on after its caller has returned.
// `request` lives in the routine's frame, so the reference in the wait condition holds across the
// frames.
engine::Routine TorvelService::VersionRoutine(std::function<void(int)> callback) {
    auto request = engine::Http::PostAsync(URL(), engine::Http::EncodeForm(Fields("VersionCheck")));
    co_await engine::WaitUntil([&request] { return request->IsDone(); });
    const engine::Http::Response& r = request->Result();
    if (!r.ok) {
        engine::Log::Error("[TorvelService] Server error:" + r.error);
        co_return;
    }
    // The try also covers the callback, so an exception thrown by the receiver is logged here as
    // well.
    try {
        std::optional<int> version = ReadVersionAnswer(r.text);
        if (!version) {
            engine::Log::Warning("[TorvelService] Error while gettings version");
        } else {
            engine::Log::Info("[TorvelService] Tournament: " + std::to_string(*version));
            if (callback) callback(*version);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[TorvelService] error: ") + e.what());
    }
}

namespace {

// The page and own-row reads: the request with its log lines; the answer, or null after a transport error.
std::shared_ptr<engine::Http::Request> StartLoggedRead(const engine::Http::Form& form) {
    auto request = engine::Http::PostAsync(TorvelService::URL(), engine::Http::EncodeForm(form));
    engine::Log::Info("[TorvelService] Request sending");
    return request;
}

// The returned pointer leads into `request`, so the caller must keep the request alive while using
// it.
const engine::Http::Response* FinishLoggedRead(const engine::Http::Request& request) {
    engine::Log::Info("[TorvelService] Request sended");
    const engine::Http::Response& r = request.Result();
    if (r.ok) return &r;
    engine::Log::Error("[TorvelService] Server error:" + r.error);
    return nullptr;
}

}  // namespace

engine::Routine TorvelService::PageRoutine(PageCallback callback, bool isPlayerPage, int pageNumber) {
    engine::Log::Info("[TorvelService] Request creating");
    engine::Http::Form form = Fields("GetRating");
    form.emplace_back("playerPage", isPlayerPage ? "true" : "false");
    form.emplace_back("page", std::to_string(pageNumber));
    form.emplace_back("id", SignedInPlayer());
    auto request = StartLoggedRead(form);
    co_await engine::WaitUntil([&request] { return request->IsDone(); });
    const engine::Http::Response* r = FinishLoggedRead(*request);
    if (!r) co_return;
    try {
        // A null page is still passed on, so the receiver has to check for it, as
        // TorvelLeaderBoard::OnPage does.
        auto page = ParseScoreAnswer(r->text);
        engine::Log::Info("[TorvelService] TEST GET ROWS result:" + Excerpt(r->text));
        if (callback) callback(std::move(page));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[TorvelService] error:") + e.what());
    }
}

engine::Routine TorvelService::MyRowRoutine(std::function<void(const ScoreRow&)> callback) {
    engine::Log::Info("[TorvelService] Request creating");
    engine::Http::Form form = Fields("GetCurrent");
    form.emplace_back("id", SignedInPlayer());
    auto request = StartLoggedRead(form);
    co_await engine::WaitUntil([&request] { return request->IsDone(); });
    const engine::Http::Response* r = FinishLoggedRead(*request);
    if (!r) co_return;
    try {
        std::optional<ScoreRow> row = ReadOwnRowAnswer(r->text);
        // Unlike a page read, an answer without a row is logged here and the caller hears nothing.
        if (!row) {
            engine::Log::Error("[TorvelService] Error: the server responded with an DB error!");
        } else if (callback) {
            callback(*row);
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[TorvelService] error:") + e.what());
    }
}

}  // namespace game
