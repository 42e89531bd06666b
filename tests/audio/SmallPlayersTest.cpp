/*
 * Exercises the small components that start sounds or leave sprite copies by themselves, with
 * timings counted in frames of 1/60 s. Sound probes, or a bare SoundObject, stand under the tag a
 * component plays and show whether and where it was triggered. Components that act on being
 * enabled are added to inactive objects, so their fields and neighbours are ready first. The
 * sprite trail runs on physics steps, of which 60 frames hold 50.
 */
#include "EngineFixture.h"
#include "audio/SoundAwake.h"
#include "audio/SoundDotsLoop.h"
#include "audio/SoundProbe.h"
#include "audio/DopplerEffect.h"
#include "audio/UISounds.h"
#include "engine/Assets.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/ui/Button.h"

using namespace game;
using engine::GameObject;
using testutil::SoundProbes;

namespace {

class SmallPlayers : public testutil::EngineTest {};

TEST_F(SmallPlayers, SoundAwakePlaysWhereItStandsAtOnceOrLater) {
    SoundProbes probes{"Gong", "Bell"};
    GameObject* a = GameObject::Create("A");
    a->transform()->SetPosition({2, 3, 0});
    // The object is placed and switched off before the component is added, so the sound starts
    // with both the tag and the position (2, 3) known.
    a->SetActive(false);
    a->AddComponent<SoundAwake>()->singletonTag = "Gong";
    a->SetActive(true);
    GameObject* b = GameObject::Create("B");
    b->SetActive(false);
    auto* late = b->AddComponent<SoundAwake>();
    late->singletonTag = "Bell";
    late->delay = 0.5f;
    b->SetActive(true);
    Frames(1);
    EXPECT_TRUE(SoundProbes::Played("Gong"));
    EXPECT_EQ(SoundProbes::PlayedAt("Gong"), engine::Vector2(2, 3));
    EXPECT_FALSE(SoundProbes::Played("Bell"));
    // 32 frames have passed by now, just over the 30 that a delay of 0.5 s takes.
    Frames(31);
    EXPECT_TRUE(SoundProbes::Played("Bell"));
}

TEST_F(SmallPlayers, SoundDotsLoopBlipsLimitPlusOneTimes) {
    GameObject* probe = GameObject::Create("Tick");
    probe->SetActive(false);
    auto* tick = probe->AddComponent<SoundObject>();
    tick->singletonTag = "Tick";
    probe->SetActive(true);
    int plays = 0;
    GameObject* go = GameObject::Create("Fuse");
    auto* dots = go->AddComponent<SoundDotsLoop>();
    dots->singletonTag = "Tick";
    dots->dotTime = 0.1f;
    dots->useDotsLimit = true;
    dots->dotsLimit = 3;
    // Two seconds have room for some twenty blips at 0.1 s apart, so a count of 4 shows that the
    // limit ended them, not the loop.
    for (int i = 0; i < 120; ++i) {
        // A value the loop's own position does not have marks the field as untouched. Blips lie
        // about six frames apart, so no frame hides two of them.
        tick->pointOfSound.x = -1;  // each blip writes the loop's position back
        Frames(1);
        if (tick->pointOfSound.x != -1) ++plays;
    }
    EXPECT_EQ(plays, 4);
    EXPECT_TRUE(dots->isMuted);
}

TEST_F(SmallPlayers, UISoundsPlaysTheButtonSound) {
    SoundProbes probes{"Button"};
    GameObject* go = GameObject::Create("Play");
    auto* ui = go->AddComponent<UISounds>();
    EXPECT_EQ(ui->soundType, UIType::Button);
    EXPECT_FALSE(SoundProbes::Played("Button"));
    GameObject* real = GameObject::Create("Shop");
    // Inactive until both components are on it, so the button is already there when UISounds is
    // enabled.
    real->SetActive(false);
    auto* button = real->AddComponent<engine::Button>();
    real->AddComponent<UISounds>();
    real->SetActive(true);
    button->Press();
    EXPECT_TRUE(SoundProbes::Played("Button")) << "a click on the button plays its sound";
    ui->OnClick();
    EXPECT_TRUE(SoundProbes::Played("Button"));
}

TEST_F(SmallPlayers, DopplerEffectLeavesCopiesOfTheSpriteBehind) {
    // The template comes from the test fixtures. The cache is cleared with each change of root, or
    // a template read under the previous root could be handed out again.
    engine::Assets::SetRoot(BRAZIER_SOURCE_DIR "/tests/fixtures/audio");
    engine::Templates::ClearCache();
    GameObject* body = GameObject::Create("Runner");
    body->transform()->SetPosition({2, 1, 0});
    body->transform()->SetRotation(30);
    auto* sprite = body->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::SpriteRef("boss/run_3");
    sprite->flipX = true;
    auto* trail = body->AddComponent<DopplerEffect>();
    trail->preff = engine::TemplateRef("fx/Afterimage");
    trail->target = sprite;
    trail->timeIterator = 0.09f;  // a copy every fifth physics step
    Frames(60);
    // The search finds the runner's own renderer too, so one result means no copies.
    EXPECT_EQ(engine::FindObjectsOfType<engine::SpriteRenderer>().size(), 1u) << "off: no trail";
    trail->useEffect = true;
    Frames(60);  // 50 physics steps
    std::vector<engine::SpriteRenderer*> copies;
    for (auto* r : engine::FindObjectsOfType<engine::SpriteRenderer>())
        if (r != sprite) copies.push_back(r);
    // Steps of 0.02 s pass 0.09 s at the fifth (0.10 s), so 50 steps leave 50 / 5 = 10 copies, all
    // still alive at the end of the second.
    EXPECT_EQ(copies.size(), 10u);
    ASSERT_FALSE(copies.empty());
    EXPECT_EQ(copies[0]->sprite.name(), "boss/run_3");
    EXPECT_TRUE(copies[0]->flipX);
    EXPECT_FALSE(copies[0]->flipY);
    EXPECT_NEAR(copies[0]->transform()->rotation(), 30, 1e-4f);
    EXPECT_EQ(copies[0]->transform()->position(), engine::Vector3(2, 1, 0));
    engine::Assets::SetRoot("");
    engine::Templates::ClearCache();
}

}  // namespace
