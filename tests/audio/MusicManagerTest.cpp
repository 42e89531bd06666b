/*
 * Plays short generated sine tracks through a real MusicManager and an emitter tagged "Music",
 * steps the engine frame by frame and checks which clip the emitter's source holds. The fixture
 * builds both objects inactive and activates them once their fields are filled, so enabling sees
 * the finished settings. MusicManager is asked through static calls, while the emitter is
 * inspected directly. Emitter and manager may appear in either order: the manager picks up a late
 * emitter on a following frame.
 */
#include <cmath>

#include "EngineFixture.h"
#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "audio/SoundObject.h"
#include "engine/Application.h"

using namespace game;
using engine::AudioClipRef;
using engine::GameObject;

namespace {

// The length sets how many frames a track lasts: 0.5 s is 22050 samples, or 30 frames at 60 a
// second. Callers keep the returned ref and later compare the playing clip with it.
AudioClipRef Track(const char* name, float seconds) {
    std::vector<float> s(static_cast<std::size_t>(seconds * 44100));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * std::sin(6.2831853f * 220 * i / 44100);
    return AudioClipRef(std::make_shared<engine::AudioClip>(name, 1, 44100, std::move(s)));
}

class MusicTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::isFocused = true;
        GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    }
    void TearDown() override {
        // The focus flag is static and outlives the test's world, so it is raised again here after
        // a test that lowered it.
        engine::Application::isFocused = true;
        EngineTest::TearDown();
    }
    SoundObject* MusicEmitter(bool looped, bool createSource = true) {
        GameObject* go = GameObject::Create("Music");
        go->SetActive(false);
        auto* s = go->AddComponent<SoundObject>();
        s->singletonTag = "Music";
        s->soundType = SoundType::Music;
        s->isLooped = looped;
        s->isCreateOnEnable = createSource;
        // The fade scale moves by 2 a second: 15 frames of 1/60 s take it from 1 to 0.5, and 30
        // frames end the fade.
        s->soundChangeSpeed = 2;
        go->SetActive(true);
        return s;
    }
    MusicManager* Manager(std::vector<MusicManager::MusicData> entries) {
        GameObject* go = GameObject::Create("MusicManager");
        go->SetActive(false);
        auto* m = go->AddComponent<MusicManager>();
        m->music = std::move(entries);
        go->SetActive(true);
        return m;
    }
    static MusicManager::MusicData Entry(const char* name, AudioClipRef clip, std::vector<AudioClipRef> variants = {}) {
        MusicManager::MusicData d;
        d.musicName = name;
        d.musicClip = std::move(clip);
        d.musicVariants = std::move(variants);
        return d;
    }
    // The clip on the source is the one being heard. The emitter's own audioClip already names the
    // requested track during a fade, so the two differ until the old one is gone. The source must
    // exist before this is called.
    static const AudioClipRef& Playing(SoundObject* s) { return s->audioSource->clip; }
};

TEST_F(MusicTest, TheMainTrackStartsAndSwitchingCrossFades) {
    SoundObject* emitter = MusicEmitter(true);
    AudioClipRef main = Track("main", 2), boss = Track("boss", 2);
    Manager({Entry("Main", main), Entry("Level", main), Entry("CorruptedKing", boss)});
    EXPECT_EQ(MusicManager::musicName(), "Main");
    Frames(1);
    EXPECT_TRUE(MusicManager::isPlaying());
    EXPECT_TRUE(emitter->audioSource->isPlaying()) << "the Music emitter really starts";
    EXPECT_TRUE(Playing(emitter) == main);
    EXPECT_EQ(emitter->audioSource->volume, 1) << "heard at once, no fade from silence";

    // With the single frame above this makes 31 frames, hence the expected time of 31/60 s; a
    // restart would put it back near zero.
    Frames(30);
    MusicManager::SwitchMusic("Main");
    MusicManager::SwitchMusic("NoSuchTrack");
    EXPECT_NEAR(emitter->GetSoundCurrentTime(), 31.0f / 60, 1e-3f) << "neither call restarts the track";
    EXPECT_EQ(MusicManager::musicName(), "Main");

    MusicManager::SwitchMusic("Level");  // another entry with the same clip: no fade, no restart
    EXPECT_EQ(MusicManager::musicName(), "Level");
    Frames(2);
    EXPECT_EQ(emitter->soundChangeScale(), 1);
    EXPECT_GT(emitter->GetSoundCurrentTime(), 0.5f);

    MusicManager::SwitchMusic("CorruptedKing");
    EXPECT_TRUE(emitter->audioClip == boss);
    Frames(15);
    EXPECT_TRUE(Playing(emitter) == main) << "the old track fades out first";
    EXPECT_NEAR(emitter->soundChangeScale(), 0.5f, 1e-3f);
    // 15 + 16 = 31 frames since the switch, one more than the half-second fade-out needs, so the
    // new clip is on the source.
    Frames(16);
    EXPECT_TRUE(Playing(emitter) == boss);
    EXPECT_TRUE(emitter->IsPlaying());
}

TEST_F(MusicTest, VariantsPlayInTurnAsTracksEnd) {
    SoundObject* emitter = MusicEmitter(false);
    AudioClipRef v0 = Track("v0", 0.5f), v1 = Track("v1", 0.5f), v2 = Track("v2", 0.5f);
    // The entry's own clip must not be heard: with variants present, they are played instead.
    MusicManager* m = Manager({Entry("Main", Track("unused", 1), {v0, v1, v2})});
    Frames(1);
    std::vector<AudioClipRef> heard = {Playing(emitter)};
    for (int i = 0; i < 3; ++i) {
        Frames(32);  // one track and a frame to notice its end
        heard.push_back(Playing(emitter));
    }
    ASSERT_EQ(heard.size(), 4u);
    EXPECT_TRUE(heard[0] == v0);
    EXPECT_TRUE(heard[1] == v1);
    EXPECT_TRUE(heard[2] == v2);
    EXPECT_TRUE(heard[3] == v0);
    // The count covers the first start and three changes and does not go back to zero with the
    // list. Of three variants the next is 4 mod 3 = 1, the v1 heard at the end.
    EXPECT_EQ(m->music[0].tick(), 4);
    EXPECT_TRUE(MusicManager::FindMusic("Main") == &m->music[0]);
    EXPECT_EQ(MusicManager::FindMusic("Other"), nullptr);

    // Without focus an ended track waits.
    engine::Application::isFocused = false;
    // 40 frames outlast the 30-frame track, so it has surely ended while focus is away.
    Frames(40);
    EXPECT_FALSE(emitter->audioSource->isPlaying());
    engine::Application::isFocused = true;
    Frames(1);
    EXPECT_TRUE(emitter->audioSource->isPlaying());
    EXPECT_TRUE(Playing(emitter) == v1);
}

TEST_F(MusicTest, MusicStartsEvenWhenTheEmitterMadeNoSourceOrCameLater) {
    MusicManager* m = Manager({Entry("Main", Track("main", 2))});
    Frames(1);
    EXPECT_FALSE(m->musicSingleton);
    EXPECT_FALSE(MusicManager::isPlaying());
    SoundObject* emitter = MusicEmitter(true, false);
    Frames(1);
    EXPECT_EQ(m->musicSingleton.get(), emitter);
    ASSERT_TRUE(emitter->audioSource);
    EXPECT_TRUE(emitter->audioSource->isPlaying());
}

TEST_F(MusicTest, WithoutAManagerNothingHappens) {
    MusicEmitter(true);
    MusicManager::SwitchMusic("Main");
    // The name reads "Main" even with no manager alive, so it is no sign that music is playing;
    // isPlaying() tells that.
    EXPECT_EQ(MusicManager::musicName(), "Main");
    EXPECT_FALSE(MusicManager::isPlaying());
    EXPECT_EQ(MusicManager::FindMusic("Main"), nullptr);
}

}  // namespace
