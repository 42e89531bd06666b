// The menu as a player gets it, from the real program: boot, the menu in English, two taps on the language
// button, the menu in Chinese. Both screenshots are kept in the test's folder (BRAZIER_MENU_SHOTS, if set,
// names a folder to copy them to for a look).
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

// The child program starts in English whatever this machine's locale is.
class EnglishLocale {
public:
    EnglishLocale() {
        for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
            const char* old = std::getenv(v);
            saved_.emplace_back(v, old ? std::optional<std::string>(old) : std::nullopt);
            unsetenv(v);
        }
        setenv("LANG", "en_GB.UTF-8", 1);
    }
    ~EnglishLocale() {
        for (auto& [name, value] : saved_) {
            if (value) setenv(name, value->c_str(), 1);
            else unsetenv(name);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

struct Shot {
    SDL_Surface* s = nullptr;
    explicit Shot(const std::string& path) {
        if (SDL_Surface* raw = IMG_Load(path.c_str())) {
            s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(raw);
        }
    }
    ~Shot() { SDL_FreeSurface(s); }
    SDL_Color At(int x, int y) const {
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Pixels of the title's gold in the band where the title stands.
    int GoldInTitleBand() const {
        int n = 0;
        for (int y = 30; y < 170; ++y)
            for (int x = 200; x < 1080; ++x) {
                SDL_Color c = At(x, y);
                if (c.r > 220 && c.g > 160 && c.g < 220 && c.b < 120) ++n;
            }
        return n;
    }
};

TEST(MenuScenario, TheMenuSwitchesToChineseWithTwoTapsOnTheLanguageButton) {
    EnglishLocale locale;
    const std::string dir = testutil::TempDir("menu");
    const std::string en = dir + "/menu_en.png", zh = dir + "/menu_zh.png", db = dir + "/p.db";
    std::ofstream(dir + "/menu.txt") << "# the boot shows the loading screen for three seconds, then the menu\n"
                                        "wait 4.5s\n"
                                        "screenshot " << en << "\n"
                                        "tap Canvas/MainPage/Language\n"
                                        "wait 10\n"
                                        "tap Canvas/MainPage/Language\n"
                                        "wait 0.5s\n"
                                        "quit\n";
    auto r = testutil::RunProgram("--headless --profile " + db + " --script " + dir + "/menu.txt --screenshot " + zh);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_FALSE(r.Contains("error:")) << r.output;

    Shot english(en), chinese(zh);
    ASSERT_TRUE(english.s && chinese.s) << r.output;
    EXPECT_EQ(chinese.s->w, 1280);
    EXPECT_EQ(chinese.s->h, 720);
    // The title is drawn in both languages, in different glyphs.
    EXPECT_GT(english.GoldInTitleBand(), 3000);
    EXPECT_GT(chinese.GoldInTitleBand(), 3000);
    int differing = 0;
    for (int y = 30; y < 170; ++y)
        for (int x = 200; x < 1080; ++x) {
            SDL_Color a = english.At(x, y), b = chinese.At(x, y);
            if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) ++differing;
        }
    EXPECT_GT(differing, 3000);

    // The choice outlives the program.
    bool stored = false;
    for (const std::string& row : testutil::RawRows(db)) stored |= row == "SGS_Language|string|text|chinesesimplified";
    EXPECT_TRUE(stored);

    if (const char* keep = std::getenv("BRAZIER_MENU_SHOTS")) {
        std::filesystem::copy_file(en, std::string(keep) + "/menu_en.png", std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(zh, std::string(keep) + "/menu_zh.png", std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
