// Rationed videos on an injected clock in a fixed zone (UTC+8): the daily quota and its reset at local
// midnight, the cool-down counting down on its button, clocks set forward and back, and damaged stored values.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/GameObject.h"
#include "engine/LaunchOptions.h"
#include "engine/SettingsStore.h"
#include "engine/host/HostBridge.h"
#include "engine/ui/Image.h"
#include "game/flow/GameDataManager.h"
#include "game/flow/Profiler.h"
#include "publisher/EventCenter.h"
#include "publisher/HostCallAndroid.h"
#include "publisher/RewardBtnUITx.h"
#include "publisher/ShopADElement.h"
#include "publisher/UIADButton.h"
#include "game/flow/PositionsSaver.h"
#include "game/level/LevelGenerator.h"
#include "publisher/TimeManager.h"
#include "publisher/UtlisManager.h"
#include "publisher/WallClock.h"

using namespace engine;
using namespace game;

namespace {

// Checks the limits on rewarded videos by moving a manual clock and the game's frames together.
// Boot starts the game afresh over the same settings store, so a test can play, restart and see
// what was kept. Pass lets real time go by, while Jump on the clock plays a player changing the
// device's time, and the quota and cool-down must tell the two apart. The starting moment lies two
// minutes before local midnight, so the daily reset is within reach of a short run. The zone is
// given in seconds.
constexpr int64_t kZone = 8 * 3600;
// 2026-03-14 23:58:00 in UTC+8.
constexpr int64_t kLateEvening = 1773503880;

class VideoQuotaTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EventCenter::Clear();
        SettingsStore::Get().DeleteAll();
        LaunchOptions::Get() = LaunchOptions{};
        clock = std::make_shared<ManualClock>(kLateEvening, kZone);
        // The clock is in place before any Boot, because the bridge starts the time manager, which
        // reads it.
        WallClock::Set(clock);
    }
    // The engine is torn down first, so objects that end with it still see the manual clock and a
    // filled event centre.
    void TearDown() override {
        EngineTest::TearDown();
        WallClock::Set(nullptr);
        EventCenter::Clear();
    }
    // A start of the game: the bridge (which starts the time manager) and the host's first answers.
    HostCallAndroid& Boot() {
        // Drops all objects but not the stored settings, which makes this a restart rather than a
        // first start.
        Engine::Get().Reset();
        GameObject::Create("Bridge")->AddComponent<HostCallAndroid>();
        Frames(1);
        return *HostCallAndroid::Instance.get();
    }
    // Time passes for both the wall clock and the game.
    void Pass(double seconds) {
        // Time moves in single frames so that the clock and the game never drift apart: 1.5
        // seconds is 90 steps. A fraction of a frame is cut off.
        const int frames = static_cast<int>(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            clock->Advance(1.0 / 60);
            Frames(1);
        }
    }
    int Remaining() { return UtlisManager::instance().GetVideoNumInt(VideoEumType::shopVideo); }
    // One crystals video watched through the quota; returns what the count callback heard (-1: nothing).
    int WatchShopVideo(int& crystals) {
        // Both lambdas refer to locals or to the caller's counter, so the video has to finish
        // before this returns; the 1.2 seconds give the host time to answer. A result of -1 means
        // that the count callback never ran.
        int heard = -1;
        UtlisManager::instance().Play_Video([&] { ++crystals; }, VideoEumType::shopVideo, [&](int left) { heard = left; });
        Pass(1.2);
        return heard;
    }
    std::shared_ptr<ManualClock> clock;
};

TEST_F(VideoQuotaTest, TimeStampsAndCountdownTexts) {
    EXPECT_EQ(TimeManager::GetTimeStamp(), kLateEvening);
    // From 23:58:00 to midnight is 120 seconds.
    EXPECT_EQ(TimeManager::NewDay12Data(), kLateEvening + 120) << "the next local midnight";
    DateTime dt = TimeManager::TimeStampToDateTime(kLateEvening);
    EXPECT_EQ((std::vector<int>{dt.year, dt.month, dt.day, dt.hour, dt.minute}), (std::vector<int>{2026, 3, 14, 23, 58}));
    EXPECT_EQ(TimeManager::GetTimeStamp(dt), kLateEvening);
    EXPECT_EQ(TimeManager::timeStampMinutes(59), "剩余00分59秒");
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, and only the last two appear.
    EXPECT_EQ(TimeManager::timeStampMinutes(3600 + 125), "剩余02分05秒") << "hours are not shown";
    // The argument counts seconds already gone from a day and the text shows what is left: 3723
    // seconds, or 01:02:03.
    EXPECT_EQ(TimeManager::timeStamp(86400 - 3723), "01:02:03");
    EXPECT_EQ(TimeManager::GetTimeHoust(TimeTypeEnum::Hours, 2), kLateEvening + 7200);
    // The result is the second stamp minus the first, 12 - 5.
    EXPECT_EQ(TimeManager::StampOrStamp(5, 12), 7);
}

TEST_F(VideoQuotaTest, FiveCrystalVideosADayThenNoneUntilMidnight) {
    Boot();
    int crystals = 0;
    // The callback hears what is left after each video: 4, 3, 2, 1, 0. All five take about six
    // seconds, so the day does not change meanwhile.
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(WatchShopVideo(crystals), 5 - i);
    EXPECT_EQ(crystals, 5);
    // The request count is static and may already hold requests from other tests, so it is
    // compared with its value just before the refused video.
    int before = UtlisManager::requestCount;
    EXPECT_EQ(WatchShopVideo(crystals), 0) << "the sixth is refused and the counter hears 0";
    EXPECT_EQ(UtlisManager::requestCount, before) << "without asking the host";
    EXPECT_EQ(crystals, 5);
    // The counter of the shop shows the day's five as watched.
    auto* offer = GameObject::Create("Offer")->AddComponent<ShopADElement>();
    offer->counter = GameObject::Create("Counter")->AddComponent<Text>();
    Frames(1);
    EXPECT_EQ(offer->counter->text, "5/5");

    Pass(150);  // past local midnight
    // The wait takes the clock past 00:00 while the game is running, and the quota returns without
    // a restart.
    EXPECT_EQ(Remaining(), 5);
    EXPECT_EQ(WatchShopVideo(crystals), 4);

    // A start on the next day restores the quota too, and what was used survives a restart in between.
    Boot();
    // One video was used after midnight, so a restart on the same day must read 4 from the store
    // and not a full 5.
    EXPECT_EQ(Remaining(), 4);
    clock->Advance(86400);
    Boot();
    EXPECT_EQ(Remaining(), 5);
}

TEST_F(VideoQuotaTest, AGoldGiftCoolsDownOnItsButtonForAMinute) {
    Boot();
    auto* label = GameObject::Create("Gift")->AddComponent<RewardBtnUITx>();
    label->tx = GameObject::Create("Countdown")->AddComponent<Text>();
    label->tx2 = GameObject::Create("Ready");
    label->image = GameObject::Create("Button")->AddComponent<Image>();
    // Half a second is 30 frames, enough for the label's first refresh at 25.
    Pass(0.5);
    EXPECT_TRUE(UtlisManager::instance().GetVideoNum(VideoTimeType::DayGift)) << "a new store offers the gift at once";
    EXPECT_TRUE(label->tx2->activeSelf());
    EXPECT_TRUE(label->image->raycastTarget);

    int gold = 0, cooling = 0;
    // The last callback is for a gift that is still cooling down, so cooling counts refusals and
    // gold counts grants.
    auto gift = [&] { UtlisManager::instance().Play_Video([&] { gold += 50; }, VideoTimeType::DayGift, [&] { ++cooling; }); };
    gift();
    Pass(1.5);
    EXPECT_EQ(gold, 50);
    EXPECT_FALSE(label->tx2->activeSelf());
    EXPECT_TRUE(label->tx->gameObject()->activeSelf());
    EXPECT_FALSE(label->image->raycastTarget) << "the button refuses touches while it cools down";
    // Refreshed every 25 frames: the label is at most that far behind the clock.
    auto shown = [&] {
        // Skips the prefix by its length in bytes, since the characters take several bytes each,
        // then reads two digits of minutes and, past the sample "00分", two digits of seconds.
        // "剩余00分59秒" gives 59.
        const std::string& t = label->tx->text;
        const std::string digits = t.substr(std::string("剩余").size());
        return std::stoi(digits.substr(0, 2)) * 60 + std::stoi(digits.substr(std::string("00分").size(), 2));
    };
    EXPECT_EQ(label->tx->text.rfind("剩余", 0), 0u);
    EXPECT_NEAR(shown(), 59, 1);
    Pass(20);
    EXPECT_NEAR(shown(), 39, 1) << "the countdown moves";
    gift();
    Pass(1.5);
    // The second press comes within the minute: the refusal is reported once and gold stays at 50.
    EXPECT_EQ(cooling, 1);
    EXPECT_EQ(gold, 50);
    // Adds up to 61 seconds since the first press (1.5 + 20 + 1.5 + 38), so the minute is over and
    // the label has had time to refresh.
    Pass(38);
    EXPECT_TRUE(label->tx2->activeSelf());
    EXPECT_TRUE(label->image->raycastTarget);
    gift();
    Pass(1.5);
    EXPECT_EQ(gold, 100);
}

TEST_F(VideoQuotaTest, AClockSetForwardOrBackGrantsNothingAndLocksNothing) {
    Boot();
    int crystals = 0;
    for (int i = 0; i < 5; ++i) WatchShopVideo(crystals);
    int gold = 0;
    UtlisManager::instance().Play_Video([&] { ++gold; }, VideoTimeType::DayGift, nullptr);
    Pass(1.5);
    // The rest depends on a cool-down that is really running, so the test stops here if the gift
    // was not granted.
    ASSERT_EQ(gold, 1);

    struct Case {
        const char* name;
        int64_t jump;
    };
    for (const Case& c : {Case{"forward two days", 2 * 86400}, Case{"back two days", -2 * 86400}, Case{"back a year", -365 * 86400}}) {
        SCOPED_TRACE(c.name);
        clock->Jump(c.jump);
        // The game runs for a second under the wrong time, long enough for it to notice the jump
        // and react.
        Pass(1);
        EXPECT_EQ(Remaining(), 0) << "no extra videos from the jump";
        EXPECT_FALSE(UtlisManager::instance().GetVideoNum(VideoTimeType::DayGift)) << "the gift keeps cooling";
        // The opposite jump returns to the true time, so each case starts clean and costs only the
        // two seconds that were played.
        clock->Jump(-c.jump);
        Pass(1);
    }
    // Neither is anything locked: the gift after its minute, the quota at the real midnight.
    Pass(60);
    // About 73 seconds have gone by in all: past the gift's minute but short of the 120 to
    // midnight, so the quota is not due yet. The next 60 seconds cross midnight and bring it back.
    EXPECT_TRUE(UtlisManager::instance().GetVideoNum(VideoTimeType::DayGift));
    Pass(60);
    EXPECT_EQ(Remaining(), 5);

    // Between runs: a clock set back a year neither keeps the gift for a year nor the reset.
    UtlisManager::instance().Play_Video([&] { ++gold; }, VideoTimeType::DayGift, nullptr);
    Pass(1.5);
    for (int i = 0; i < 5; ++i) WatchShopVideo(crystals);
    // Writes the used quota and the new cool-down to the store before the restart throws the
    // running state away.
    Profiler::Save();
    clock->Jump(-365 * 86400);
    Boot();
    EXPECT_EQ(Remaining(), 0);
    Pass(60);
    EXPECT_TRUE(UtlisManager::instance().GetVideoNum(VideoTimeType::DayGift)) << "a minute later, as before the change";
    // The stored reset must follow the changed clock. Left at its old value it would lie a year
    // ahead, and the quota would stay empty until then.
    EXPECT_LE(GameDataManager::GetLong(TimeManager::kNextDayKey), TimeManager::NewDay12Data());
}

TEST_F(VideoQuotaTest, DamagedStoredValuesReadAsTheSafeDefault) {
    const int64_t now = kLateEvening;
    struct Case {
        const char* count;
        const char* time;
        const char* nextDay;
        int remaining;
        bool giftReady;
    };
    // A negative or unreadable count gives 0 and a huge one is cut to 5. A gift time far ahead
    // still means waiting, whereas a negative one or "1e9" leaves the gift ready. A next-day value
    // of "-1" or "0" lies in the past, yet it does not count as a new day and refill the quota.
    for (const Case& c : {Case{"-3", "-5", "-1", 0, true}, Case{"999999", "99999999999", "99999999999", 5, false},
                          Case{"abc", "1e9", "soon", 0, true}, Case{"", "", "", 0, true}, Case{"3", "0", "0", 3, true}}) {
        SCOPED_TRACE(std::string(c.count) + " / " + c.time + " / " + c.nextDay);
        testutil::LogCapture log;
        SettingsStore::Get().DeleteAll();
        GameDataManager::SetDiction(UtlisManager::kDayKey, std::map<std::string, std::string>{{"shopVideo", c.count}});
        GameDataManager::SetDiction(UtlisManager::kTimeKey, std::map<std::string, std::string>{{"DayGift", c.time}});
        // Goes in as plain text, so that a value such as "soon", which is no number, can reach the
        // code that reads it.
        SettingsStore::Get().SetString(std::string(TimeManager::kNextDayKey) + "Bool", c.nextDay);
        Boot();
        EXPECT_EQ(Remaining(), c.remaining);
        EXPECT_EQ(UtlisManager::instance().GetVideoNum(VideoTimeType::DayGift), c.giftReady);
        const int64_t next = GameDataManager::GetLong(TimeManager::kNextDayKey);
        // Whatever was stored, the start leaves a reset time after now and no later than the
        // coming midnight, here at most 120 seconds away.
        EXPECT_GT(next, now);
        EXPECT_LE(next, TimeManager::NewDay12Data()) << "the next reset is never more than a day away";
        // Even the time far in the future is cut down, so the wait is never longer than the gift's
        // usual minute.
        EXPECT_LE(TimeManager::StampOrNew(UtlisManager::ReadStamp(UtlisManager::instance().Video_Time["DayGift"])), 60);
    }
    // A store written by another version that lacks the gift's entry still offers it.
    SettingsStore::Get().DeleteAll();
    // Neither the gift nor the daily count has an entry here. Missing entries read as a gift that
    // is ready and a full quota, unlike an unreadable count, which gives 0.
    GameDataManager::SetDiction(UtlisManager::kTimeKey, std::map<std::string, std::string>{{"OldOffer", "5"}});
    Boot();
    EXPECT_TRUE(UtlisManager::instance().GetVideoNum(VideoTimeType::DayGift));
    EXPECT_EQ(Remaining(), 5);
}

TEST_F(VideoQuotaTest, TheShopOfferGrantsCrystalsThatSurviveAndTheHelpButtonHidesWhenLocked) {
    Boot();
    auto* offer = GameObject::Create("Offer")->AddComponent<ShopADElement>();
    offer->counter = GameObject::Create("Counter")->AddComponent<Text>();
    offer->_crystalCount = 7;
    Frames(1);
    EXPECT_EQ(offer->counter->text, "0/5");
    offer->OnPressed();  // no confirmation canvas here: straight to the video
    // The offer is gone before the host answers, so the reward must not need it: the 7 crystals
    // and the used video have to be recorded all the same.
    Destroy(offer->gameObject());  // the shop closes while the video plays
    Pass(1.5);
    EXPECT_EQ(Profiler::GetCharacterInt("Crystals"), 7) << "watched is watched";
    EXPECT_EQ(Remaining(), 4);

    auto* help = GameObject::Create("Help")->AddComponent<UIADButton>();
    help->ADLocked = GameObject::Create("Cover");
    // The button follows this static flag from frame to frame, showing the cover while it is true.
    // It ends as false, so later tests do not inherit the lock.
    LevelGenerator::isADSkipLocked = true;
    Frames(1);
    EXPECT_TRUE(help->ADLocked->activeSelf());
    LevelGenerator::isADSkipLocked = false;
    Frames(1);
    EXPECT_FALSE(help->ADLocked->activeSelf());
    PositionsSaver::Clear();
    help->OnModalResult(true);
    // Accepting in the dialog marks the button as waiting at once, before any frame runs.
    EXPECT_TRUE(help->isWaitingForAd);
}

}  // namespace
