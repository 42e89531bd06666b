// Every sprite a template or scene names is a frame of an atlas: a wrong name draws nothing in the game but a
// log line, so a knight's kill would leave no remains and nobody would notice.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Assets.h"
#include "engine/Sprite.h"
#include "engine/detail/Json.h"

namespace {
namespace fs = std::filesystem;
using engine::detail::Json;

const std::string kAssets = BRAZIER_SOURCE_DIR "/assets";

// Each sprite name of a drawing component (a sprite renderer's or an image's "sprite") and of an animation's
// frame list ("sprites"), with where it stands.
void CollectNames(const Json& j, const std::string& where, std::vector<std::pair<std::string, std::string>>& out) {
    if (j.is_object()) {
        const std::string type = j.value("type", "");
        if ((type == "SpriteRenderer" || type == "Image") && j.contains("sprite") && j["sprite"].is_string() &&
            !j["sprite"].get<std::string>().empty())
            out.emplace_back(j["sprite"].get<std::string>(), where + " (" + type + ")");
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "sprites" && it->is_array()) {
                for (const Json& s : *it)
                    if (s.is_string() && !s.get<std::string>().empty()) out.emplace_back(s.get<std::string>(), where + " (frames)");
            }
            CollectNames(*it, where, out);
        }
    } else if (j.is_array()) {
        for (const Json& v : j) CollectNames(v, where, out);
    }
}

std::vector<std::pair<std::string, std::string>> NamesIn(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : fs::recursive_directory_iterator(kAssets + "/" + folder)) {
        if (e.path().extension() != ".json") continue;
        std::ifstream in(e.path());
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        Json j = Json::parse(text, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << e.path();
        CollectNames(j, fs::relative(e.path(), kAssets).string(), out);
    }
    return out;
}

TEST(SpriteNames, EverySpriteATemplateOrSceneNamesIsAFrameOfAnAtlas) {
    engine::Assets::SetRoot(kAssets);
    engine::Sprites::Clear();
    std::size_t checked = 0;
    for (const char* folder : {"templates", "scenes", "anim"}) {
        if (!fs::exists(kAssets + "/" + folder)) continue;
        for (const auto& [name, where] : NamesIn(folder)) {
            ++checked;
            EXPECT_TRUE(engine::Sprites::Exists(name)) << where << ": no frame '" << name << "'";
        }
    }
    EXPECT_GT(checked, 100u) << "the walk found the authored sprites";
    // A name of an atlas that does not exist and one of a frame that does not: both are refused.
    EXPECT_FALSE(engine::Sprites::Exists("enemies/enemies/bone_0"));
    EXPECT_FALSE(engine::Sprites::Exists("enemies/no_such_frame"));
    EXPECT_TRUE(engine::Sprites::Exists("enemies/bone_0"));
    engine::Sprites::Clear();
    engine::Assets::SetRoot("");
}

}  // namespace
