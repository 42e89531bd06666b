/*
 * Checks how clips are made from parameter files, read from recordings, kept in a disk cache and
 * prepared on a worker. The base fixture points the asset root at the test fixtures and empties
 * the clip store around each test, so a Load starts from the files and not from an earlier test's
 * clips. Sample data is interleaved, so the tests step by the channel count to follow one channel.
 * The cache fixture adds a cache folder and the worker on top, and has to shut both down before
 * the base resets the assets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "EngineFixture.h"
#include "TempDir.h"
#include "engine/Assets.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

using namespace engine;

namespace {

class SynthTest : public ::testing::Test {
protected:
    void SetUp() override {
        Assets::SetRoot(BRAZIER_SOURCE_DIR "/tests/fixtures/audio");
        AudioClips::Clear();
    }
    void TearDown() override {
        Assets::SetRoot("");
        AudioClips::Clear();
    }
    // Level of one channel between two times in seconds. The end time has to lie inside the clip,
    // since samples are indexed directly. An empty range divides by 1 instead of 0 and gives 0.
    static float Rms(const AudioClip& c, float from, float to, int channel = 0) {
        const int a = static_cast<int>(from * c.frequency()), b = static_cast<int>(to * c.frequency());
        double s = 0;
        for (int i = a; i < b; ++i) s += c.data()[i * c.channels() + channel] * c.data()[i * c.channels() + channel];
        return static_cast<float>(std::sqrt(s / std::max(1, b - a)));
    }
};

TEST_F(SynthTest, NoteNames) {
    struct Case {
        const char* name;
        float hz;
    };
    // Notes are spaced in equal semitones from A4 = 440 Hz: C4 lies nine below, 440 * 2^(-9/12) =
    // 261.626. A#3 and Bb3 are one pitch under two spellings. A name that is not a note, lacks its
    // octave or has a stray character gives 0.
    for (Case c : {Case{"A4", 440}, Case{"C4", 261.626f}, Case{"A#3", 233.082f}, Case{"Bb3", 233.082f},
                   Case{"E2", 82.407f}, Case{"C8", 4186.01f}, Case{"H2", 0}, Case{"A", 0}, Case{"C#x", 0}})
        EXPECT_NEAR(Synth::NoteFrequency(c.name), c.hz, 0.01f) << c.name;
}

TEST_F(SynthTest, ASoundLastsItsEnvelopeAtItsPitch) {
    AudioClipPtr beep = AudioClips::Load("sounds/Beep");
    ASSERT_TRUE(beep);
    EXPECT_EQ(beep->channels(), 1);
    EXPECT_EQ(beep->frequency(), Synth::kSampleRate);
    EXPECT_NEAR(beep->length(), 0.3f, 0.015f) << "0.2 s held and 0.1 s of release";
    // Upward zero crossings over the held part.
    int crossings = 0;
    const auto& d = beep->data();
    // A fifth of a second is the held part, and a 440 Hz tone rises through zero 440 * 0.2 = 88
    // times in it. One crossing may be gained or lost at the edges.
    for (int i = 1; i < Synth::kSampleRate / 5; ++i) crossings += d[i - 1] < 0 && d[i] >= 0;
    EXPECT_NEAR(crossings, 88, 1);
    float peak = 0;
    for (float s : d) peak = std::max(peak, std::fabs(s));
    EXPECT_NEAR(peak, 0.8f, 1e-3f) << "normalised to the default peak";
    EXPECT_LT(std::fabs(d.front()), 0.01f);
    EXPECT_EQ(d.back(), 0) << "no click at either end";
    // Compares pointers, not samples: the second Load has to return the very clip the first one
    // stored.
    EXPECT_EQ(AudioClips::Load("sounds/Beep"), beep) << "loaded once";
}

TEST_F(SynthTest, BadParameterFilesAreNamedInTheLog) {
    testutil::LogCapture log;
    EXPECT_EQ(AudioClips::Load("sounds/Broken"), nullptr);
    EXPECT_TRUE(log.Contains("[Audio] sounds/Broken.json does not parse"));

    AudioClipPtr typo = AudioClips::Load("sounds/Typo");
    EXPECT_TRUE(typo) << "a misspelt field is reported, the sound still made";
    EXPECT_TRUE(log.Contains("[Audio] sounds/Typo.json: layers[0]: unknown field 'duraton'"));

    EXPECT_TRUE(AudioClips::Load("music/BadNote")) << "the bad track is left out, the good one plays";
    EXPECT_TRUE(log.Contains("[Audio] music/BadNote.json: tracks[0]: 'H2' at step 2 is not a note"));

    // Parsing text directly needs no fixture file. The second argument is the clip's name, and the
    // log message adds .json to it.
    EXPECT_EQ(Synth::SoundFromJson("{\"layers\": []}", "sounds/Empty"), nullptr);
    EXPECT_TRUE(log.Contains("[Audio] sounds/Empty.json: a sound needs a non-empty \"layers\" list"));
    EXPECT_EQ(Synth::SoundFromJson("[1, 2]", "sounds/List"), nullptr);
    EXPECT_TRUE(log.Contains("[Audio] sounds/List.json: the file must hold one JSON object"));
}

TEST_F(SynthTest, ATuneLoopsWithoutASeam) {
    AudioClipPtr tune = AudioClips::Load("music/TwoBars");
    ASSERT_TRUE(tune);
    EXPECT_EQ(tune->channels(), 2);
    // samples() counts per channel: 8 beats of 0.5 s are 4 s, whatever the channel count.
    EXPECT_EQ(tune->samples(), 4 * Synth::kSampleRate) << "2 bars of 4 beats at 120 bpm";
    // The one-bar hit pattern repeats: a hit at the start of each bar, nothing between.
    EXPECT_GT(Rms(*tune, 0.0f, 0.03f), 0.05f);
    EXPECT_GT(Rms(*tune, 2.0f, 2.03f), 0.05f);
    EXPECT_LT(Rms(*tune, 0.6f, 1.8f), 1e-3f);
    // The last note's release runs past the end and is heard at the start, so the loop has no seam.
    EXPECT_GT(Rms(*tune, 0.12f, 0.2f), 0.01f);
    const auto& d = tune->data();
    float largestStep = 0;
    // Stepping by two stays on the left channel. The largest step between neighbouring samples
    // inside the tune is the yardstick for the wrap from the last left sample, at size - 2, back
    // to the first.
    for (std::size_t i = 2; i < d.size(); i += 2) largestStep = std::max(largestStep, std::fabs(d[i] - d[i - 2]));
    EXPECT_LE(std::fabs(d[0] - d[d.size() - 2]), largestStep) << "the jump from the end back to the start";
    // A tune that was silent at both ends would pass the check above without proving anything, so
    // the two samples must differ.
    EXPECT_GT(std::fabs(d[0] - d[d.size() - 2]), 0) << "the seam carries sound";
}

TEST_F(SynthTest, ARecordingIsPreferredToItsParameterFile) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / "brazier_wav_test";
    fs::create_directories(root / "sounds");
    // 0.1 s of 16-bit stereo at 22050 Hz: left a square wave, right silent.
    const int frames = 2205;
    FILE* f = std::fopen((root / "sounds" / "Rec.wav").c_str(), "wb");
    ASSERT_TRUE(f);
    // The values are written in the machine's own byte order, which is what WAV expects on a
    // little-endian host.
    auto w32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto w16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::fwrite("RIFF", 1, 4, f);
    // The size field counts what follows it: 36 bytes of header and 4 bytes for each stereo frame,
    // 36 + 8820 = 8856 here.
    w32(36 + frames * 4);
    std::fwrite("WAVEfmt ", 1, 8, f);
    w32(16); w16(1); w16(2); w32(22050); w32(22050 * 4); w16(4); w16(16);
    std::fwrite("data", 1, 4, f);
    w32(frames * 4);
    for (int i = 0; i < frames; ++i) {
        // The sign flips every 50 frames and starts negative, so the first left sample is -16384 /
        // 32768 = -0.5, as checked below.
        w16(static_cast<uint16_t>(static_cast<int16_t>((i / 50) % 2 ? 16384 : -16384)));
        w16(0);
    }
    // Closing flushes the buffered samples, so the file is complete before Load opens it.
    std::fclose(f);
    std::ofstream((root / "sounds" / "Rec.json")) << "not a parameter file";  // the recording wins

    Assets::SetRoot(root.string());
    AudioClipPtr rec = AudioClips::Load("sounds/Rec");
    ASSERT_TRUE(rec);
    EXPECT_EQ(rec->channels(), 2);
    EXPECT_EQ(rec->frequency(), 22050);
    EXPECT_EQ(rec->samples(), frames);
    EXPECT_NEAR(rec->data()[0], -0.5f, 1e-3f);
    EXPECT_EQ(rec->data()[1], 0);
    EXPECT_TRUE(AudioClips::Exists("sounds/Rec"));
    fs::remove_all(root);
}

}  // namespace

namespace {

std::vector<std::filesystem::path> ClipFiles(const std::string& dir) {
    std::vector<std::filesystem::path> out;
    std::error_code ec;
    // The error code makes a folder that cannot be opened yield an empty list instead of an
    // exception.
    for (auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.path().extension() == ".clip") out.push_back(e.path());
    return out;
}

class SynthCache : public SynthTest {
protected:
    void TearDown() override {
        // The worker is stopped first, so it is not still making clips while the cache folder, the
        // asset root and the clip store are reset.
        AudioClips::StopPreparing();
        AudioClips::SetCacheFolder("");
        SynthTest::TearDown();
    }
};

TEST_F(SynthCache, AMadeClipIsKeptOnDiskReadBackTheSameAndMadeAgainWhenItsFileIsDamaged) {
    testutil::TempDir dir;
    AudioClips::SetCacheFolder(dir.Path().string());
    AudioClipPtr made = AudioClips::Load("sounds/Beep");
    ASSERT_TRUE(made);
    auto files = ClipFiles(dir.Path().string());
    ASSERT_EQ(files.size(), 1u);

    // Emptying the store in memory forces the next Load to go to the disk. The first clip is still
    // held by made, so the new one cannot reuse its address and the pointer comparison is
    // meaningful.
    AudioClips::Clear();
    AudioClipPtr read = AudioClips::Load("sounds/Beep");
    ASSERT_TRUE(read);
    EXPECT_NE(read, made) << "a new clip, from the file";
    EXPECT_EQ(read->channels(), made->channels());
    EXPECT_EQ(read->frequency(), made->frequency());
    EXPECT_EQ(read->data(), made->data());

    // Half a file (a start killed while writing it) is no clip: it is made again and the file mended.
    std::filesystem::resize_file(files[0], 100);
    AudioClips::Clear();
    AudioClipPtr again = AudioClips::Load("sounds/Beep");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->data(), made->data());
    // The path is the one cut to 100 bytes, so a larger size shows that the remade clip was
    // written back over it.
    EXPECT_GT(std::filesystem::file_size(files[0]), 100u);
}

TEST_F(SynthCache, ClipsPreparedOnTheWorkerAreTheOnesLoadingMakes) {
    AudioClipPtr direct = AudioClips::Load("music/TwoBars");
    ASSERT_TRUE(direct);
    // The directly made clip stays alive in direct as the reference, while the store forgets it
    // and has to obtain the tune again.
    AudioClips::Clear();
    std::vector<std::string> names = AudioClips::ParameterFiles({"music", "sounds"});
    EXPECT_NE(std::find(names.begin(), names.end(), "music/TwoBars"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "sounds/Beep"), names.end());
    AudioClips::Prepare(names);
    // Taken while the worker may still be at it, or before it began: the same samples either way.
    AudioClipPtr prepared = AudioClips::Load("music/TwoBars");
    ASSERT_TRUE(prepared);
    EXPECT_EQ(prepared->data(), direct->data());
    AudioClips::StopPreparing();
    EXPECT_TRUE(AudioClips::Load("sounds/Beep")) << "what the worker dropped is made on demand";
}

}  // namespace
