// The boons at the start of a level, with the shipped chooser: what an offer may hold, what each boon does to
// the knight, one boon per chooser, and the game held until the chooser closes, running the level's title.
#include <gtest/gtest.h>

#include <set>

#include "EngineFixture.h"
#include "data/Lexicon.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/Character.h"
#include "game/flow/GameMetrics.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "game/progression/AchievementsFixture.h"
#include "game/progression/TemporaryBuffUI.h"

using namespace engine;
using namespace game;

namespace {

// Fixture for the boon chooser. The forced pause and the IsClosed callback are static and outlive
// a test, so they are reset on both sides of it. Each test spawns its own chooser and, where it
// needs a second, destroys the first.
class Boons : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Profiler::SetSettingStringValue("Language", "english");
        Spawn("system/Lexicon");
        testutil::InstallAchievements();
        GameObject::Create("Metrics")->AddComponent<GameMetrics>();
        GameObject::Create("Knight")->AddComponent<Character>();
        knight = Character::active.get();
        Character::RespawnCharacter({0, 0, 0}, 3, 0, 0, 0, 0, "", "");
        GameRules::isForcedPause = false;
        TemporaryBuffUI::IsClosed = nullptr;
    }
    // The callback goes first, before the base teardown destroys what is left. The tests' lambdas
    // hold a reference to a local counter that no longer exists here, so a chooser calling back
    // during teardown would write to a dead variable.
    void TearDown() override {
        TemporaryBuffUI::IsClosed = nullptr;
        GameRules::isForcedPause = false;
        Random::ClearOverrides();
        EngineTest::TearDown();
    }
    // Spawns the shipped chooser and returns null if the template can't be spawned or lacks the
    // component. The cards can be read as soon as this returns, and from then on the game is held.
    TemporaryBuffUI* Chooser() {
        GameObject* go = Spawn("ui/BuffChooser");
        Frames(1);  // the offer is made before the first frame
        return go ? go->GetComponent<TemporaryBuffUI>() : nullptr;
    }
    Character* knight = nullptr;
};

// The two heart boons differ only in amount, as do the two shield boons, so an offer may hold one
// of each pair at most.
bool IsHeart(TemporaryBuffType t) { return t == TemporaryBuffType::TwoHearts || t == TemporaryBuffType::OneHeart; }
bool IsShield(TemporaryBuffType t) { return t == TemporaryBuffType::OneShield || t == TemporaryBuffType::TwoShields; }

// The six boons fall into four groups: hearts, shields, gold and sphere. Three different cards
// with at most one heart and one shield therefore come from three different groups.
TEST_F(Boons, EveryOfferHoldsThreeDifferentBoonsAtMostOneOfHeartsAndOneOfShields) {
    std::set<int> seen;
    for (int seed = 1; seed <= 60; ++seed) {
        // Seeded before the chooser spawns, because the cards are drawn while it starts. A failing
        // seed can be repeated from the number in the message.
        Random::InitState(static_cast<uint32_t>(seed));
        TemporaryBuffUI* c = Chooser();
        ASSERT_NE(c, nullptr);
        ASSERT_EQ(c->Buffs.size(), 3u);
        int hearts = 0, shields = 0;
        std::set<TemporaryBuffType> types;
        for (auto& card : c->Buffs) {
            types.insert(card->_type);
            hearts += IsHeart(card->_type);
            shields += IsShield(card->_type);
            seen.insert(static_cast<int>(card->_type));
            EXPECT_EQ(card->_icon->sprite.name(), "progression/buff_" + EnumName(card->_type));
            EXPECT_EQ(card->_name->text, Lexicon::GetDef("TemporaryBuff." + EnumName(card->_type)));
        }
        EXPECT_EQ(types.size(), 3u) << "seed " << seed;
        EXPECT_LE(hearts, 1) << "seed " << seed;
        EXPECT_LE(shields, 1) << "seed " << seed;
        // Lets go of the forced pause before the object is destroyed. The frame after that
        // completes the removal, so the next seed starts without an old chooser.
        c->UnblockGame();
        Destroy(c->gameObject());
        Frames(1);
    }
    // Collected over all 60 seeds, since a single offer can show only three of the six.
    EXPECT_EQ(seen.size(), 6u) << "every boon is offered sometimes";
}

// Each row starts from 3 hearts, no gold and no levels, so the expected values are plain sums: two
// hearts give 5, and 100 gold becomes 120 with Midas.
TEST_F(Boons, EachBoonChangesTheKnightAsItSays) {
    struct Case {
        TemporaryBuffType type;
        int hearts, immortalsLevel, gold;
        bool midas;
        int orbs;
    } cases[] = {
        {TemporaryBuffType::TwoHearts, 5, 0, 0, false, 0},
        {TemporaryBuffType::OneHeart, 4, 0, 0, false, 0},
        {TemporaryBuffType::OneShield, 3, 1, 0, false, 0},
        {TemporaryBuffType::Money100, 3, 0, 100, false, 0},
        {TemporaryBuffType::Money100, 3, 0, 120, true, 0},
        {TemporaryBuffType::RandomSphere, 3, 0, 0, false, 1},
    };
    for (const Case& c : cases) {
        // Respawned for each row, or the hearts and gold of earlier rows would add up.
        Character::RespawnCharacter({0, 0, 0}, 3, 0, 0, 0, 0, "", "");
        if (c.midas) knight->AddStatusEffect(StatusEffect::GiftOfMidas, false);
        TemporaryBuffs::ApplyBuff(c.type);
        EXPECT_EQ(knight->hearts(), c.hearts) << EnumName(c.type);
        EXPECT_EQ(knight->immortalsLevel(), c.immortalsLevel) << EnumName(c.type);
        // The level is how many shields he may have and this is how many he has now. A boon that
        // raised only the level would leave him with none to use.
        EXPECT_EQ(knight->immortals(), c.immortalsLevel) << "shields refilled: " << EnumName(c.type);
        EXPECT_EQ(knight->gold(), c.gold) << EnumName(c.type);
        int orbs = 0;
        // Which element the sphere gets is random, so all five are counted and only the total is
        // compared.
        for (int e = 1; e <= 5; ++e) orbs += knight->HasOrb(static_cast<OrbElement>(e));
        EXPECT_EQ(orbs, c.orbs) << EnumName(c.type);
    }
    // Two shields at shield level 2 stop at 3; six hearts stay six.
    Character::RespawnCharacter({0, 0, 0}, 6, 0, 0, 2, 0, "", "");
    TemporaryBuffs::ApplyBuff(TemporaryBuffType::TwoShields);
    TemporaryBuffs::ApplyBuff(TemporaryBuffType::TwoHearts);
    EXPECT_EQ(knight->immortalsLevel(), 3);
    EXPECT_EQ(knight->hearts(), 6);
    // A value outside the table is refused with an error and changes nothing.
    testutil::LogCapture log;
    TemporaryBuffs::ApplyBuff(static_cast<TemporaryBuffType>(9));
    EXPECT_EQ(log.errors.size(), 1u);
    EXPECT_EQ(knight->hearts(), 6);
}

TEST_F(Boons, TheChooserHoldsTheGameUntilItClosesOnceAndThenRunsTheLevelsTitle) {
    int titles = 0;
    TemporaryBuffUI::IsClosed = [&titles] { ++titles; };
    TemporaryBuffUI* c = Chooser();
    EXPECT_TRUE(GameRules::isForcedPause);
    EXPECT_TRUE(TemporaryBuffUI::isVisible());
    EXPECT_FALSE(knight->IsKeyboardAllowed()) << "the keys do not reach the knight behind it";
    const TemporaryBuffType offered = c->Buffs[1]->_type;
    // Called directly, as if the advert had been watched. The first call gives the boon, closes
    // the panel, ends the pause and runs the callback, so the second must do nothing.
    c->ChooseBuff(offered);
    c->ChooseBuff(offered);  // the video answered twice
    EXPECT_EQ(titles, 1);
    EXPECT_FALSE(GameRules::isForcedPause);
    EXPECT_FALSE(c->Panel->activeSelf());
    EXPECT_EQ(c->_buffType, offered);
    // Applied once: two hearts give 5, not 6; a single orb; 100 gold, not 200.
    const int gold = knight->gold(), hearts = knight->hearts();
    // The boon is whichever was drawn for the middle card, so only upper bounds can be checked.
    // They hold for any boon applied once.
    EXPECT_LE(gold, 100);
    EXPECT_LE(hearts, 5);
}

TEST_F(Boons, DecliningWithTheButtonOrEscapeAlsoRunsTheTitleAndLeavingTheLevelLetsGo) {
    int titles = 0;
    TemporaryBuffUI::IsClosed = [&titles] { ++titles; };
    TemporaryBuffUI* c = Chooser();
    ASSERT_TRUE(Input::Tap(GameObject::Find("BuffChooser/Panel/Box/Skip")));
    Frames(1);
    EXPECT_EQ(titles, 1);
    EXPECT_FALSE(GameRules::isForcedPause);
    // Declining gives nothing: he keeps the 3 hearts he started with.
    EXPECT_EQ(knight->hearts(), 3);
    Destroy(c->gameObject());
    Frames(1);

    Chooser();
    // The key is down for one frame and then released, so the chooser sees a single press and the
    // key doesn't stay held for the next one.
    Input::SetKey(Key::Escape, true);
    Frames(1);
    Input::SetKey(Key::Escape, false);
    Frames(1);
    EXPECT_EQ(titles, 2);
    EXPECT_FALSE(TemporaryBuffUI::isVisible());

    // A scene change while the chooser offers: no later scene stays paused, and no title of a gone level.
    c = Chooser();
    EXPECT_TRUE(GameRules::isForcedPause);
    // Destroyed without being closed, as a scene change would do it. This has to end the pause but
    // must not count as closing, so the title counter stays at 2.
    Destroy(c->gameObject());
    Frames(1);
    EXPECT_FALSE(GameRules::isForcedPause);
    EXPECT_EQ(titles, 2);
}

TEST_F(Boons, WithoutAnAdvertScreenACardOffersNothingAndTheChooserStaysOpen) {
    TemporaryBuffUI* c = Chooser();
    // Captured only from here, so the message has to come from tapping the card and not from
    // building the chooser.
    testutil::LogCapture log;
    ASSERT_TRUE(Input::Tap(GameObject::Find("BuffChooser/Panel/Box/Card0")));
    Frames(1);
    EXPECT_TRUE(TemporaryBuffUI::isVisible());
    EXPECT_TRUE(GameRules::isForcedPause);
    EXPECT_TRUE(c->Panel->activeSelf());
    EXPECT_TRUE(log.Contains("no advert screen"));
}

}  // namespace
