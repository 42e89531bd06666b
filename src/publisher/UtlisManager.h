// The rewarded-video service, as far as the knight's revival needs it. On the desktop the host stand-in answers
// as the command line says (--host-ads): "success" grants the reward one real second later, "fail" reports a
// failure one real second later, "silent" never answers.
#pragma once

#include <functional>

namespace game {

class UtlisManager {
public:
    // Plays a rewarded video and runs `reward` once it has been watched (never when it fails).
    static void Play_Video(std::function<void()> reward);
    // The same, and runs `failed` when the host reports that no video could be shown.
    static void Play_Video(std::function<void()> reward, std::function<void()> failed);
    // Seconds of real time the desktop stand-in takes to answer.
    static constexpr float kAnswerDelay = 1.0f;
    static inline int requestCount = 0;
};

}  // namespace game
