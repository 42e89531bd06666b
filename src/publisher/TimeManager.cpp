/*
 * Keeps the daily reset and the video cool-downs running on real time even when the system clock
 * is changed. OnInitOnce must run first: it loads and corrects the saved stamps, and Update does
 * nothing useful before it. After that Update regularly compares the wall clock with a monotonic
 * one, sends the countdown events, checks for the daily reset and saves the time last seen. The
 * other methods convert between Unix seconds, local dates and display texts.
 */
#include "publisher/TimeManager.h"

#include <cstdio>

#include "engine/Log.h"
#include "game/flow/GameDataManager.h"
#include "publisher/EventCenter.h"
#include "publisher/UtlisManager.h"
#include "publisher/WallClock.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(TimeManager)

const char* VideoTypeName(VideoEumType t) { return t == VideoEumType::shopVideo ? "shopVideo" : "None"; }
const char* VideoTypeName(VideoTimeType t) { return t == VideoTimeType::DayGift ? "DayGift" : "None"; }

namespace {
// Days since 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last. For 1970-01-01 this gives year 1969, day 306 of it, and 584388 + 135080 -
    // 719468 = 0.
    y -= m <= 2;
    // Rounds down for negative years too, which keeps `yoe` within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
DateTime CivilFromSeconds(int64_t wall) {
    // Rounds down before 1970 as well: -1 gives day -1 and 86399 seconds, which is 23:59:59 on
    // 1969-12-31.
    int64_t days = wall >= 0 ? wall / 86400 : (wall - 86399) / 86400;
    int64_t secs = wall - days * 86400;
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months from March: 0 is March, 9 is December, 10 is January.
    const unsigned mp = (5 * doy + 2) / 153;
    DateTime dt;
    dt.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    dt.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Needs `dt.month` set already, since January and February move back to the next calendar
    // year.
    dt.year = static_cast<int>(static_cast<int64_t>(yoe) + era * 400 + (dt.month <= 2));
    dt.hour = static_cast<int>(secs / 3600);
    dt.minute = static_cast<int>(secs / 60 % 60);
    dt.second = static_cast<int>(secs % 60);
    return dt;
}
std::string TwoDigits(int64_t v) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02lld", static_cast<long long>(v));
    return buf;
}
}  // namespace

int64_t TimeManager::GetTimeStampHaoMiao() { return WallClock::Get().NowMs(); }

int64_t TimeManager::GetTimeStamp() {
    const int64_t ms = WallClock::Get().NowMs();
    // Plain division would round -1 ms up to 0; this gives -1.
    return ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
}

int64_t TimeManager::GetTimeStamp(const DateTime& dt) {
    // From the local wall clock of the epoch to that of dt: the true Unix time wherever the offset is constant.
    const int64_t wall = DaysFromCivil(dt.year, static_cast<unsigned>(dt.month), static_cast<unsigned>(dt.day)) * 86400 +
                         dt.hour * 3600 + dt.minute * 60 + dt.second;
    return wall - WallClock::Get().UtcOffset(0);
}

DateTime TimeManager::TimeStampToDateTime(int64_t t) { return CivilFromSeconds(t + WallClock::Get().UtcOffset(t)); }

// The next local midnight, later than now even at midnight itself, when it is a full day away.
int64_t TimeManager::NewDay12Data() {
    DateTime today = TimeStampToDateTime(GetTimeStamp());
    today.hour = today.minute = today.second = 0;
    return GetTimeStamp(today) + 86400;
}

int64_t TimeManager::GetTimeHoust(TimeTypeEnum unit, int amount) {
    // A unit other than hours or minutes counts as seconds; 2 hours add 7200.
    const int64_t scale = unit == TimeTypeEnum::Hours ? 3600 : unit == TimeTypeEnum::Minutes ? 60 : 1;
    return GetTimeStamp() + scale * amount;
}

// Gives minutes and seconds, so 125 becomes "剩余02分05秒".
std::string TimeManager::timeStampMinutes(int64_t seconds) {
    return "剩余" + TwoDigits(seconds % 3600 / 60) + "分" + TwoDigits(seconds % 60) + "秒";
}

// `t` is the time already used of a 24-hour span: 3600 gives "23:00:00".
std::string TimeManager::timeStamp(int64_t t) {
    const int64_t left = 86400 - t;
    return TwoDigits(left / 3600) + ":" + TwoDigits(left % 3600 / 60) + ":" + TwoDigits(left % 60);
}

void TimeManager::Awake() {
    // SingletonMono looks for a host object of this name.
    if (!engine::GameObject::Find("MonoSingleton")) engine::GameObject::Create("MonoSingleton");
    engine::GameObject* root = gameObject()->transform()->root()->gameObject();
    engine::DontDestroyOnLoad(root);
}

// Later calls return at the flag. The stamps are loaded before they are shifted and clamped, and
// the clock pair is set before Update can compare against it.
void TimeManager::OnInitOnce() {
    if (isonOinit) return;
    isonOinit = true;
    UtlisManager& u = UtlisManager::instance();
    u.OnInit();
    // A clock set back since the last run: cool-downs keep what they had left.
    const int64_t now = GetTimeStamp();
    const int64_t lastSeen = GameDataManager::GetLong(kLastSeenKey);
    // Just a clock set back can be told here, since a jump forward looks like time spent away.
    // With the last run at 5000 and now at 1000, the shift is -4000, so a stamp of 5600 becomes
    // 1600 and still has 600 s left.
    if (lastSeen > now + kClockJumpTolerance) {
        engine::Log::Warning("[TimeManager] the clock is " + std::to_string(lastSeen - now) +
                             " s behind the last run; cool-downs keep their time");
        u.ShiftStamps(now - lastSeen);
    }
    u.ClampStamps();
    Time_NextDayData = GameDataManager::GetLong(kNextDayKey);
    CheckNextDay(true);
    lastWall_ = now;
    lastMono_ = WallClock::Get().Monotonic();
    Remember();
}

void TimeManager::CheckNextDay(bool resetWhenPassed) {
    const int64_t now = GetTimeStamp();
    const int64_t next = NewDay12Data();
    // Neither this case nor the next one runs the daily reset; they only repair the stored time.
    if (Time_NextDayData <= 0) {
        // Never set, or damaged: the first reset comes at the next midnight.
        Time_NextDayData = next;
        GameDataManager::SetLong(kNextDayKey, Time_NextDayData);
    } else if (Time_NextDayData > next) {
        // Further away than the next midnight can be: the clock went back, or the value is damaged.
        engine::Log::Warning("[TimeManager] the next daily reset lay beyond the next midnight; it is the next midnight now");
        Time_NextDayData = next;
        GameDataManager::SetLong(kNextDayKey, Time_NextDayData);
    } else if (Time_NextDayData <= now && resetWhenPassed) {
        // The new time counts from today, so several days away lead to one reset, not one for each
        // day.
        Time_NextDayData = next;
        GameDataManager::SetLong(kNextDayKey, Time_NextDayData);
        UtlisManager::instance().ReInit();
    }
}

// The monotonic clock tells how far the wall clock should have moved. From 1000, one second later,
// 1001 is expected; a reading of 4601 is a jump of 3600, and moving the stamps by as much leaves
// the time remaining unchanged.
void TimeManager::CheckClock() {
    const int64_t now = GetTimeStamp();
    const double mono = WallClock::Get().Monotonic();
    const int64_t expected = lastWall_ + static_cast<int64_t>(mono - lastMono_);
    const int64_t jump = now - expected;
    if (jump > kClockJumpTolerance || jump < -kClockJumpTolerance) {
        engine::Log::Warning("[TimeManager] the system clock moved by " + std::to_string(jump) +
                             " s; the daily reset and the cool-downs keep their real time");
        UtlisManager::instance().ShiftStamps(jump);
        Time_NextDayData += jump;
        GameDataManager::SetLong(kNextDayKey, Time_NextDayData);
    }
    // Both move together, so each check measures from the last one and rounding below a second
    // does not add up.
    lastWall_ = now;
    lastMono_ = mono;
}

void TimeManager::Remember() {
    // Written once a minute: the next run only needs to know roughly when this one was.
    const int64_t now = GetTimeStamp();
    // Zero means nothing was saved in this run yet, so the first call writes at once.
    if (lastSaved_ != 0 && StampOrStamp(now, lastSaved_) < 60) return;
    GameDataManager::SetLong(kLastSeenKey, now);
    lastSaved_ = now;
}

void TimeManager::Update() {
    // Counts calls, not measured time: a pass comes after about 25 updates.
    ctime += 0.02f;
    if (ctime < 0.5f) return;
    ctime = 0;
    if (!isonOinit) return;
    // Comes before the countdown, so that the time left is taken from stamps already corrected for
    // a jump.
    CheckClock();
    UtlisManager& u = UtlisManager::instance();
    const int64_t now = GetTimeStamp();
    for (const auto& [name, value] : u.Video_Time) {
        const int64_t left = UtlisManager::ReadStamp(value) - now;
        if (left <= 0) {
            // False tells the button that the offer is available; true means it is cooling down,
            // with the text following.
            EventCenter::send(EventTypes::rewardGaSet, false);
        } else {
            EventCenter::send(EventTypes::rewardGaSet, true);
            EventCenter::send(EventTypes::rewardTx, timeStampMinutes(left));
        }
    }
    CheckNextDay(true);
    Remember();
}

}  // namespace game
