// The spells in the real level: the knight stands at a spell statue, its window opens and holds the game, a
// level of knives is bought with the real button, and the knight throws one knife more once it is closed.
#include "game/character/KnightScenario.h"
#include "game/character/CharacterKnife.h"
#include "game/flow/GameRules.h"
#include "game/progression/UICharacterSpellsManager.h"
#include "game/world/SpellsStatue.h"

namespace {

using namespace knighttest;

class SpellsScenario : public KnightScenarioTest {};

TEST_F(SpellsScenario, AtTheStatueGoldBuysAKnifeAndTheKnightThrowsOneMore) {
    Start({3, 300});
    GameRules* rules = GameRules::gameRules.get();
    ASSERT_NE(rules, nullptr);
    rules->isFocused = true;
    rules->SetEnabled(true);
    Frames(1);
    rules->StopAllRoutines();
    ASSERT_EQ(knight->maxKnives(), 1);

    GameObject* statue = Spawn("world/SpellStatue", At() + Vector3(0.2f, 0, 0));
    ASSERT_NE(statue, nullptr);
    // Standing still beside it for a while opens the spells.
    for (int i = 0; i < 400 && !UICharacterSpellsManager::isVisible(); ++i) Frames(1);
    ASSERT_TRUE(UICharacterSpellsManager::isVisible());
    Frames(1);
    EXPECT_EQ(Time::timeScale, 0) << "the window holds the game";

    auto tap = [this](const std::string& path) {
        Frames(1);
        GameObject* g = GameObject::Find(path);
        EXPECT_NE(g, nullptr) << path;
        const bool ok = g && Input::Tap(g);
        Frames(1);
        return ok;
    };
    ASSERT_TRUE(tap("SpellsWindow/MainPanel/Panel/Blank1/Upgrade"));
    EXPECT_EQ(knight->knivesLevel(), 1);
    EXPECT_EQ(knight->gold(), 50);
    ASSERT_TRUE(tap("SpellsWindow/MainPanel/Panel/Close"));
    EXPECT_FALSE(UICharacterSpellsManager::isVisible());
    Frames(2);
    EXPECT_EQ(Time::timeScale, 1);

    // Two knives in the air now, before the first reloads.
    Destroy(statue);
    Frames(1);
    ASSERT_EQ(knight->maxKnives(), 2);
    // Left Shift held through two throws of 0.22 s each: two knives leave before the first reloads.
    std::size_t most = 0;
    Hold(Key::LeftShift);
    Play(40, [&] { most = std::max(most, Knives()); });
    Release(Key::LeftShift);
    EXPECT_EQ(most, 2u);
    EXPECT_EQ(knight->curKnives(), 0);
}

}  // namespace
