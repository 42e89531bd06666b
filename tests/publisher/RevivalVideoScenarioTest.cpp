// A knight revived by a rewarded video, played through the real "Game" scene with the publisher canvas: the
// stand-in host answering success revives him once however often it repeats itself, fail and silence leave the
// game-over panel offering the video again.
#include "../game/character/KnightScenario.h"
#include "engine/host/HostBridge.h"
#include "publisher/HeaiUI.h"
#include "publisher/HostCallAndroid.h"

using namespace engine;
using namespace game;

namespace {

class RevivalVideoScenario : public knighttest::KnightScenarioTest {
protected:
    void StartWithPublisher() {
        Start({1});
        SettingsStore::Get().SetString(HeaiUI::kConsentKey, "1");
        ASSERT_NE(Spawn("publisher/Publisher"), nullptr);
        Play(140);  // the health notice's two seconds
        ASSERT_FALSE(HeaiUI::HoldsPlay());
        ASSERT_TRUE(HoldUntil(Key::D, [&] { return At().x > -8; }));
        Shoot();
        Play(30);
        ASSERT_TRUE(panel->activeSelf());
        video = PanelPart("Panel/Video")->GetComponent<Button>();
        ASSERT_TRUE(Input::Tap(video->gameObject()));
    }
    GameObject* Mask() const { return HostCallAndroid::Instance->_adTip.get(); }
    Button* video = nullptr;
};

TEST_F(RevivalVideoScenario, TheVideoRevivesOnceWithSuccessAndNeverWithFailOrSilence) {
    struct Case {
        const char* adverts;
        int frames;  // how long the knight waits on the panel
        bool revived;
    };
    for (const Case& c : {Case{"success", 70, true}, Case{"fail", 70, false}, Case{"silent", 60 * 9, false}}) {
        SCOPED_TRACE(c.adverts);
        Engine::Get().Reset();
        LaunchOptions::Get().hostAds = c.adverts;
        LaunchOptions::Get().dev = true;
        StartWithPublisher();
        EXPECT_TRUE(Mask()->activeSelf()) << "the advert mask covers the game while the video is asked for";
        Play(c.frames);
        EXPECT_FALSE(Mask()->activeSelf());
        EXPECT_EQ(panel->activeSelf(), !c.revived);
        EXPECT_EQ(knight->hearts(), c.revived ? 3 : 0);
        if (!c.revived) {
            EXPECT_TRUE(video->interactable) << "the video is offered again";
            continue;
        }
        // Hurt again once his protection is over, then the host repeats its answer and L is pressed: no second
        // revival, no hearts back.
        knight->damagedTime = knight->immortalTime = 0;
        Shoot();
        Play(40);
        ASSERT_EQ(knight->hearts(), 2);
        for (int i = 0; i < 2; ++i) host::HostChannel::Get().Post(HostCallAndroid::kReceiver, "ZKADCallBack", "Reward");
        Tap(Key::L);
        Play(5);
        EXPECT_EQ(knight->hearts(), 2);
    }
    LaunchOptions::Get().dev = false;
}

}  // namespace
