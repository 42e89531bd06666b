// The rationed rewarded videos: daily quotas (the shop's crystals, 5 a day) and cool-downs (the treasury's
// gold gift, 60 s), kept in the profile store, and the videos themselves, played through the host bridge.
//
// Stored values are decimal texts. A count that is not a number or is negative reads 0 (used up until the next
// daily reset), one above the day's quota reads the quota; a time stamp that is not a number or is negative reads
// 0 (available), one further away than its cool-down reads one cool-down from now.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "publisher/SingletonNOMo.h"
#include "publisher/TimeManager.h"

namespace game {

class UtlisManager : public SingletonNOMo<UtlisManager> {
public:
    static constexpr const char* kDayKey = "Utlis_Video_day";
    static constexpr const char* kTimeKey = "Utlis_Video_Time";

    std::map<std::string, std::string> video_DayNum;    // built in: the daily count of each quota type
    std::map<std::string, std::string> video_timeType;  // built in: the cool-down seconds of each type
    std::map<std::string, std::string> Video_day;       // stored: what is left today
    std::map<std::string, std::string> Video_Time;      // stored: when each offer is available again

    void OnInit();
    void ReInit();
    void ReinitTime();
    bool GetVideoNum(VideoTimeType t) const;
    bool GetVideoNum(VideoEumType t) const;
    int GetVideoNumInt(VideoEumType t) const;
    void SetVideo(VideoEumType t);

    // A plain rewarded video: `reward` runs once when the host reports it watched.
    static void Play_Video(std::function<void()> reward);
    // The same; `lost` runs when the host reports that no video was watched.
    static void Play_Video(std::function<void()> reward, std::function<void()> lost);
    // Within the daily quota of `t`: a watched video uses one, grants, then tells `count` what is left. With the
    // quota used up nothing plays and `count` hears 0.
    void Play_Video(std::function<void()> reward, VideoEumType t, std::function<void(int)> count);
    // After the cool-down of `t`: a watched video restarts every cool-down, then grants. While it cools down
    // nothing plays and `cooling` runs.
    void Play_Video(std::function<void()> reward, VideoTimeType t, std::function<void()> cooling);

    // Moves every cool-down by `seconds` (the system clock was changed by that much).
    void ShiftStamps(int64_t seconds);
    // Brings every cool-down within its length from now, and saves.
    void ClampStamps();
    static int64_t ReadStamp(const std::string& text);

    static inline int requestCount = 0;

private:
    void Save();
    int64_t CoolDownOf(const std::string& name) const;
    int DailyCountOf(const std::string& name) const;
};

}  // namespace game
