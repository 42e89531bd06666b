#include "EngineFixture.h"
#include "audio/SoundAwake.h"
#include "audio/SoundDotsLoop.h"
#include "audio/SoundProbe.h"
#include "audio/UISounds.h"

using namespace game;
using engine::GameObject;
using testutil::SoundProbes;

namespace {

class SmallPlayers : public testutil::EngineTest {};

TEST_F(SmallPlayers, SoundAwakePlaysWhereItStandsAtOnceOrLater) {
    SoundProbes probes{"Gong", "Bell"};
    GameObject* a = GameObject::Create("A");
    a->transform()->SetPosition({2, 3, 0});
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
    for (int i = 0; i < 120; ++i) {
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
    ui->OnClick();
    EXPECT_TRUE(SoundProbes::Played("Button"));
}

}  // namespace
