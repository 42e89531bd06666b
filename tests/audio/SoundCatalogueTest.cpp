/*
 * Checks the authored sounds and music against what the game asks for. The names are gathered by
 * scanning the source for literal calls, expanding enumerations and walking the JSON assets; each
 * must then find an emitter in the spawned sound catalogue. Other tests play a coin and the level
 * tune through a loopback device and measure the mixed samples, or load whole scenes and look at
 * their music. The catalogue has to be spawned before a name is looked up, since emitters register
 * themselves by tag.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "AudioFixture.h"
#include "audio/MusicManager.h"
#include "audio/SoundDotsLoop.h"
#include "audio/SoundListener.h"
#include "audio/SoundObject.h"
#include "audio/UISounds.h"
#include "core/Enums.h"
#include "engine/Application.h"
#include "engine/Assets.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/detail/Json.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, which adds no names: the pattern matches
// nothing in it, and as JSON it parses to a discarded value that the walk passes over.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every name the code plays: literal names in src/, the names built from enumerations and enemy names, and
// the tags of the authored blip players.
std::set<std::string> NamesTheGamePlays() {
    std::set<std::string> names;
    // A whole literal name: "Orb" + element is a built name, listed below.
    const std::regex literal(R"re((?:SingletonPlay|GetSingleton)\(\s*"([^"]+)"\s*[,)])re");
    for (auto& e : fs::recursive_directory_iterator(BRAZIER_SOURCE_DIR "/src")) {
        if (!e.is_regular_file()) continue;
        const std::string text = ReadFile(e.path());
        // Group 1 is the name without its quotes: SingletonPlay("CoinCollect", ...) yields
        // CoinCollect.
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it) names.insert((*it)[1]);
    }
    // Empty is no element to play, so no emitter called "OrbEmpty" is demanded.
    for (const auto& entry : engine::EnumTraits<OrbElement>::entries)
        if (entry.value != OrbElement::Empty) names.insert(std::string("Orb") + entry.name);
    // A starting list that the walk below extends with each unitName in the assets; as a set it
    // takes repeated names once.
    std::set<std::string> units = {"Archer", "Bat", "Ghost", "Spellbinder", "VoidStone", "Worm"};
    for (const auto& entry : engine::EnumTraits<UIType>::entries) names.insert(entry.name);
    names.insert("Music");
    // Authored data: enemy names and the tags of SoundAwake and SoundDotsLoop objects.
    std::function<void(const engine::detail::Json&)> walk = [&](const engine::detail::Json& j) {
        // Objects and arrays are searched to any depth, so a component nested in a child object is
        // found too. The function holds itself by reference in order to recurse.
        if (j.is_object()) {
            if (auto t = j.find("type"); t != j.end() && t->is_string()) {
                const std::string type = t->get<std::string>();
                if ((type == "SoundAwake" || type == "SoundDotsLoop") && j.contains("singletonTag"))
                    names.insert(j["singletonTag"].get<std::string>());
            }
            if (auto u = j.find("unitName"); u != j.end() && u->is_string()) units.insert(u->get<std::string>());
            for (auto& [k, v] : j.items()) walk(v);
        } else if (j.is_array()) {
            for (auto& v : j) walk(v);
        }
    };
    for (auto& e : fs::recursive_directory_iterator(BRAZIER_SOURCE_DIR "/assets")) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        const std::string dir = e.path().parent_path().filename().string();
        // Only the immediate parent folder's name is compared, so a JSON file in a subfolder of
        // these two would still be walked.
        if (dir == "sounds" || dir == "music") continue;
        // Parsing with exceptions off turns malformed text into a discarded value, neither object
        // nor array, so such a file adds nothing and does not stop the scan.
        walk(engine::detail::Json::parse(ReadFile(e.path()), nullptr, false));
    }
    // This has to follow the asset walk, which is still adding units until then. "Bat" gives
    // BatDamaged and BatDeath.
    for (const std::string& u : units) {
        names.insert(u + "Damaged");
        names.insert(u + "Death");
    }
    names.insert("CharacterBlessing");
    names.insert("CharacterStoneBlessing");
    return names;
}

class SoundCatalogue : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Assets::SetRoot("");
        // Templates cached by an earlier test under another asset root must not be served here.
        engine::Templates::ClearCache();
        engine::Application::isFocused = true;
    }
};

TEST_F(SoundCatalogue, EveryNameTheGamePlaysHasAnEmitterWithAClipThatLoads) {
    // The capture starts before the spawn, so errors logged while the catalogue is built count as
    // well.
    testutil::LogCapture log;
    ASSERT_TRUE(engine::Spawn(engine::TemplateRef("audio/SoundCatalogue")));
    const std::set<std::string> names = NamesTheGamePlays();
    // If the pattern or the path stopped matching, the loop below would pass with fewer names to
    // check; this known name guards against that.
    EXPECT_TRUE(names.count("DoorOpen")) << "the scan of the code finds the doors' sound";
    for (const std::string& name : names) {
        SoundObject* s = SoundObject::GetSingleton(name);
        EXPECT_TRUE(s) << "no emitter answers to \"" << name << "\"";
    }
    int emitters = 0;
    for (auto& [tag, ref] : SoundObject::singletons) {
        SoundObject* s = ref.get();
        // A tag can remain in the map after its emitter has gone, hence the null check. Music is
        // looked at separately below, because its clip is handed over by a MusicManager.
        if (!s || tag == "Music") continue;
        ++emitters;
        EXPECT_TRUE(s->audioClip.Get()) << tag << " has no clip that loads";
        EXPECT_EQ(s->gameObject()->name, tag);
    }
    // A lower bound: new emitters may be added freely, while losing some fails the test.
    EXPECT_GE(emitters, 67);
    SoundObject* music = SoundObject::GetSingleton("Music");
    ASSERT_TRUE(music);
    EXPECT_EQ(music->soundType, SoundType::Music);
    EXPECT_TRUE(music->isCreateOnEnable) << "otherwise it would never start";
    EXPECT_TRUE(SoundListener::instance);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(log.errors.empty()) << log.errors.front();
}

TEST_F(SoundCatalogue, EveryTrackOfTheMusicCataloguesLoads) {
    for (const char* name : {"audio/MenuMusic", "audio/GameMusic"}) {
        engine::GameObject* go = engine::Spawn(engine::TemplateRef(name));
        ASSERT_TRUE(go) << name;
        auto* m = go->GetComponent<MusicManager>();
        ASSERT_TRUE(m);
        std::set<std::string> entries;
        for (auto& e : m->music) {
            entries.insert(e.musicName);
            EXPECT_TRUE(e.audioClip().Get()) << name << ": " << e.musicName;
        }
        // SwitchMusic ignores a name it does not know and the old track plays on, so a missing
        // entry would go unnoticed in play. Both catalogues must therefore carry all six.
        for (const char* needed : {"Main", "Level", "CorruptedKing", "ScarletShadow", "PhantomParadox", "CursedShell"})
            EXPECT_TRUE(entries.count(needed)) << name << " lacks " << needed;
        // Destroyed at once, so that the next catalogue's manager does not start beside this one.
        engine::World::Get().DestroyNow(go);
    }
}

// ---- heard through the loopback device

class CatalogueMix : public testutil::LoopbackTest {
protected:
    void SetUp() override {
        LoopbackTest::SetUp();
        engine::Assets::SetRoot("");
        engine::Templates::ClearCache();
        engine::Application::isFocused = true;
        ASSERT_TRUE(engine::Spawn(engine::TemplateRef("audio/SoundCatalogue")));
    }
};

TEST_F(CatalogueMix, CoinCollectSoundsForTheLengthOfItsClip) {
    // Silence first: whatever is loud in the later mix then belongs to the coin.
    testutil::Mix quiet = Play(3);
    EXPECT_EQ(quiet.Peak(), 0);
    SoundObject::SingletonPlay("CoinCollect", engine::Vector2(1, 0));
    SoundObject* coin = SoundObject::GetSingleton("CoinCollect");
    const float length = coin->GetSoundFullTime();
    EXPECT_GT(length, 0.2f);
    EXPECT_LT(length, 0.5f);
    // 45 frames are 0.75 s, longer than the 0.5 s bound above, so the clip's end falls inside the
    // mix.
    testutil::Mix m = Play(45);
    const int first = m.FirstLoud(1e-3f), last = m.LastLoud(1e-3f);
    ASSERT_GE(first, 0) << "the coin is heard";
    // 800 samples are about 18 ms, little more than one frame's 735.
    EXPECT_LT(first, 800) << "at once";
    EXPECT_NEAR((last - first) / 44100.0f, length, 0.05f) << "for as long as its clip";
    EXPECT_GT(m.Peak(), 0.1f);
    EXPECT_LT(m.Peak(), 1.0f) << "not clipped";
    EXPECT_FALSE(coin->IsPlaying());
}

TEST_F(CatalogueMix, TheLevelTuneLoopsWithoutAGap) {
    ASSERT_TRUE(engine::Spawn(engine::TemplateRef("audio/GameMusic")));
    MusicManager::SwitchMusic("Level");
    Play(1);
    SoundObject* music = SoundObject::GetSingleton("Music");
    ASSERT_TRUE(music && MusicManager::isPlaying());
    EXPECT_NEAR(music->GetSoundFullTime(), 16 * 4 * 60 / 100.0f, 1e-3f) << "16 bars of 4 beats at 100 bpm";
    const int seconds = 40;  // past the end of the loop
    testutil::Mix m = Play(seconds * 60);
    // Each second is measured by itself, as an average over all 40 would hide a gap. The loop
    // point at 38.4 s falls into second 38.
    for (int s = 0; s < seconds; ++s)
        EXPECT_GT(m.Rms(s * 44100, (s + 1) * 44100), 0.01f) << "second " << s << " is silent";
    EXPECT_LT(m.Peak(), 1.0f);
    // Stereo, and still playing round the loop.
    float diff = 0;
    // Samples are interleaved, left at 2i and right at 2i + 1. Equal channels would sum to exactly
    // 0; every 97th pair is enough to tell.
    for (int i = 0; i < m.frames(); i += 97) diff += std::fabs(m.samples[2 * i] - m.samples[2 * i + 1]);
    EXPECT_GT(diff, 1.0f);
    EXPECT_TRUE(music->IsPlaying());
    // 40 s and two frames less one round of 38.4 s leave about 1.63 s into the second round.
    EXPECT_NEAR(music->GetSoundCurrentTime(), seconds + 1.0f / 60 * 2 - 38.4f, 0.05f);
}

}  // namespace

namespace {

TEST_F(SoundCatalogue, TheMenuAndGameScenesStartTheirMusic) {
    struct Case {
        const char* scene;
        const char* track;
    };
    for (Case c : {Case{"Menu", "music/Menu"}, Case{"Game", "music/Level"}}) {
        engine::SceneManager::Get().LoadScene(c.scene);
        Frames(10);
        // Looked up anew for each scene, since the emitter found in the previous one may have gone
        // with it.
        SoundObject* music = SoundObject::GetSingleton("Music");
        ASSERT_TRUE(music) << c.scene;
        ASSERT_TRUE(music->audioSource) << c.scene;
        EXPECT_TRUE(music->audioSource->isPlaying()) << c.scene;
        EXPECT_EQ(music->audioSource->clip.name(), c.track);
        EXPECT_GT(music->audioSource->volume, 0.5f) << c.scene;
        // The scene must bring the sound effects as well as the music; one known emitter stands
        // for them.
        EXPECT_TRUE(SoundObject::GetSingleton("PanelOn")) << c.scene;
    }
}

}  // namespace
