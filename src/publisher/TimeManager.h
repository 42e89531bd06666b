// Unix time stamps, the next local midnight and the countdown texts of the rationed videos. Once per process
// (the bridge asks for it) it loads the allowances and resets the daily counts after midnight; every 25th frame
// it feeds the reward buttons their countdown and resets the counts when midnight has passed.
//
// A changed system clock is told from time passing by the monotonic clock: while the game runs, stored stamps
// move with the jump, so setting the clock forward gives no extra videos and setting it back locks nothing.
// Between runs a clock set back is caught by the latest time seen, and no stamp is ever further away than its
// own length (the next midnight, one cool-down).
#pragma once

#include <cstdint>
#include <string>

#include "publisher/SingletonMono.h"

namespace game {

enum class VideoEumType { None = 0, shopVideo = 1 };
enum class VideoTimeType { None = 0, DayGift = 1 };
enum class TimeTypeEnum { Seconds = 0, Minutes = 1, Hours = 2 };
const char* VideoTypeName(VideoEumType t);
const char* VideoTypeName(VideoTimeType t);

// A local calendar date and time.
struct DateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
};

class TimeManager : public SingletonMono<TimeManager> {
    BRAZIER_COMPONENT(TimeManager)
public:
    static constexpr const char* kNextDayKey = "Time_NextDayData";
    static constexpr const char* kLastSeenKey = "Time_LastSeen";
    // A wall clock that moved this much more or less than the monotonic one was changed by hand.
    static constexpr int64_t kClockJumpTolerance = 120;

    int64_t Time_NextDayData = 0;
    bool isonOinit = false;
    float ctime = 0;

    static int64_t GetTimeStamp();
    static int64_t GetTimeStamp(const DateTime& dt);
    static int64_t NewDay12Data();
    static int64_t GetTimeHoust(TimeTypeEnum unit, int amount);
    static int64_t StampOrNew(int64_t t) { return t - GetTimeStamp(); }
    static int64_t StampOrStamp(int64_t a, int64_t b) { return a > b ? a - b : b - a; }
    static std::string timeStampMinutes(int64_t seconds);
    static std::string timeStamp(int64_t t);
    static DateTime TimeStampToDateTime(int64_t t);
    static int64_t GetTimeStampHaoMiao();

    void Awake() override;
    void Update() override;
    // The once-per-process start-up: allowances, then the daily reset if midnight has passed.
    void OnInitOnce();

private:
    void CheckClock();
    void CheckNextDay(bool resetWhenPassed);
    void Remember();
    int64_t lastWall_ = 0;
    double lastMono_ = 0;
    int64_t lastSaved_ = 0;
};

}  // namespace game
