/*
 * Decides whether a rewarded video may play, and books its use once it was watched. Two built-in
 * tables give the daily counts and cool-down lengths; two stored maps hold what is left and when
 * each offer opens again. OnInit must run first: it fills the tables, loads the maps and brings
 * bad values into range. After that, each method that changes a stored map ends by saving both.
 */
#include "publisher/UtlisManager.h"

#include <charconv>

#include "engine/Log.h"
#include "game/flow/GameDataManager.h"
#include "publisher/HostCallAndroid.h"

namespace game {

namespace {
bool ParseInt(const std::string& text, int64_t& out) {
    // from_chars stops at the first character it can't use, so "12x" parses as 12; the p == end
    // test rejects it. Overflow fails through ec. After a false result out may still have changed,
    // so callers must not use it.
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && p == end && !text.empty();
}
}  // namespace

int64_t UtlisManager::ReadStamp(const std::string& text) {
    int64_t v = 0;
    if (!ParseInt(text, v) || v < 0) return 0;
    return v;
}

int64_t UtlisManager::CoolDownOf(const std::string& name) const {
    auto it = video_timeType.find(name);
    int64_t v = 0;
    return it != video_timeType.end() && ParseInt(it->second, v) ? v : 0;
}

int UtlisManager::DailyCountOf(const std::string& name) const {
    auto it = video_DayNum.find(name);
    int64_t v = 0;
    return it != video_DayNum.end() && ParseInt(it->second, v) ? static_cast<int>(v) : 0;
}

void UtlisManager::Save() {
    GameDataManager::SetDiction(kDayKey, Video_day);
    GameDataManager::SetDiction(kTimeKey, Video_Time);
}

void UtlisManager::OnInit() {
    // The tables come first: the checks below read quotas and cool-downs from them.
    video_DayNum = {{VideoTypeName(VideoEumType::shopVideo), "5"}};
    video_timeType = {{VideoTypeName(VideoTimeType::DayGift), "60"}};
    Video_day = GameDataManager::GetDicStrStr(kDayKey);
    Video_Time = GameDataManager::GetDicStrStr(kTimeKey);
    const std::string now = std::to_string(TimeManager::GetTimeStamp());
    // Every built-in offer has an entry, also in a store written by another version.
    for (const auto& [name, count] : video_DayNum) Video_day.try_emplace(name, count);
    // A new stamp of now means the offer is available at once.
    for (const auto& [name, seconds] : video_timeType) Video_Time.try_emplace(name, now);
    for (auto& [name, value] : Video_day) {
        int64_t v = 0;
        // A stored name with no built-in quota gets quota 0, so its count is cut to 0. For
        // shopVideo "9" becomes "5" and "-2" becomes "0".
        const int quota = DailyCountOf(name);
        std::string safe = value;
        if (!ParseInt(value, v) || v < 0) safe = "0";
        else if (v > quota) safe = std::to_string(quota);
        if (safe != value) {
            engine::Log::Warning("[UtlisManager] the stored count '" + value + "' of " + name + " reads as " + safe);
            value = safe;
        }
    }
    // Its save also writes the counts corrected above.
    ClampStamps();
}

void UtlisManager::ClampStamps() {
    const int64_t now = TimeManager::GetTimeStamp();
    for (auto& [name, value] : Video_Time) {
        int64_t v = ReadStamp(value);
        // With a 60 s cool-down and now = 1000, a stored 5000 becomes 1060, while 1040 stays.
        const int64_t latest = now + CoolDownOf(name);
        if (v > latest) v = latest;
        if (std::to_string(v) != value) {
            engine::Log::Warning("[UtlisManager] the stored time '" + value + "' of " + name + " reads as " + std::to_string(v));
            value = std::to_string(v);
        }
    }
    Save();
}

void UtlisManager::ShiftStamps(int64_t seconds) {
    for (auto& [name, value] : Video_Time) {
        const int64_t v = ReadStamp(value);
        // A 0 stays 0, available. With now going from 1000 to 4600, a stamp of 1040 shifted by
        // 3600 becomes 4640, so 40 s are still left.
        if (v > 0) value = std::to_string(std::max<int64_t>(0, v + seconds));
    }
    ClampStamps();
}

void UtlisManager::ReInit() {
    for (const auto& [name, count] : video_DayNum) Video_day[name] = count;
    Save();
}

void UtlisManager::ReinitTime() {
    const int64_t now = TimeManager::GetTimeStamp();
    for (const auto& [name, seconds] : video_timeType) Video_Time[name] = std::to_string(now + CoolDownOf(name));
    Save();
}

bool UtlisManager::GetVideoNum(VideoTimeType t) const {
    auto it = Video_Time.find(VideoTypeName(t));
    // A type the store lacks is available: nothing has cooled it down.
    if (it == Video_Time.end()) return true;
    // The offer opens in the very second of its stamp.
    return ReadStamp(it->second) - TimeManager::GetTimeStamp() <= 0;
}

bool UtlisManager::GetVideoNum(VideoEumType t) const { return GetVideoNumInt(t) > 0; }

int UtlisManager::GetVideoNumInt(VideoEumType t) const {
    auto it = Video_day.find(VideoTypeName(t));
    int64_t v = 0;
    if (it == Video_day.end() || !ParseInt(it->second, v) || v < 0) return 0;
    return static_cast<int>(v);
}

void UtlisManager::SetVideo(VideoEumType t) {
    auto it = Video_day.find(VideoTypeName(t));
    if (it == Video_day.end()) return;
    it->second = std::to_string(std::max(0, GetVideoNumInt(t) - 1));
    Save();
}

void UtlisManager::Play_Video(std::function<void()> reward) { Play_Video(std::move(reward), {}); }

void UtlisManager::Play_Video(std::function<void()> reward, std::function<void()> lost) {
    ++requestCount;
    HostCallAndroid::Get().ShowRewardVideoAd(std::move(reward), std::move(lost));
}

void UtlisManager::Play_Video(std::function<void()> reward, VideoEumType t, std::function<void(int)> count) {
    if (t == VideoEumType::None) {
        Play_Video(std::move(reward));
        return;
    }
    if (!GetVideoNum(t)) {
        if (count) count(GetVideoNumInt(t));
        return;
    }
    // The count is taken only when the reward runs, so a video that isn't watched costs nothing
    // and count isn't called.
    Play_Video([this, reward = std::move(reward), t, count = std::move(count)] {
        SetVideo(t);
        if (reward) reward();
        if (count) {
            const int left = GetVideoNumInt(t);
            engine::Log::Info(std::to_string(left) + "//" + VideoTypeName(t));
            count(left);
        }
    });
}

void UtlisManager::Play_Video(std::function<void()> reward, VideoTimeType t, std::function<void()> cooling) {
    if (!GetVideoNum(t)) {
        if (cooling) cooling();
        return;
    }
    Play_Video([this, reward = std::move(reward)] {
        // Cool-downs restart before the reward runs, so a reward that asks again already finds the
        // offer closed.
        ReinitTime();
        if (reward) reward();
    });
}

}  // namespace game
