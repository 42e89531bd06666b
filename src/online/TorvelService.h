// The client of the tournament's score server.
//
// Writes (SetRow, ClearRow, SendData) run their exchange on a background worker and only log the answer.
// Reads (GetVersion, GetRows, getMyRow) run as routines on the service object, which polls the request once
// per frame and calls back on the main thread, and only on success: a failed read is logged and stays
// silent toward its caller.
//
// Every request is a form POST that carries the service password and a request type; the host, the
// password and the time-outs are settings (ScoreServerSettings).
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Describe.h"
#include "engine/Http.h"
#include "engine/Routine.h"
#include "online/ScoreRow.h"

namespace engine {
class JsonDocument;
}

namespace game {

class TorvelService : public engine::Component {
    BRAZIER_COMPONENT(TorvelService)
public:
    using PageCallback = std::function<void(std::shared_ptr<const engine::JsonDocument>)>;

    // The tournament switch (off unless the command line names a score server, or the developer tools
    // turn it on). Main thread only.
    static inline bool isEnabled = false;
    // Set while a row write or delete runs; the first one to finish clears it.
    static inline std::atomic<bool> IsRequestActive{false};

    // The base address of the rating requests.
    static std::string URL();
    // Called when a row write or delete has finished, on the worker thread: anything it does to the game
    // must be handed over to the main thread.
    static void SetCallbackSetRow(std::function<void()> callback);
    static bool HasInstance() { return instance.get() != nullptr; }

    static void GetVersion(std::function<void(int)> callback);
    static void SetRow(const std::string& playerID, std::int64_t playerScore, std::optional<std::string> email,
                       std::optional<std::string> nickName);
    static void ClearRow(const std::string& playerID);
    // A page of the table; the callback gets the parsed answer (null when the server sent none).
    static void GetRows(PageCallback callback, bool isPlayerPage, int pageNumber);
    // The signed-in player's own row; `id` is not sent (the request always names the signed-in player).
    static void getMyRow(const std::string& id, std::function<void(const ScoreRow&)> callback);
    static void SendData(const std::string& playerID, std::optional<std::string> date, std::optional<std::string> time,
                         std::optional<int> levelsCount, std::optional<int> adsCount,
                         std::optional<bool> isInternetEnabled);

    // The run report: the player's row with the level reached, then the run data.
    static void ReportRun();
    // Moscow time (UTC + 3 h) of `utc`, as "d.MM.yyyy H:mm:ss".
    static std::string ReportDate(std::time_t utc);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline engine::Ref<TorvelService> instance;
    static TorvelService* Instance(const char* operation);
    // Hands a write to a worker; `clearsFlag` for the row writes.
    static void Write(const char* name, const char* answerLabel, std::string url, engine::Http::Form form,
                      bool clearsFlag);

    engine::Routine VersionRoutine(std::function<void(int)> callback);
    engine::Routine PageRoutine(PageCallback callback, bool isPlayerPage, int pageNumber);
    engine::Routine MyRowRoutine(std::function<void(const ScoreRow&)> callback);
};

}  // namespace game
