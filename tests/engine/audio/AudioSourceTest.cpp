/*
 * Checks how loud an audio source is and how long it plays, in two settings. The first fixture
 * runs with no device open, so gain is asked for directly and the play clock is advanced by game
 * frames of 1/60 s. The second sends sources through a loopback device, where Play(n) runs n
 * frames and hands back the mixed samples to be measured for peak, level and frequency. Both build
 * a speaker object first and start it afterwards. Engine settings held in statics have to be put
 * back by the test that changes them.
 */
#include "AudioFixture.h"
#include "engine/Application.h"
#include "engine/World.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

using namespace engine;
using testutil::Mix;
using testutil::SineClip;

namespace {

class AudioSourceTest : public testutil::EngineTest {
protected:
    // The default clip lasts 0.5 s, or 30 frames, and the frame counts in the clock test are
    // worked out from that. Passing nullptr leaves the source without a sine so a test can set its
    // own reference.
    AudioSource* MakeSource(Vector3 at, AudioClipPtr clip = SineClip("test/sine", 440, 0.5f)) {
        GameObject* go = GameObject::Create("Speaker");
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = AudioClipRef(std::move(clip));
        return s;
    }
};

TEST_F(AudioSourceTest, RolloffFollowsDistanceModeAndBlend) {
    AudioSource* s = MakeSource({0, 0, 0});
    s->minDistance = 1;
    s->maxDistance = 25;
    s->spatialBlend = 1;
    struct Case {
        float distance, expected;
    };
    // Linear fall-off is (max - distance) / (max - min), held between 0 and 1. With 1 and 25,
    // distance 13 gives 12 / 24 = 0.5 and 19 gives 6 / 24 = 0.25.
    for (Case c : {Case{0, 1}, Case{1, 1}, Case{13, 0.5f}, Case{19, 0.25f}, Case{25, 0}, Case{40, 0}})
        EXPECT_NEAR(s->GainAt({c.distance, 0, 0}), c.expected, 1e-5f) << "at " << c.distance;
    // The distance is three-dimensional: a listener 2.5 units in front still counts.
    EXPECT_NEAR(s->GainAt({12, 0, -5}), (25 - 13.0f) / 24, 1e-5f);

    s->volume = 0.5f;
    EXPECT_NEAR(s->GainAt({13, 0, 0}), 0.25f, 1e-5f);
    s->spatialBlend = 0.5f;  // half positional: half the fall-off
    // The blend mixes full gain with the rolled-off gain before volume applies. At distance 25 the
    // roll-off is 0, so the mix is 0.5 * 1 + 0.5 * 0 = 0.5, and volume 0.5 makes it 0.25.
    EXPECT_NEAR(s->GainAt({25, 0, 0}), 0.25f, 1e-5f);
    s->spatialBlend = 0;
    EXPECT_NEAR(s->GainAt({1000, 0, 0}), 0.5f, 1e-5f);

    s->volume = 1;
    s->spatialBlend = 1;
    s->rolloffMode = AudioRolloffMode::Custom;
    s->maxDistance = 10;
    // The curve is read at distance / maxDistance. Distance 5 of 10 lands on the key at 0.5, and
    // 2.5 lands halfway between the first two keys, giving (1 + 0.2) / 2 = 0.6.
    s->customRolloffCurve = AudioCurve({{0, 1}, {0.5f, 0.2f}, {1, 0}});
    EXPECT_NEAR(s->GainAt({5, 0, 0}), 0.2f, 1e-5f);
    EXPECT_NEAR(s->GainAt({2.5f, 0, 0}), 0.6f, 1e-5f);
    EXPECT_NEAR(s->GainAt({20, 0, 0}), 0.0f, 1e-5f);

    // A degenerate range: full inside min, silent beyond it.
    EXPECT_EQ(AudioSource::LinearRolloff(3, 5, 5), 1);
    EXPECT_EQ(AudioSource::LinearRolloff(6, 5, 5), 0);
}

TEST_F(AudioSourceTest, PlayClockRunsWithoutADevice) {
    // With a device open the clock might follow the mixer instead of the frames, so the counts
    // below depend on this.
    ASSERT_FALSE(AudioDevice::IsOpen());
    AudioSource* s = MakeSource({0, 0, 0});
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Frames(15);
    EXPECT_NEAR(s->time(), 0.25f, 1e-4f);
    // That makes 29 frames, one short of the 30 the clip needs. The two frames after it step past
    // the end without landing on the exact boundary, where rounding could decide the result.
    Frames(14);
    EXPECT_TRUE(s->isPlaying());
    Frames(2);
    EXPECT_FALSE(s->isPlaying()) << "a 0.5 s clip is over after 31 frames";
    EXPECT_EQ(s->time(), 0);

    s->pitch = 2;
    s->Play();
    Frames(16);
    EXPECT_FALSE(s->isPlaying()) << "twice the speed, half the time";

    s->pitch = 0;
    s->Play();
    Frames(60);
    EXPECT_TRUE(s->isPlaying()) << "pitch 0 stalls playback";
    EXPECT_EQ(s->time(), 0);

    s->pitch = 1;
    s->loop = true;
    s->Play();
    // 45 frames are 0.75 s, which is one full pass of the 0.5 s clip and 0.25 s of the next.
    Frames(45);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.25f, 1e-3f) << "a loop wraps round";
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    Frames(10);
    s->UnPause();
    EXPECT_NEAR(s->time(), 0.25f, 1e-3f) << "paused time stands still";
    s->SetTime(0.4f);
    EXPECT_NEAR(s->time(), 0.4f, 1e-6f);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());

    s->loop = false;
    s->PlayOneShot(AudioClipRef(SineClip("test/short", 880, 0.1f)));
    EXPECT_TRUE(s->isPlaying());
    // A 0.1 s clip takes 6 frames, so the seventh is past its end. The source was stopped before
    // this, so the one-shot alone makes isPlaying true.
    Frames(7);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, AClipThatCannotLoadPlaysNothing) {
    testutil::LogCapture log;
    AudioSource* s = MakeSource({0, 0, 0}, nullptr);
    s->clip = AudioClipRef("sounds/NoSuchSound");
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(log.Contains("[Audio] unknown clip 'sounds/NoSuchSound'"));
}

// ---- through the loopback device

class AudioMixTest : public testutil::LoopbackTest {
protected:
    AudioSource* MakeSource(Vector3 at, float seconds = 1.0f) {
        GameObject* go = GameObject::Create("Speaker");
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<AudioSource>();
        s->clip = AudioClipRef(SineClip("test/sine440", 440, seconds));
        return s;
    }
    void AddListener(Vector3 at) {
        GameObject* ear = GameObject::Create("Ear");
        ear->transform()->SetPosition(at);
        ear->AddComponent<AudioListener>();
    }
};

TEST_F(AudioMixTest, APlayingClipIsHeardAtItsPitchAndVolume) {
    AudioSource* s = MakeSource({0, 0, 0});
    // Taken before Play, this shows the loopback mix starts at exact zero, so later levels come
    // from the source.
    Mix silent = Play(5);
    EXPECT_EQ(silent.Peak(), 0) << "nothing plays before Play";

    s->Play();
    Mix full = Play(30);
    // Measuring from sample 2000 skips the start of the block, which may still hold sound mixed
    // under earlier settings. The same offset is used below so the levels compare like with like.
    EXPECT_NEAR(full.Frequency(2000, full.frames()), 440, 2);
    const float loud = full.Rms(2000, full.frames());
    EXPECT_GT(loud, 0.1f);

    s->volume = 0.5f;
    s->Play();
    Mix half = Play(30);
    EXPECT_NEAR(half.Rms(2000, half.frames()) / loud, 0.5f, 0.03f);

    s->pitch = 2;
    s->Play();
    Mix high = Play(20);
    EXPECT_NEAR(high.Frequency(2000, high.frames()), 880, 4);

    s->Stop();
    Play(2);  // what was mixed before the stop drains
    EXPECT_EQ(Play(10).Peak(), 0) << "a stopped source is silent";
}

TEST_F(AudioMixTest, PositionalSourcesFadeWithDistanceAndPan) {
    AddListener({0, 0, 0});
    AudioSource* s = MakeSource({0, 0, 0});
    s->spatialBlend = 1;
    s->minDistance = 1;
    s->maxDistance = 25;
    s->loop = true;
    s->Play();
    // 735 samples are one 1/60 s frame at 44100 Hz, so the window ends with the 20 frames played.
    // This level at distance 0 is the reference for the fall-off below.
    const float near = Play(20).Rms(3000, 20 * 735);

    s->transform()->SetPosition({0, 13, 0});  // straight above: no pan, half the gain
    // Two frames are played and thrown away so that sound mixed at the old position does not enter
    // the measurement.
    Play(2);
    EXPECT_NEAR(Play(20).Rms(0, 20 * 735) / near, 0.5f, 0.05f);

    s->transform()->SetPosition({0, 30, 0});
    Play(2);
    EXPECT_LT(Play(10).Peak(), 1e-4f) << "beyond the maximum distance nothing is heard";

    // A minimum distance of 100 keeps a source 5 units away at full gain, so a difference between
    // channel 0 (left) and channel 1 (right) comes from panning alone.
    s->minDistance = 100;
    s->maxDistance = 200;
    s->transform()->SetPosition({5, 0, 0});
    Play(2);
    Mix right = Play(20);
    EXPECT_GT(right.Rms(0, right.frames(), 1), 1.5f * right.Rms(0, right.frames(), 0)) << "a source to the right pans right";
}

TEST_F(AudioMixTest, AFinishedClipFallsSilentAndFreesItsVoice) {
    AudioSource* s = MakeSource({0, 0, 0}, 0.25f);
    s->Play();
    Mix m = Play(30);
    EXPECT_FALSE(s->isPlaying());
    const int last = m.LastLoud(1e-3f);
    EXPECT_NEAR(last, 0.25f * testutil::kRate, 400) << "the sound lasts as long as its clip";
    EXPECT_EQ(AudioDevice::ActiveVoices(), 0);

    // Closing and reopening the device leaves a playing loop playing.
    s->loop = true;
    s->Play();
    Play(3);
    AudioDevice::Close();
    // The source's playing state outlives the device. After the reopening there is no second Play
    // call, so the sound measured below has to come from the loop being picked up again.
    EXPECT_TRUE(s->isPlaying());
    ASSERT_TRUE(AudioDevice::OpenLoopback(testutil::kRate));
    EXPECT_GT(Play(10).Rms(), 0.05f);
}

}  // namespace

TEST_F(AudioMixTest, TheSettingSilencesTheMixWhileTheWindowHasLostFocus) {
    AudioSource* s = MakeSource({0, 0, 0});
    s->loop = true;
    s->Play();
    const float loud = Play(20).Rms(2000, 20 * testutil::kRate / 60);
    ASSERT_GT(loud, 0.1f);
    // Focus and the mute setting are statics shared with other tests. The checks after this point
    // are EXPECTs, which do not end the test, so the lines restoring both values are still reached
    // when one fails.
    engine::Application::isFocused = false;
    EXPECT_NEAR(Play(20).Rms(2000, 20 * testutil::kRate / 60), loud, 0.02f) << "without the setting the game goes on sounding";
    AudioListener::muteWhenUnfocused = true;
    Play(2);
    EXPECT_EQ(Play(10).Peak(), 0) << "silent in the background";
    engine::Application::isFocused = true;
    Play(2);
    EXPECT_GT(Play(10).Rms(), 0.1f) << "back in front, heard again";
    AudioListener::muteWhenUnfocused = false;
}
