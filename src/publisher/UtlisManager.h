// The rewarded-video service, as far as the knight's revival needs it. Until the publisher layer lands, the
// desktop stand-in answers like the host stand-in's default: the reward arrives one real second later.
#pragma once

#include <functional>

namespace game {

class UtlisManager {
public:
    // Plays a rewarded video and runs `reward` once it has been watched (never when it fails).
    static void Play_Video(std::function<void()> reward);
    // Tests: whether the stand-in's videos succeed.
    static inline bool videosSucceed = true;
    static inline int requestCount = 0;
};

}  // namespace game
