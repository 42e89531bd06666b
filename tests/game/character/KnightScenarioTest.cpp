// Scripted runs of the real knight in a generated fixture level (tests/fixtures/knight/rooms: three closed rooms
// joined by passages, over the real assets). Each run sets the stored run, generates the level through the real
// "Game" scene's knight and inventory, then plays it frame by frame with keys held as a player would.
#include "KnightScenario.h"

using namespace engine;
using namespace game;
using knighttest::KnightScenarioTest;
using knighttest::StoredRun;
using knighttest::kFloor;

namespace {

// The fields of Start are read back by the checks below in this order: hearts, gold, knives level,
// immortals, jumps level, orb ids and status effect ids, with semicolons splitting the two lists.
// Here that gives 4 hearts, 35 gold, knives level 2, one immortal, jumps level 3, the Fire and
// Water orbs, and Gift of Midas with Overlord. Other scenarios leave off the trailing fields they
// do not need.
TEST_F(KnightScenarioTest, TheLevelStartsWithTheStoredRunBesideTheFirstBrazier) {
    Start({4, 35, 2, 1, 3, "1;3", "4;6"});
    BrazierCheckpoint* first = Brazier("Brazier0");
    ASSERT_NE(first, nullptr);
    // On a brazier isShutdown being true means it burns, while on the torch further down true
    // means it has been put out. Reading the name literally would turn the brazier checks upside
    // down.
    EXPECT_TRUE(first->isShutdown) << "lit by the generator";
    EXPECT_EQ(BrazierCheckpoint::GetLastActiveCheckpoint(), first);
    EXPECT_NEAR(At().x, first->transform()->position().x + 1, 1e-3);
    EXPECT_NEAR(Height(), 0, 0.03f) << "standing on the floor";
    EXPECT_TRUE(knight->isGrounded());
    EXPECT_EQ(knight->hearts(), 4);
    EXPECT_EQ(knight->gold(), 35);
    EXPECT_EQ(knight->knivesLevel(), 2);
    // The hand holds one knife more than the knives level, so level 2 starts with 3. The throwing
    // scenario relies on the same rule for levels 0 to 3.
    EXPECT_EQ(knight->curKnives(), 3);
    EXPECT_EQ(knight->immortals(), 1);
    EXPECT_TRUE(knight->isDoubleJumpEnabled && knight->isJumpPlatformEnabled);
    ASSERT_EQ(knight->orbs.size(), 2u);
    EXPECT_EQ(knight->orbs[0]->orbElement, OrbElement::Fire);
    EXPECT_EQ(knight->orbs[1]->orbElement, OrbElement::Water);
    for (auto& orb : knight->orbs)
        EXPECT_NEAR((orb->transform()->position() - (At() + Vector3(0, 0.5f, 0))).magnitude(), 1.2f, 0.05f)
            << "circling the knight";
    EXPECT_TRUE(knight->HasStatusEffect(StatusEffect::GiftOfMidas));
    EXPECT_TRUE(knight->HasStatusEffect(StatusEffect::Overlord));
    EXPECT_EQ(knight->currentLevelBoxID, 0);
    EXPECT_EQ(knight->anim->currentState(), "Idle");
}

TEST_F(KnightScenarioTest, TheKnightWalksAtSpeedThree) {
    Start();
    EXPECT_FLOAT_EQ(knight->speed, 3);
    Hold(Key::D);
    // Half a second of walking passes before x0 is read, so the start of the walk stays out of the
    // measurement. The next 60 frames are then one second at steady speed.
    Play(30);
    float x0 = At().x;
    Play(60);
    EXPECT_NEAR(At().x - x0, 3 * 1.5f, 0.05f) << "a second of walking covers 4.5 units";
    EXPECT_NEAR(Height(), 0, 0.03f);
    EXPECT_EQ(knight->anim->currentState(), "Walk");
    // Playback of the walk clip follows the knight's speed, so a speed of 3 runs it at 1.8.
    // Changing the speed therefore changes this expectation as well as the distance above.
    EXPECT_FLOAT_EQ(knight->anim->speed, 3 * 0.6f);
    EXPECT_GE(World::Get().FindObjectsOfType<Animator>().size(), 1u);
    Release(Key::D);
    // Velocity and clip are checked after 40 frames because the knight needs some time to come to
    // rest and fall back to Idle once the key is up.
    Play(40);
    EXPECT_NEAR(knight->velocity().x, 0, 0.05f);
    EXPECT_EQ(knight->anim->currentState(), "Idle");
    Hold(Key::A);
    Play(60);
    EXPECT_TRUE(knight->isTurnedLeft());
    EXPECT_TRUE(knight->currentModel->GetComponent<SpriteRenderer>()->flipX) << "the body mirrors";
    EXPECT_NEAR(knight->velocity().x, -4.5f, 0.05f);
}

TEST_F(KnightScenarioTest, JumpsAtTheSpellLevelsThatAllowThem) {
    // Away from the torch: Space held for a second, then the highest point and what was summoned.
    struct Case {
        int jumps;
        float highest;
    } open[] = {{0, 2.35f}, {1, 2.35f}, {2, 4.35f}, {3, 4.35f}};
    // Levels 0 and 1 share one height because level 1 adds only the push off a torch, and there is
    // none in reach here. Level 2 adds the double jump, worth 2 more units, and level 3 adds the
    // platform, which leaves the height at 4.35.
    for (const Case& c : open) {
        SCOPED_TRACE("open air, jumps level " + std::to_string(c.jumps));
        Start({6, 0, 0, 0, c.jumps});
        float highest = 0;
        Hold(Key::Space);
        // The hold lasts 24 frames, or 0.4 s, which takes in the repeated press at 0.3 s but ends
        // before level 3 summons a platform, as the zero count below requires. Tracking goes on
        // for another second after the release so that the peak is not missed.
        Play(24, [&] { highest = std::max(highest, Height()); });  // the second press lands at 0.3 s
        Release(Key::Space);
        Play(60, [&] { highest = std::max(highest, Height()); });
        EXPECT_NEAR(highest, c.highest, 0.15f);
        EXPECT_EQ(World::Get().FindObjectsOfType<SmallPlatform>().size(), 0u);
        // A fresh fixture per case keeps the stored run and the level of one case out of the next.
        // The closing SetUp matters on the last pass too, because GoogleTest calls TearDown once
        // more when the test body ends and needs a fixture that is set up.
        TearDown();
        SetUp();
    }

    // The summoned platform at level 3: jump, double jump, then a third press in the air.
    {
        SCOPED_TRACE("platform");
        Start({6, 0, 0, 0, 3});
        Tap(Key::Space);
        Play(20);
        Tap(Key::Space);
        // The flag must be down again after the second press, so that the third press goes to the
        // platform and not to another jump.
        EXPECT_FALSE(knight->isDoubleJump);
        Play(20);
        Tap(Key::Space);
        ASSERT_TRUE(knight->currentPlatform);
        // Subtracting kFloor puts the platform on the same scale as Height(), so the two can be
        // compared directly once the knight has landed on it.
        float platformTop = knight->currentPlatform->transform()->position().y - kFloor;
        EXPECT_GT(platformTop, 3);
        Play(60);
        EXPECT_TRUE(knight->isGrounded()) << "standing on the summoned platform";
        EXPECT_NEAR(Height(), platformTop, 0.05f);
        // With the 60 frames above this makes 6 s since the platform appeared, enough to outlast
        // its five seconds and leave time for the fall to the floor.
        Play(300);
        EXPECT_FALSE(knight->currentPlatform) << "gone after its five seconds";
        EXPECT_NEAR(Height(), 0, 0.05f) << "back on the floor";
        TearDown();
        SetUp();
    }

    // Beside the torch: level 1 jumps off it in mid-air and puts it out, level 0 cannot.
    for (int jumps : {0, 1}) {
        SCOPED_TRACE("torch, jumps level " + std::to_string(jumps));
        Start({6, 0, 0, 0, jumps});
        auto* torch = Find("Torch")->GetComponent<Torch>();
        float torchX = torch->transform()->position().x;
        // The walk is cut half a unit short of the torch because the knight carries on a little
        // before he stops. The 40 frames let him settle, and the assertion then makes sure the
        // jump really starts beneath the torch, without which the heights below would mean
        // nothing.
        ASSERT_TRUE(HoldUntil(Key::D, [&] { return At().x >= torchX - 0.5f; }));
        Play(40);
        ASSERT_NEAR(At().x, torchX, 0.35f) << "the walk stops under the torch";
        float highest = 0;
        Hold(Key::Space);
        // Space is held for 36 frames here against 24 in the open air, so the repeated press comes
        // well within the hold. At level 0 the peak must still be the plain 2.35, which shows that
        // the torch alone lends no height.
        Play(36, [&] { highest = std::max(highest, Height()); });
        Release(Key::Space);
        Play(60, [&] { highest = std::max(highest, Height()); });
        if (jumps == 1) {
            EXPECT_GT(highest, 3.5f) << "a second push off the torch";
            EXPECT_TRUE(torch->isShutdown) << "put out";
        } else {
            EXPECT_NEAR(highest, 2.35f, 0.15f);
            EXPECT_FALSE(torch->isShutdown);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(KnightScenarioTest, ThrowsAndReloadsKnivesAtEachKnivesLevel) {
    // Seconds from the first throw to the first knife back in hand, indexed by knives level.
    const float reload[] = {4, 3.2f, 2, 0.8f};
    for (int level = 0; level <= 3; ++level) {
        SCOPED_TRACE("knives level " + std::to_string(level));
        Start({6, 0, level});
        ASSERT_EQ(knight->curKnives(), level + 1);
        // Left Shift held through the throws of a full hand (0.22 s each), let go with the last knife.
        std::vector<Ref<CharacterKnife>> seen;
        // Knives vanish when their flight ends, so counting those alive at the end would miss
        // some. This gathers each knife once, on the first frame it is found, and the size of the
        // list becomes the number thrown.
        auto track = [&] {
            for (CharacterKnife* k : World::Get().FindObjectsOfType<CharacterKnife>())
                if (std::none_of(seen.begin(), seen.end(), [&](const Ref<CharacterKnife>& r) { return r.get() == k; }))
                    seen.emplace_back(k);
        };
        float start = Time::time, firstThrow = -1, firstReload = -1;
        int previous = knight->curKnives();
        // Runs after each frame and turns changes of the hand count into times: the first drop is
        // the first throw, the first rise the first reload. The value -1 stands for not seen yet,
        // so later throws and reloads do not overwrite the first ones.
        auto watch = [&] {
            track();
            int now = knight->curKnives();
            if (now < previous && firstThrow < 0) firstThrow = Time::time;
            if (now > previous && firstReload < 0) firstReload = Time::time;
            previous = now;
        };
        Hold(Key::LeftShift);
        // Stops as soon as the full hand has been seen in flight. At level 3 the fourth knife
        // leaves at about 0.12 + 3 * 0.22 = 0.78 s, or some 47 frames, so the limit of 120 is
        // reached only when a throw fails to happen.
        for (int i = 0; i < 120 && seen.size() < static_cast<std::size_t>(level + 1); ++i) Play(1, watch);
        Release(Key::LeftShift);
        Play(20, watch);
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(level + 1)) << "one knife per knife in hand";
        EXPECT_NEAR(firstThrow - start, 0.12f, 0.03f) << "the knife leaves 0.12 s into the throw";
        // Long enough for every knife to come back and for the last one to cross the room (about 4 s).
        int frames = static_cast<int>((std::max(reload[level] * (level + 1), 4.5f) + 0.5f) * 60);
        Play(frames, watch);
        ASSERT_GT(firstReload, 0);
        EXPECT_NEAR(firstReload - firstThrow, reload[level], 0.05f);
        EXPECT_EQ(knight->curKnives(), level + 1) << "all back";
        EXPECT_EQ(Knives(), 0u) << "every knife ended on the far wall";
        TearDown();
        SetUp();
    }
    // An empty hand shows the question mark.
    Start({6, 0, 0});
    Tap(Key::LeftShift);
    Play(20);
    Tap(Key::LeftShift);
    Play(10);
    EXPECT_EQ(SoundObject::lastSingletonName, "CharacterMiss");
    EXPECT_NE(Find("Question"), nullptr);
}

TEST_F(KnightScenarioTest, AKnifeCarriesFireFromAnOrbHolderAndLightsABrazier) {
    Start();
    BrazierCheckpoint* far = Brazier("Brazier1");
    ASSERT_NE(far, nullptr);
    EXPECT_FALSE(far->isShutdown);
    float bowlX = Find("FireBowl")->transform()->position().x;
    Tap(Key::LeftShift);
    Ref<CharacterKnife> knife;
    // King marks a value that has not been read, since neither expected result is King. A knife
    // that never passes one side of the bowl therefore fails the checks below instead of slipping
    // through.
    OrbElement before = OrbElement::King, after = OrbElement::King;
    Play(240, [&] {  // 8 units a second along most of the room
        if (!knife) {
            auto all = World::Get().FindObjectsOfType<CharacterKnife>();
            if (!all.empty()) knife = all[0];
        }
        if (knife) {
            float x = knife->transform()->position().x;
            // The 0.6 margin on both sides skips the frames in which the knife overlaps the bowl
            // and its element may be changing. The value before the bowl is refreshed until the
            // last frame short of it, while the one after it is taken once.
            if (x < bowlX - 0.6f) before = knife->orbElement;
            else if (x > bowlX + 0.6f && after == OrbElement::King) {
                after = knife->orbElement;
                EXPECT_TRUE(knife->lightGlow->activeSelf()) << "a fire knife glows";
                EXPECT_EQ(knife->smartAnimator->GetComponent<Animator>()->currentState(), "Fire");
            }
        }
    });
    EXPECT_EQ(before, OrbElement::Empty);
    EXPECT_EQ(after, OrbElement::Fire);
    EXPECT_TRUE(far->isShutdown) << "the fire knife lit the brazier";
    EXPECT_EQ(BrazierCheckpoint::GetLastActiveCheckpoint(), far);
}

TEST_F(KnightScenarioTest, GoldIsPickedUpWithAndWithoutTheGiftOfMidas) {
    struct Case {
        const char* effects;
        // The gain expected from both coins together, on top of the 5 gold stored. Without the
        // effect the purse ends at 25, with it at 29, a fifth more per coin.
        int gold;
    } cases[] = {{"", 20}, {"4", 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effects);
        Start({6, 5, 0, 0, 0, "", c.effects});
        ASSERT_TRUE(HoldUntil(Key::D, [&] { return At().x > Find("Torch")->transform()->position().x; }));
        EXPECT_EQ(knight->gold(), 5 + c.gold) << "two coins of 10";
        EXPECT_EQ(SoundObject::lastSingletonName, "CoinCollect");
        EXPECT_EQ(Find("Coin1"), nullptr);
        EXPECT_EQ(Find("Coin2"), nullptr);
        TearDown();
        SetUp();
    }
}

TEST_F(KnightScenarioTest, ALostHeartSendsTheKnightBackToTheLastBrazier) {
    Start({4});
    ASSERT_TRUE(HoldUntil(Key::D, [&] { return At().x > -2; }));
    // The counter is read before the shot so that the check below measures only what the lost
    // heart caused. A respawn inside the current room moves the knight without the black slide.
    int slides = UIBlackslides::slideCount;
    Shoot();
    Play(30);
    EXPECT_EQ(knight->hearts(), 3);
    EXPECT_EQ(Profiler::GetCharacterInt("Hearts", 0), 3);
    Vector3 brazier = Brazier("Brazier0")->transform()->position();
    EXPECT_NEAR(At().x, brazier.x, 0.05f);
    EXPECT_NEAR(Height(), 0, 0.05f);
    EXPECT_EQ(UIBlackslides::slideCount, slides) << "the same room: no slide";
    EXPECT_EQ(World::Get().FindObjectsOfType<Bullet>().size(), 0u) << "the shot died on the knight";
    // Protected for a while, then free to walk again.
    Hold(Key::D);
    Play(60);
    Release(Key::D);
    EXPECT_GT(At().x, brazier.x + 1);
}

TEST_F(KnightScenarioTest, AHeartLostInAnotherRoomSlidesBackToItsBrazier) {
    Start({5});
    ASSERT_TRUE(HoldUntil(Key::D, [&] { return knight->currentLevelBoxID == 1; }));
    WaitSlides();
    Play(40);
    BrazierCheckpoint* middle = Brazier("Brazier2");
    ASSERT_NE(middle, nullptr);
    // A plain knife is enough here: it picks up fire from the bowl on its way, and lighting this
    // brazier makes it the place the knight returns to. Without it the later shot would send him
    // to the first room's brazier and no slide would follow.
    Tap(Key::LeftShift);  // through the fire bowl into the unlit brazier
    Play(60);
    ASSERT_TRUE(middle->isShutdown);
    ASSERT_TRUE(HoldUntil(Key::A, [&] { return knight->currentLevelBoxID == 0; }));
    WaitSlides();
    Play(40);
    EXPECT_NEAR(At().x, Find("KnightStart")->transform()->position().x + 15.5f, 0.3f) << "back in the start room";
    int slides = UIBlackslides::slideCount;
    Shoot(-3);
    Play(30);
    EXPECT_EQ(knight->hearts(), 4);
    EXPECT_EQ(UIBlackslides::slideCount, slides + 1);
    // The direction tells a respawn from a walk through a passage, which slides left to right or
    // right to left.
    EXPECT_EQ(UIBlackslides::lastType, UIBlackslides::SlidingType::DownToTop);
    WaitSlides();
    EXPECT_EQ(knight->currentLevelBoxID, 1);
    EXPECT_EQ(GameRules::gameRules->currentLevelBox.get(), Room(1));
    EXPECT_NEAR(At().x, middle->transform()->position().x, 0.05f);
    EXPECT_TRUE(knight->isBodyShown());
    Vector3 camera = CameraManager::cameraManager->transform()->position();
    Vector3 centre = Room(1)->transform()->position();
    EXPECT_LE(std::abs(camera.x - centre.x), 20.0f) << "the camera went along";
}

TEST_F(KnightScenarioTest, TheLastHeartOpensGameOverAVideoRevivesAndGivingUpReplays) {
    Start({1, 55});
    ASSERT_TRUE(HoldUntil(Key::D, [&] { return At().x > -8; }));
    Shoot();
    Play(30);
    EXPECT_EQ(knight->hearts(), 0);
    ASSERT_TRUE(panel->activeSelf());
    ASSERT_EQ(knight->gold(), 75) << "55 stored and the coins on the way";
    // Two coins lift the gold from 55 to 75, and a tenth of that is 7.5. Rounding half to even
    // gives 8, where cutting off the fraction would give 7.
    EXPECT_EQ(PanelText("Panel/ReplayPrice"), "Replaying the level costs <b>8</b> gold") << "a tenth of 75, half to even";
    float x = At().x;
    Hold(Key::D);
    Play(60);
    Release(Key::D);
    EXPECT_NEAR(At().x, x, 0.05f) << "no walking behind the game-over panel";

    ASSERT_TRUE(Input::Tap(PanelPart("Panel/Video")));
    Play(30);
    EXPECT_TRUE(panel->activeSelf()) << "the video plays for a second";
    EXPECT_FALSE(PanelPart("Panel/Video")->GetComponent<Button>()->interactable) << "one request at a time";
    int requests = UtlisManager::requestCount;
    // The result of this tap is ignored on purpose, as the button is disabled. What counts is that
    // the number of requests stays where it was.
    Input::Tap(PanelPart("Panel/Video"));
    EXPECT_EQ(UtlisManager::requestCount, requests) << "a tap while waiting asks for nothing";
    // Together with the 30 frames above this makes 1.5 s since the tap, past the one second the
    // video takes, so the panel must be closed by now.
    Play(60);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(knight->hearts(), 3);
    EXPECT_EQ(Profiler::GetCharacterInt("Hearts", 0), 3);
    Play(60);
    ASSERT_TRUE(HoldUntil(Key::D, [&] { return At().x > -8; }, 300)) << "walking again";

    // Down to nothing again, and this time give up.
    for (int i = 0; i < 3; ++i) {
        Shoot();
        Play(120);
    }
    ASSERT_EQ(knight->hearts(), 0);
    ASSERT_TRUE(panel->activeSelf());
    EXPECT_TRUE(PanelPart("Panel/Video")->GetComponent<Button>()->interactable) << "a fresh panel offers the video";
    EXPECT_EQ(PanelText("Panel/Notice"), "");
    // Read before giving up, because the replay takes its price from the purse at once. From 75
    // gold, for example, 8 would go and 67 would remain.
    const int gold = knight->gold();
    ASSERT_TRUE(Input::Tap(PanelPart("Panel/GiveUp")));
    EXPECT_TRUE(knight->isDead);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(knight->isBodyShown());
    EXPECT_FLOAT_EQ(knight->gravityScale(), 0);
    // Handed over to the paid replay: a tenth of the gold, 3 hearts, and the level built again.
    EXPECT_EQ(LoadingSceneManager::lastLoadedLevel, "Game");
    // The stored run gets 3 hearts for the replay although the knight on screen has just died with
    // none, and the stored gold must already have the price taken off.
    EXPECT_EQ(Profiler::GetCharacterInt("Hearts", 0), 3);
    EXPECT_EQ(Profiler::GetCharacterInt("Gold", 0), knight->gold());
    EXPECT_EQ(knight->gold(), gold - UILevelDeath::RespawnPrice(gold));
}

// A host that fails or never answers leaves the knight at game over, and the video can be asked for again.
TEST_F(KnightScenarioTest, AVideoThatFailsOrNeverComesKeepsThePanelAndOffersItAgain) {
    struct Case {
        const char* hostAds;
        // In frames of a sixtieth of a second: 70 is just over the second after which a failure is
        // reported, and 60 * 9 gives silence nine seconds to run out.
        int framesToOfferAgain;  // a failure is reported after a second; silence waits out the panel's patience
    };
    for (const Case& c : {Case{"fail", 70}, Case{"silent", 60 * 9}}) {
        SCOPED_TRACE(c.hostAds);
        LaunchOptions::Get().hostAds = c.hostAds;
        Start({1});
        ASSERT_TRUE(HoldUntil(Key::D, [&] { return At().x > -8; }));
        Shoot();
        Play(30);
        ASSERT_TRUE(panel->activeSelf());
        // Looked up inside the loop because Start builds a new level for each case. The same
        // pointer then serves both requests, since the panel stays open between them.
        Button* video = PanelPart("Panel/Video")->GetComponent<Button>();
        int requests = UtlisManager::requestCount;
        ASSERT_TRUE(Input::Tap(video->gameObject()));
        EXPECT_EQ(UtlisManager::requestCount, requests + 1);
        EXPECT_EQ(PanelText("Panel/Notice"), "The video is loading…");
        Play(c.framesToOfferAgain);
        EXPECT_TRUE(panel->activeSelf());
        EXPECT_EQ(knight->hearts(), 0);
        // Offering the video again must not set the knight free; he stays frozen with no hearts
        // until a request succeeds.
        EXPECT_TRUE(knight->isMotionStopped);
        EXPECT_TRUE(video->interactable) << "the video is offered again";
        EXPECT_EQ(PanelText("Panel/Notice"), "No video is available right now. Try again.");
        // The host comes round: the second request revives.
        LaunchOptions::Get().hostAds = "success";
        ASSERT_TRUE(Input::Tap(video->gameObject()));
        Play(70);
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_EQ(knight->hearts(), 3);
    }
}

TEST_F(KnightScenarioTest, PassagesLeadIntoTheNextRoomAndBackAndTheDoorEndsTheLevel) {
    Start();
    ASSERT_TRUE(HoldUntil(Key::D, [&] { return knight->currentLevelBoxID == 1; }));
    WaitSlides();
    EXPECT_EQ(UIBlackslides::lastType, UIBlackslides::SlidingType::LeftToRight);
    EXPECT_EQ(GameRules::gameRules->currentLevelBox.get(), Room(1));
    float middleX = Room(1)->transform()->position().x;
    // The arrival point lies 16 units left of the room's centre, and the knight is set half a unit
    // further in. On the way back the signs are mirrored, at centre + 16 - 0.5.
    EXPECT_NEAR(At().x, middleX - 16 + 0.5f, 0.2f) << "half a unit past the arrival point";
    Play(40);
    EXPECT_NEAR(Height(), 0, 0.05f);
    ASSERT_TRUE(HoldUntil(Key::A, [&] { return knight->currentLevelBoxID == 0; }));
    WaitSlides();
    EXPECT_EQ(UIBlackslides::lastType, UIBlackslides::SlidingType::RightToLeft);
    EXPECT_NEAR(At().x, Room(0)->transform()->position().x + 16 - 0.5f, 0.2f);
    Play(40);
    ASSERT_TRUE(HoldUntil(Key::D, [&] { return knight->currentLevelBoxID == 1; }));
    WaitSlides();
    Play(40);
    ASSERT_TRUE(HoldUntil(Key::D, [&] { return knight->currentLevelBoxID == 2; }));
    WaitSlides();
    Play(40);
    // The door ends the level by itself once the knight walks into it, with no key of its own. He
    // is then drawn to the door's x, which is checked half a second later.
    auto* door = Find("ExitDoor")->GetComponent<ExitDoor>();
    ASSERT_TRUE(HoldUntil(Key::D, [&] { return door->used(); }));
    EXPECT_TRUE(knight->isVictory);
    Play(30);
    EXPECT_NEAR(At().x, door->transform()->position().x, 0.05f);
    EXPECT_EQ(Profiler::GetCharacterInt("LevelID", 0), 6) << "the won level is saved";
}

}  // namespace

namespace {

// The same moment drawn by the software renderer: the knight and a knife in flight are on the screen.
TEST_F(KnightScenarioTest, TheRenderedFrameShowsTheKnightAndAKnifeInFlight) {
    ASSERT_TRUE(Display::Open(true, 640, 360, "test"));
    Start({6, 0, 3, 0, 2, "1;3", ""});
    Hold(Key::D);
    Play(30);
    Hold(Key::LeftShift);
    // The knife leaves 0.12 s into the throw, so after 20 frames it has flown for about 0.2 s. It
    // is then clear of the knight, and the two pixel blocks can be judged separately.
    Play(20);
    Release(Key::D);
    Release(Key::LeftShift);
    auto knives = World::Get().FindObjectsOfType<CharacterKnife>();
    ASSERT_FALSE(knives.empty());
    CharacterKnife* knife = knives.front();
    Camera* camera = CameraManager::main();
    ASSERT_NE(camera, nullptr);
    // A block of pixels around a world point (screen y runs down in the read-back).
    auto block = [&](Vector3 world) {
        Vector3 p = camera->WorldToScreenPoint(world);
        // World y runs up and the read-back runs down, so y is taken from the display height
        // before the block is centred by subtracting 6. On a 360-pixel display a point at y 100
        // gives a block starting at 360 - 100 - 6 = 254.
        SDL_Rect r{static_cast<int>(p.x) - 6, Display::Height() - static_cast<int>(p.y) - 6, 12, 12};
        std::vector<uint32_t> px(144);
        SDL_RenderReadPixels(Display::Renderer(), &r, SDL_PIXELFORMAT_RGBA32, px.data(), 12 * 4);
        return px;
    };
    // Both positions are taken once and no frame is played between the two renders, so hiding the
    // sprites is the only change in the scene. A difference in a block must then come from the
    // sprite that was in it.
    Vector3 body = At() + Vector3(0, 0.7f, 0), blade = knife->transform()->position();
    RenderSystem::Get().Render();
    auto withKnight = block(body), withKnife = block(blade);
    knight->currentModel->GetComponent<SpriteRenderer>()->SetEnabled(false);
    knife->smartAnimator->GetComponent<SpriteRenderer>()->SetEnabled(false);
    RenderSystem::Get().Render();
    EXPECT_NE(block(body), withKnight) << "the knight is drawn";
    EXPECT_NE(block(blade), withKnife) << "the knife is drawn";
    Display::Close();
}

}  // namespace

namespace {

// The game-over panel drawn over the level by the software renderer; the frame is kept as a PNG to look at.
TEST_F(KnightScenarioTest, TheGameOverPanelIsDrawnOverTheLevel) {
    ASSERT_TRUE(Display::Open(true, 1280, 720, "test"));
    Start({1, 40});
    ASSERT_TRUE(HoldUntil(Key::D, [&] { return At().x > -8; }));
    Shoot();
    Play(30);
    ASSERT_TRUE(panel->activeSelf());
    auto pixel = [](int x, int y) {
        SDL_Rect r{x, y, 1, 1};
        uint32_t px = 0;
        SDL_RenderReadPixels(Display::Renderer(), &r, SDL_PIXELFORMAT_RGBA32, &px, 4);
        return px;
    };
    UIRect* button = PanelPart("Panel/Video")->GetComponent<UIRect>();
    ASSERT_NE(button, nullptr);
    Vector2 centre = button->screenRect().center();
    // The level is rendered first and the interface drawn over it; pixels and screenshot are taken
    // after both, or the panel would be missing from them.
    RenderSystem::Get().Render();
    UISystem::Get().Draw();
    ASSERT_TRUE(Display::SaveScreenshot((std::filesystem::temp_directory_path() / "brazier-gameover.png").string()));
    uint32_t corner = pixel(8, 8), onButton = pixel(static_cast<int>(centre.x) - 200, Display::Height() - static_cast<int>(centre.y));
    // The waiting state, for a look at the notice line.
    ASSERT_TRUE(Input::Tap(PanelPart("Panel/Video")));
    Play(10);  // the button fades to its disabled tint
    RenderSystem::Get().Render();
    UISystem::Get().Draw();
    Display::SaveScreenshot((std::filesystem::temp_directory_path() / "brazier-gameover-waiting.png").string());
    // Hiding the panel and drawing again gives the picture to compare with: the same two points, a
    // corner under the shade and a spot 200 pixels left of the button's centre, must now look
    // different.
    panel->SetActive(false);
    RenderSystem::Get().Render();
    UISystem::Get().Draw();
    EXPECT_NE(pixel(8, 8), corner) << "the shade dims the level";
    EXPECT_NE(pixel(static_cast<int>(centre.x) - 200, Display::Height() - static_cast<int>(centre.y)), onButton)
        << "the video button is drawn";
    Display::Close();
}

}  // namespace
