#include "publisher/UtlisManager.h"

#include "engine/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/Routine.h"

namespace game {

namespace {
engine::Routine AnswerLater(std::function<void()> answer) {
    co_await engine::WaitForSecondsRealtime(UtlisManager::kAnswerDelay);
    if (answer) answer();
}
}  // namespace

void UtlisManager::Play_Video(std::function<void()> reward) { Play_Video(std::move(reward), {}); }

void UtlisManager::Play_Video(std::function<void()> reward, std::function<void()> failed) {
    ++requestCount;
    const std::string& mode = engine::LaunchOptions::Get().hostAds;
    if (mode == "silent") {
        engine::Log::Info("[UtlisManager] rewarded video requested; the host stays silent");
        return;
    }
    if (mode != "success") {
        if (mode != "fail") engine::Log::Warning("[UtlisManager] unknown host advert mode '" + mode + "'; the video fails");
        engine::StartRoutine(AnswerLater(std::move(failed)));
        return;
    }
    engine::StartRoutine(AnswerLater(std::move(reward)));
}

}  // namespace game
