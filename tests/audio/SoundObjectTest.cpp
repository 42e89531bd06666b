/*
 * Drives sound emitters through real engine frames and checks what reaches their audio sources:
 * volume, pitch, clip, position and play state. The fixture builds a manager and a listener for
 * each test, and emitters are then made inactive, filled in and woken. Most checks set a field or
 * call a setter, run some frames so the emitter updates its source, and read the source back. The
 * expected numbers rest on frames of 1/60 s, so 30 frames are half a second. The sound, music and
 * pause switches are static and outlive a test, so the fixture resets them on both sides.
 */
#include <cmath>

#include "EngineFixture.h"
#include "audio/SoundListener.h"
#include "audio/SoundManager.h"
#include "audio/SoundObject.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "engine/audio/AudioListener.h"
#include "engine/render/Camera.h"
#include "engine/SettingsStore.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"

using namespace game;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Builds a mono 330 Hz sine at 44100 samples a second. The sample count is the length times the
// rate, so a tone of 0.5 s holds 22050 samples and the clip's length can be compared with frame
// counts.
engine::AudioClipPtr Tone(const char* name, float seconds) {
    std::vector<float> s(static_cast<std::size_t>(seconds * 44100));
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(6.2831853f * 330 * i / 44100);
    return std::make_shared<engine::AudioClip>(name, 1, 44100, std::move(s));
}

// Holds the scene shared by the tests: one manager and one listener, whose ear is a separate child
// object. Both pointers belong to the engine's world, and a test may destroy the manager early,
// after which that pointer must not be used.
class SoundObjectTest : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Switches left over from another test would silence emitters here, so they are set before
        // anything is created.
        SoundManager::isSound = SoundManager::isMusic = true;
        GameRules::isPaused = false;
        manager = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
        GameObject* l = GameObject::Create("SoundListener");
        GameObject* ear = GameObject::Create("Ear", l->transform());
        ear->AddComponent<engine::AudioListener>();
        // The listener object is inactive while the component is added, so listenerObject is
        // already filled in when the component wakes.
        l->SetActive(false);
        listener = l->AddComponent<SoundListener>();
        listener->listenerObject = ear;
        l->SetActive(true);
        // Full zoom puts the ear 2.5 in front of the play plane, the depth that the distance and
        // placement checks count on.
        listener->SetZooming(1);
    }
    void TearDown() override {
        SoundManager::isSound = SoundManager::isMusic = true;
        GameRules::isPaused = false;
        EngineTest::TearDown();
    }
    // An emitter built the way a template builds one: fields first, then it wakes.
    SoundObject* Emitter(const char* name, const char* tag = "", SoundType type = SoundType::World,
                         float seconds = 1.0f, bool createSource = true) {
        // The object must be inactive before the component is added. Otherwise the emitter would
        // wake with no tag, clip or type, and with isCreateOnEnable still at its default.
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        auto* s = go->AddComponent<SoundObject>();
        s->singletonTag = tag;
        s->soundType = type;
        s->audioClip = engine::AudioClipRef(Tone(name, seconds));
        s->isCreateOnEnable = createSource;
        go->SetActive(true);
        return s;
    }
    // Returns -1 when there is no source, a value that no expected volume equals, so a missing
    // source fails the check instead of passing as silence.
    static float SourceVolume(SoundObject* s) { return s->audioSource ? s->audioSource->volume : -1; }
    SoundManager* manager = nullptr;
    SoundListener* listener = nullptr;
};

// Compares the three sound types under the same switches, then multiplies out the factors of a
// single world sound.
TEST_F(SoundObjectTest, VolumeIsTheProductOfItsFactorsAndTheSwitches) {
    SoundObject* world = Emitter("World", "W", SoundType::World);
    SoundObject* ui = Emitter("Ui", "U", SoundType::UI);
    SoundObject* music = Emitter("Music", "M", SoundType::Music);
    struct Case {
        bool sound, musicOn, paused;
        float world, ui, music;
    };
    const Case cases[] = {
        {true, true, false, 1, 1, 1},
        {false, true, false, 0, 0, 1},  // sound off: world and UI silent, music plays on
        {true, false, false, 1, 1, 0},
        {true, true, true, 0, 1, 1},    // a paused game silences the world only
        {false, false, true, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SoundManager::isSound = c.sound;
        SoundManager::isMusic = c.musicOn;
        GameRules::isPaused = c.paused;
        // The switches are plain statics, so one frame has to pass before the emitters carry them
        // over to their sources.
        Frames(1);
        EXPECT_EQ(SourceVolume(world), c.world) << c.sound << c.musicOn << c.paused;
        EXPECT_EQ(SourceVolume(ui), c.ui) << c.sound << c.musicOn << c.paused;
        EXPECT_EQ(SourceVolume(music), c.music) << c.sound << c.musicOn << c.paused;
    }
    SoundManager::isSound = SoundManager::isMusic = true;
    GameRules::isPaused = false;

    // The offset is added to the volume before the mute factor multiplies the sum. Were it added
    // afterwards, the result would be 0.8 x 0.5 + 0.1 = 0.5 instead of 0.45.
    world->SetVolume(0.8f);
    world->volumeOffset = 0.1f;
    world->SetLerpMuteMultiply(0.5f);
    Frames(1);
    EXPECT_NEAR(SourceVolume(world), 0.45f, 1e-6f) << "(0.8 + 0.1) x 0.5";
    // isMuted overrides the other factors: the same 0.45 drops to exactly 0.
    world->isMuted = true;
    Frames(1);
    EXPECT_EQ(SourceVolume(world), 0);

    EXPECT_EQ(SoundManager::soundVolume(), 1);
    SoundManager::SetMusicEnabled(false);
    EXPECT_EQ(SoundManager::musicVolume(), 0);
    EXPECT_FALSE(SoundManager::isMusicEnabled());
}

// SetUp has turned sound on, so finding it off afterwards shows that GameRules read the stored
// value when it started.
TEST_F(SoundObjectTest, TheRulesSetTheSwitchesFromTheSettings) {
    // The store is emptied first so that ToggleSound is the only setting present, and emptied
    // again at the end so that the stored false does not reach other tests.
    engine::SettingsStore::Get().DeleteAll();
    Profiler::SetSettingBoolValue("ToggleSound", false);
    GameObject::Create("Rules")->AddComponent<GameRules>();
    Frames(1);
    EXPECT_FALSE(SoundManager::isSoundEnabled());
    EXPECT_TRUE(SoundManager::isMusicEnabled()) << "an absent setting means on";
    engine::SettingsStore::Get().DeleteAll();
}

// Checks the setters first without a source, then what CreateSource copies to a new source, and
// last how setters act on a live one.
TEST_F(SoundObjectTest, PropertiesClampAndTheSourceRollsOffOverTwiceTheMaximum) {
    SoundObject* s = Emitter("Thud", "", SoundType::World, 1, false);
    // The setters return the emitter, so the clamped value can be read in the same expression.
    // Volume and the mute value stop at 1, while pitch runs from 0 to 2.
    EXPECT_EQ(s->SetVolume(2)->volume(), 1);
    EXPECT_EQ(s->SetPitch(-1)->pitch(), 0);
    EXPECT_EQ(s->SetPitch(3)->pitch(), 2);
    EXPECT_EQ(s->SetLerpMuteMultiply(1.5f)->lerpMuteValue(), 1);
    s->SetPitch(1);

    // The maximum is the first argument and the minimum the second.
    s->SetDistance(12, 4);
    EXPECT_EQ(s->minDistance(), 4);
    EXPECT_EQ(s->maxDistance(), 12);
    s->SetDistance(3, 50);  // min is clamped by the old max, then max by the new min
    EXPECT_EQ(s->minDistance(), 12);
    EXPECT_EQ(s->maxDistance(), 12);
    // Both distances stand at 12 by now. The minimum of 4 fits under the old maximum of 12, so
    // this call restores the pair 4 and 12 for the source created next.
    s->SetDistance(12, 4);

    s->CreateSource();
    engine::AudioSource* src = s->audioSource.get();
    ASSERT_TRUE(src);
    EXPECT_EQ(src->minDistance, 4);
    EXPECT_EQ(src->maxDistance, 24) << "the silence radius is twice maxDistance";
    EXPECT_EQ(src->spatialBlend, 1);
    EXPECT_EQ(src->rolloffMode, engine::AudioRolloffMode::Linear);
    EXPECT_FALSE(src->playOnAwake);
    EXPECT_EQ(src->dopplerLevel, 0);

    // Heard from the ear, 2.5 in front of the play plane: full up to 4, silent from 24.
    s->SetPointDependence({10, 0});
    const Vector3 ear = listener->EarPosition();
    EXPECT_EQ(ear, Vector3(0, 0, -2.5f));
    // The distance counts the ear's depth: the square root of 10 x 10 + 2.5 x 2.5 is about 10.31.
    // The gain falls linearly over the 20 units from 4 to 24, giving (24 - 10.31) / 20, about
    // 0.68. No frame runs in between, so SetPointDependence has to move the source at once.
    EXPECT_NEAR(src->GainAt(ear), (24 - std::sqrt(106.25f)) / 20, 1e-5f);
    // At x = 2 the ear is about 3.2 away, inside the minimum of 4, so the gain is full. At x = 24
    // it is about 24.1 away, just past the silence radius.
    s->SetPointDependence({2, 0});
    EXPECT_EQ(src->GainAt(ear), 1);
    s->SetPointDependence({24, 0});
    EXPECT_EQ(src->GainAt(ear), 0);

    // A live source takes new distances as given.
    s->SetDistance(30, 5);
    // The maximum arrives as 30, not as the 60 that creating a source with the same distance would
    // give.
    EXPECT_EQ(src->minDistance, 5);
    EXPECT_EQ(src->maxDistance, 30);

    SoundObject* ui = Emitter("Click", "", SoundType::UI);
    EXPECT_EQ(ui->audioSource->spatialBlend, 0);
    EXPECT_EQ(ui->audioSource->reverbZoneMix, 0);
    // Changing the type updates the existing source directly, with no frame in between: the blend
    // goes from flat to fully spatial.
    ui->SetSoundType(SoundType::World);
    EXPECT_EQ(ui->audioSource->spatialBlend, 1);
}

// A tag decides both the name and the parent of the source. The second half covers emitters that
// lack a manager or a source.
TEST_F(SoundObjectTest, SourcesAreNamedAndParentedByTheirEmitter) {
    SoundObject* tagged = Emitter("Chime", "CoinCollect");
    SoundObject* plain = Emitter("Hum");
    ASSERT_TRUE(tagged->audioSource && plain->audioSource);
    EXPECT_EQ(tagged->audioSource->gameObject()->name, "Chime: Singleton_CoinCollect");
    EXPECT_EQ(tagged->audioSource->transform()->parent(), manager->transform()) << "shared: under the manager";
    EXPECT_EQ(plain->audioSource->gameObject()->name, "Hum: AudioSource");
    EXPECT_EQ(plain->audioSource->transform()->parent(), plain->transform());

    // No manager: the shared source stands at the root of the scene.
    engine::World::Get().DestroyNow(manager->gameObject());
    SoundObject* orphan = Emitter("Lone", "Lone");
    ASSERT_TRUE(orphan->audioSource);
    EXPECT_EQ(orphan->audioSource->transform()->parent(), nullptr);

    SoundObject* lazy = Emitter("Lazy", "", SoundType::World, 1, false);
    EXPECT_FALSE(lazy->audioSource);
    EXPECT_TRUE(lazy->IsPlaying()) << "an emitter without a source counts as playing";
    // Without a source the current time reads 1 and the full time 0, so the two must not be
    // divided to get a progress.
    EXPECT_EQ(lazy->GetSoundCurrentTime(), 1);
    EXPECT_EQ(lazy->GetSoundFullTime(), 0);
    // Play creates the missing source itself. From here the times are real: one second in full,
    // and 0.5 after 30 frames.
    lazy->Play();
    EXPECT_TRUE(lazy->audioSource);
    EXPECT_NEAR(lazy->GetSoundFullTime(), 1, 1e-4f);
    Frames(30);
    EXPECT_NEAR(lazy->GetSoundCurrentTime(), 0.5f, 1e-3f);
}

// Each emitter has its own source, but a tagged one hands its Play to whichever emitter holds the
// tag. Holding the tag does not pass on: after the holder is gone, an emitter that is already
// awake stays unregistered, and only a newly woken one takes the tag.
TEST_F(SoundObjectTest, TheFirstEmitterOfATagAnswersUntilItIsDestroyed) {
    SoundObject* first = Emitter("First", "Knock");
    SoundObject* second = Emitter("Second", "Knock");
    EXPECT_EQ(SoundObject::GetSingleton("Knock"), first);
    second->Play();  // forwarded
    EXPECT_TRUE(first->audioSource->isPlaying());
    EXPECT_FALSE(second->audioSource->isPlaying());

    // Destroy is deferred, so the frame that follows is needed before the tag is free.
    engine::Destroy(first->gameObject());
    Frames(1);
    EXPECT_EQ(SoundObject::GetSingleton("Knock"), nullptr);
    second->Play();
    EXPECT_FALSE(second->audioSource->isPlaying()) << "the registered one is gone: nothing plays";

    SoundObject* third = Emitter("Third", "Knock");
    EXPECT_EQ(SoundObject::GetSingleton("Knock"), third) << "a new emitter takes the free tag";
    second->Stop();
    SoundObject::SingletonPlay("Knock");
    EXPECT_TRUE(third->audioSource->isPlaying());
}

// Plays of one tag share a single source, so a newer play cuts off the older one and moves it.
TEST_F(SoundObjectTest, ABurstOfPlaysRestartsOneSourceAtTheNewestPosition) {
    SoundObject* s = Emitter("Hit", "KnifeHit");
    // Starting from Child shows that a play with a position switches the emitter to Point.
    s->positionDependence = SoundPositionDependence::Child;
    Frames(20);
    SoundObject::SingletonPlay("KnifeHit", Vector3(3, 4, 0));
    Frames(20);
    EXPECT_NEAR(s->GetSoundCurrentTime(), 1.0f / 3, 1e-3f);
    // These two plays fall in the same frame. The last one wins, so the source stands at (7, 2)
    // and its time is back at 0 from the third of a second it had reached.
    SoundObject::SingletonPlay("KnifeHit", Vector2(-5, 1));
    SoundObject::SingletonPlay("KnifeHit", Vector2(7, 2));
    EXPECT_EQ(s->positionDependence, SoundPositionDependence::Point);
    EXPECT_EQ(s->audioSource->transform()->position(), Vector3(7, 2, 0));
    EXPECT_EQ(s->GetSoundCurrentTime(), 0) << "restarted from the start";
    EXPECT_TRUE(s->IsPlaying());
    int sources = 0;
    // The source's object is named after the tag, as in Hit: Singleton_KnifeHit, so searching for
    // the tag finds each source made for it.
    for (auto* a : engine::FindObjectsOfType<engine::AudioSource>()) sources += a->gameObject()->name.find("KnifeHit") != std::string::npos;
    EXPECT_EQ(sources, 1);
}

// The positioned and the plain overload share the once-per-name report, so two plays of the same
// unknown name leave one line. The count is read before GetSingleton is asked for that name.
TEST_F(SoundObjectTest, AnUnknownNameIsReportedOnceAndPlaysNothing) {
    testutil::LogCapture log;
    SoundObject* other = Emitter("Other", "Other");
    SoundObject::SingletonPlay("NoSuchSound", Vector2(1, 1));
    SoundObject::SingletonPlay("NoSuchSound");
    EXPECT_EQ(log.Count("[SoundSystem] No sound is registered as 'NoSuchSound'"), 1);
    EXPECT_FALSE(other->audioSource->isPlaying());
    EXPECT_EQ(SoundObject::GetSingleton("NoSuchSound"), nullptr);
}

// A new clip does not cut in. The change scale runs down to 0, the clip is swapped there, and the
// scale climbs back to 1, with the source's volume following it.
TEST_F(SoundObjectTest, AChangedClipFadesOutSwapsAndFadesIn) {
    testutil::LogCapture log;
    // The test runs 85 frames after Play, about 1.4 s, so neither four-second clip reaches its
    // end.
    SoundObject* s = Emitter("Loop", "Loop", SoundType::UI, 4);
    s->isLooped = true;
    s->audioSource->loop = true;
    s->soundChangeSpeed = 1.5f;  // 2/3 s each way, as the music's emitter has it
    s->Play();
    Frames(5);
    auto next = engine::AudioClipRef(Tone("other", 4));
    s->SetAudioClip(next);
    // Each frame takes 1.5 / 60 = 0.025 off the scale, so 20 frames bring it from 1 to 0.5.
    Frames(20);
    EXPECT_NEAR(s->soundChangeScale(), 0.5f, 1e-3f);
    EXPECT_NEAR(SourceVolume(s), 0.5f, 1e-3f);
    EXPECT_FALSE(log.Contains("Sound changed!"));
    Frames(19);
    EXPECT_FALSE(log.Contains("Sound changed!"));
    // Forty steps of 1.5/60 add up to 1 only with a rounding crumb: the swap still comes in the 40th frame.
    Frames(1);
    EXPECT_TRUE(log.Contains("[SoundSystem] Sound changed!"));
    EXPECT_TRUE(s->audioSource->clip == next);
    EXPECT_TRUE(s->IsPlaying());
    // The old clip had played for 45 frames, or 0.75 s, so a time below 0.05 can only come from a
    // restart.
    EXPECT_LT(s->GetSoundCurrentTime(), 0.05f) << "the new clip starts from its beginning";
    Frames(40);
    EXPECT_NEAR(s->soundChangeScale(), 1, 1e-6f);
}

// Moves one emitter through several dependences. The owner and the listener stand at different
// places, so the position shows which of them is being followed.
TEST_F(SoundObjectTest, PlacementFollowsItsDependence) {
    SoundObject* s = Emitter("Around", "");
    GameObject* owner = s->gameObject();
    owner->transform()->SetPosition({4, 5, 1});
    listener->SetPosition({-3, 2});
    Frames(1);  // Point at the origin
    EXPECT_EQ(s->audioSource->transform()->position(), Vector3(0, 0, 0));

    s->SetDependenceType(SoundPositionDependence::Listener);
    Frames(1);
    EXPECT_EQ(s->audioSource->transform()->position(), Vector3(-3, 2, 0));

    s->SetDependenceType(SoundPositionDependence::Child);
    Frames(1);
    // Child takes the owner's whole position including its z of 1, while Listener above left the
    // source at z 0.
    EXPECT_EQ(s->audioSource->transform()->position(), Vector3(4, 5, 1));

    // Existance: the sound fades out while the watched object is active and back in while it is not.
    GameObject* fire = GameObject::Create("Fire");
    s->lerpMuteSpeed = 2;
    s->SetExistanceDependence(fire);
    EXPECT_TRUE(s->isLerpMuteEnabled);
    // A speed of 2 per second is 1/30 a frame, so 15 frames bring the mute value down from 1 to
    // 0.5.
    Frames(15);
    EXPECT_NEAR(s->lerpMuteValue(), 0.5f, 1e-3f);
    fire->SetActive(false);
    // Climbing back takes 15 frames. The other 15 show that the value stops at exactly 1 and that
    // the fade then switches itself off.
    Frames(30);
    EXPECT_EQ(s->lerpMuteValue(), 1);
    EXPECT_FALSE(s->isLerpMuteEnabled);

    // UI and music sounds keep their mode whatever they are asked.
    SoundObject* ui = Emitter("Flat", "", SoundType::UI);
    ui->SetDependenceType(SoundPositionDependence::Listener);
    // The mode is kept, but the given point is still stored.
    ui->SetPointDependence({9, 9});
    EXPECT_EQ(ui->positionDependence, SoundPositionDependence::Point);
    EXPECT_EQ(ui->pointOfSound, Vector2(9, 9));
}

// The setters report a missing target at once, without waiting for a frame. A world sound then
// changes to Child, which needs no target, and so sits on its owner.
TEST_F(SoundObjectTest, AMissingTargetIsLoggedAndAWorldSoundFallsBackToChild) {
    testutil::LogCapture log;
    SoundObject* line = Emitter("Ray", "");
    line->gameObject()->transform()->SetPosition({1, 2, 0});
    line->SetLineDependence(nullptr);
    EXPECT_TRUE(log.Contains("[SoundSystem] Dependence Line need object assigned!"));
    EXPECT_EQ(line->positionDependence, SoundPositionDependence::Child);
    Frames(1);
    EXPECT_EQ(line->audioSource->transform()->position(), Vector3(1, 2, 0));

    SoundObject* box = Emitter("Zone", "");
    box->SetBoxDependence(nullptr);
    EXPECT_TRUE(log.Contains("[SoundSystem] Dependence Box need object be assigned! Object: Zone"));
    EXPECT_EQ(box->positionDependence, SoundPositionDependence::Child);

    SoundObject* watch = Emitter("Watch", "");
    watch->SetExistanceDependence(nullptr);
    EXPECT_TRUE(log.Contains("[SoundSystem] Dependence Existance need object be assigned!"));

    // A UI sound keeps its mode, so it keeps saying so every frame.
    SoundObject* ui = Emitter("Panel", "", SoundType::UI);
    // The mode is written straight to the field with no box given, so the report comes from the
    // per-frame update: three frames add three lines.
    ui->positionDependence = SoundPositionDependence::Box;
    const int before = log.Count("Object: Panel");
    Frames(3);
    EXPECT_EQ(log.Count("Object: Panel"), before + 3);
    EXPECT_EQ(ui->positionDependence, SoundPositionDependence::Box);
}

// The source is placed at the listener's position clamped to the collider's box, so walking into
// the zone brings the distance in the plane to zero.
TEST_F(SoundObjectTest, ABoxEmitterSitsAtTheNearestPointOfItsBox) {
    GameObject* zone = GameObject::Create("Water");
    zone->transform()->SetPosition({10, 0, 0});
    auto* collider = zone->AddComponent<engine::BoxCollider2D>();
    collider->SetSize({4, 2});
    // The offset moves the box centre to (11, 1). Half the size of 4 by 2 on either side gives the
    // span that the first check names.
    collider->SetOffset({1, 1});
    SoundObject* s = Emitter("Stream", "");
    s->SetBoxDependence(collider);
    listener->SetPosition({0, 0});
    Frames(1);
    EXPECT_EQ(s->audioSource->transform()->position(), Vector3(9, 0, 0)) << "the box spans x 9..13, y 0..2";
    listener->SetPosition({10, 1.5f});
    Frames(1);
    EXPECT_EQ(s->audioSource->transform()->position(), Vector3(10, 1.5f, 0)) << "inside: exactly at the listener";
}

// The listener is projected onto the segment between the first two points, and the result is held
// between its ends. The cases cover the middle, an end, a rotated local line, a segment of no
// length and a line with too few points.
TEST_F(SoundObjectTest, ALineEmitterSitsAtTheNearestPointOfItsSegment) {
    GameObject* ray = GameObject::Create("Ray");
    ray->transform()->SetPosition({10, 0, 0});
    auto* line = ray->AddComponent<engine::LineRenderer>();
    line->useWorldSpace = false;
    line->SetPositions({{0, -5, 0}, {0, 5, 0}, {40, 40, 0}});  // only the first two points count
    SoundObject* s = Emitter("Hum", "");
    s->SetLineDependence(line);
    // In world space the segment runs from (10, -5) to (10, 5), so a listener at y = 2 projects to
    // (10, 2), and one at y = 9 passes the end and is held at 5.
    listener->SetPosition({0, 2});
    Frames(1);
    EXPECT_EQ(s->audioSource->transform()->position(), Vector3(10, 2, 0));
    listener->SetPosition({3, 9});
    Frames(1);
    EXPECT_EQ(s->audioSource->transform()->position(), Vector3(10, 5, 0)) << "clamped to the segment's end";

    // Turned by 90 degrees about (10, 0), the segment covers x from 5 to 15. The listener at 13
    // lies on it, and the comparison allows for rounding in the rotation.
    ray->transform()->SetLocalRotation(90);  // local space: the segment now lies along x
    listener->SetPosition({13, 0});
    Frames(1);
    Vector3 p = s->audioSource->transform()->position();
    EXPECT_NEAR(p.x, 13, 1e-4f);
    EXPECT_NEAR(p.y, 0, 1e-4f);

    line->useWorldSpace = true;
    line->SetPositions({{0, 0, 0}, {0, 0, 0}});  // a point, not a segment: no division by zero
    Frames(1);
    EXPECT_EQ(s->audioSource->transform()->position(), Vector3(0, 0, 0));

    testutil::LogCapture log;
    // One point makes no segment, so the line now counts as a missing target, with the same log
    // line and fallback to Child as a null one.
    line->SetPositionCount(1);
    Frames(1);
    EXPECT_TRUE(log.Contains("[SoundSystem] Dependence Line need object assigned!"));
    EXPECT_EQ(s->positionDependence, SoundPositionDependence::Child);
}

// The source takes x and y from the camera but not its depth: the camera's z of -10 becomes 0,
// which keeps the sound in the play plane.
TEST_F(SoundObjectTest, ACameraEmitterFollowsTheMainCamera) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();
    cam->transform()->SetPosition({6, -3, -10});
    SoundObject* s = Emitter("Wind", "");
    s->SetDependenceType(SoundPositionDependence::Camera);
    Frames(1);
    EXPECT_EQ(s->audioSource->transform()->position(), Vector3(6, -3, 0));
}

// The pause is counted only while nothing plays. The 0.49 s run out within the 30th frame, since
// 29 frames are only 0.483 s, so the check does not hang on rounding at exactly half a second.
TEST_F(SoundObjectTest, DelayedLoopRestartsAfterItsPause) {
    SoundObject* s = Emitter("Drip", "", SoundType::World, 0.26f);
    s->useLoopDelayedRestart = true;
    s->loopRestartTime = 0.49f;
    s->loopRestartDelay = 0.49f;
    Frames(1);  // not playing: the count runs
    Frames(29);
    EXPECT_TRUE(s->IsPlaying()) << "restarted after half a second";
    // The clip lasts 0.26 s, or 15.6 frames: it still sounds after 14 more frames and has ended
    // after 16.
    Frames(14);
    EXPECT_TRUE(s->IsPlaying());
    Frames(2);
    EXPECT_FALSE(s->IsPlaying());
    Frames(30);
    EXPECT_TRUE(s->IsPlaying()) << "and again";
}

// The ear's depth is -2.5 times the zoom, and the zoom is held at 1: 0.5 gives -1.25, while 2
// still gives -2.5. Moving the listener changes x and y and leaves its own z at 0.
TEST_F(SoundObjectTest, SourcesTakeTheListenersDepthAndTheListenerZooms) {
    listener->SetZooming(0.5f);
    EXPECT_EQ(listener->listenerObject->transform()->localPosition().z, -1.25f);
    listener->SetZooming(2);
    EXPECT_EQ(listener->listenerObject->transform()->localPosition().z, -2.5f);
    listener->SetPosition({3, 4});
    EXPECT_EQ(listener->transform()->position(), Vector3(3, 4, 0));

    SoundObject* s = Emitter("Watcher", "");
    // Existance only drives the fade and sets no position, so the depth taken from the ear stays
    // visible on the source.
    s->SetExistanceDependence(GameObject::Create("Thing"));
    Frames(1);
    EXPECT_EQ(s->audioSource->transform()->position().z, -2.5f) << "only placements that set z leave it";
}

// Every Play draws a clip and a pitch offset anew, and writes the clip both to the emitter and to
// its source.
TEST_F(SoundObjectTest, ShuffledClipsAndJitterAreDrawnPerPlay) {
    SoundObject* s = Emitter("Steps", "", SoundType::UI, 1, false);
    auto a = engine::AudioClipRef(Tone("a", 0.5f)), b = engine::AudioClipRef(Tone("b", 0.5f));
    s->shuffleClips = {a, b};
    s->RandomizePitch(0.1f);
    EXPECT_TRUE(s->useRandomPitchOffset);
    EXPECT_LE(std::fabs(s->pitchOffset), 0.1f);
    // A fixed seed makes the 20 draws the same on each run, so seeing both clips does not depend
    // on luck.
    engine::Random::InitState(3);
    bool sawA = false, sawB = false;
    for (int i = 0; i < 20; ++i) {
        s->Play();
        sawA |= s->audioSource->clip == a;
        sawB |= s->audioSource->clip == b;
        EXPECT_TRUE(s->audioClip == s->audioSource->clip);
        EXPECT_NEAR(s->audioSource->pitch, 1 + s->pitchOffset, 1e-6f);
        EXPECT_LE(std::fabs(s->pitchOffset), 0.1f);
    }
    EXPECT_TRUE(sawA && sawB);
    // Jitter never hands the mixer a negative pitch.
    s->SetPitch(0);
    s->RandomizePitch(0.5f);
    for (int i = 0; i < 10; ++i) {
        s->Play();
        EXPECT_GE(s->audioSource->pitch, 0);
    }
}

}  // namespace
