// The compliance screens as a player meets them, from the real program: on a first start the health notice and
// then the consent, passed with the real buttons; on the next start the notice alone. Screenshots of each screen
// in English and Chinese are kept in the test's folder (BRAZIER_PUBLISHER_SHOTS, if set, names a folder to copy
// them to for a look).
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "ProgramRunner.h"
#include "SqliteRaw.h"

namespace {

struct Picture {
    SDL_Surface* s = nullptr;
    explicit Picture(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Picture() { SDL_FreeSurface(s); }
    // Pixels within `tolerance` of the colour in the box.
    int Count(int x0, int y0, int x1, int y1, SDL_Color c, int tolerance = 40) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
                if (std::abs(p[0] - c.r) + std::abs(p[1] - c.g) + std::abs(p[2] - c.b) < tolerance) ++n;
            }
        return n;
    }
};

// The child program takes its first language from the locale.
class Locale {
public:
    explicit Locale(const std::string& lang) {
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
            const char* old = std::getenv(v);
            saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(v);
        }
        setenv("LANG", lang.c_str(), 1);
    }
    ~Locale() {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name, value->c_str(), 1);
            else unsetenv(name);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

class ComplianceScenario : public ::testing::TestWithParam<const char*> {};

TEST_P(ComplianceScenario, TheScreensComeInOrderOnTheFirstStartAndNotAgainOnceAccepted) {
    const std::string lang = GetParam();
    Locale locale(lang);
    const std::string tag = lang.substr(0, 2);
    const std::string dir = testutil::TempDir("compliance"), db = dir + "/p.db";
    const std::string notice = dir + "/notice_" + tag + ".png", consent = dir + "/consent_" + tag + ".png",
                      terms = dir + "/terms_" + tag + ".png", menu = dir + "/menu_" + tag + ".png";
    std::ofstream(dir + "/first.txt") << "wait 1s\n"
                                         "screenshot " << notice << "\n"
                                         "wait 3s\n"
                                         "screenshot " << consent << "\n"
                                         "tap Publisher/Privacy/Panel/Accept\n"
                                         "tap Publisher/Privacy/Panel/Terms\n"
                                         "wait 0.5s\n"
                                         "screenshot " << terms << "\n"
                                         "tap Publisher/Document/Panel/Close\n"
                                         "tap Publisher/Privacy/Panel/Agree\n"
                                         "tap Publisher/Privacy/Panel/Accept\n"
                                         "wait 3s\n"
                                         "screenshot " << menu << "\n"
                                         "quit\n";
    // A fresh profile: the program makes it, as on a player's first start.
    auto first = testutil::RunProgram(
        "--headless --host-age=12 --debug-events --profile " + db + " --script " + dir + "/first.txt",
        "", testutil::Profile::AsGiven);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    EXPECT_FALSE(first.Contains("error:")) << first.output;
    EXPECT_TRUE(first.Contains("[Host] the advert SDK is started")) << first.output;
    EXPECT_TRUE(first.Contains("[Loading] Menu loaded")) << first.output;
    // The menu waited for the consent: not at three seconds, but once it was given after four and a half.
    EXPECT_FALSE(first.Contains("Loading Menu through LoadingScene at 3.0")) << first.output;
    bool stored = false;
    for (const std::string& row : testutil::RawRows(db)) stored |= row == "Lumo_Priva|string|text|1";
    EXPECT_TRUE(stored);

    {
        Picture n(notice), c(consent), t(terms), m(menu);
        ASSERT_TRUE(n.s && c.s && t.s && m.s);
        // The 12+ badge in the corner of the notice card, and no badge blue on the consent panel.
        EXPECT_GT(n.Count(880, 150, 1040, 250, {0x2f, 0x78, 0xc0}), 1500);
        EXPECT_LT(c.Count(880, 150, 1040, 250, {0x2f, 0x78, 0xc0}), 50);
        // The consent's gold title; the document's pale text on its dark view.
        EXPECT_GT(c.Count(300, 90, 980, 160, {0xff, 0xd2, 0x7a}), 1500);
        EXPECT_GT(t.Count(190, 160, 1090, 580, {0xed, 0xe6, 0xd6}, 60), 5000);
    }

    // The next start: the notice, then the menu at three seconds, and no consent panel.
    std::ofstream(dir + "/second.txt") << "wait 2.5s\n"
                                          "screenshot " << dir << "/again.png\n"
                                          "wait 2s\n"
                                          "quit\n";
    auto second = testutil::RunProgram(
        "--headless --debug-events --profile " + db + " --script " + dir + "/second.txt",
        "", testutil::Profile::AsGiven);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_TRUE(second.Contains("Loading Menu through LoadingScene at 3.0")) << second.output;
    EXPECT_TRUE(second.Contains("[Host] the advert SDK is started")) << second.output;
    {
        Picture again(dir + "/again.png");
        ASSERT_TRUE(again.s);
        EXPECT_LT(again.Count(300, 90, 980, 160, {0xff, 0xd2, 0x7a}), 200) << "no consent panel";
    }

    if (const char* keep = std::getenv("BRAZIER_PUBLISHER_SHOTS"))
        for (const std::string& shot : {notice, consent, terms, menu, dir + "/again.png"})
            std::filesystem::copy_file(shot, std::string(keep) + "/" + tag + "_" + std::filesystem::path(shot).filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
}

INSTANTIATE_TEST_SUITE_P(Languages, ComplianceScenario, ::testing::Values("en_GB.UTF-8", "zh_CN.UTF-8", "ru_RU.UTF-8"),
                         [](const auto& info) { return std::string(info.param).substr(0, 2); });

}  // namespace
