#include "publisher/UtlisManager.h"

#include "engine/Routine.h"

namespace game {

namespace {
engine::Routine DeliverLater(std::function<void()> reward) {
    co_await engine::WaitForSecondsRealtime(1.0f);
    if (reward) reward();
}
}  // namespace

void UtlisManager::Play_Video(std::function<void()> reward) {
    ++requestCount;
    if (!videosSucceed) return;
    engine::StartRoutine(DeliverLater(std::move(reward)));
}

}  // namespace game
