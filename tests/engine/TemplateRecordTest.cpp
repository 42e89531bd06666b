// A template is read from its JSON once; every later copy is built from what that first build read. The copies
// must be the trees the JSON gives: the same objects, components, fields, references and event targets.
#include <filesystem>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Assets.h"
#include "engine/Template.h"
#include "engine/World.h"
#include "engine/detail/Build.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class TemplateRecord : public testutil::EngineTest {
protected:
    void TearDown() override {
        EngineTest::TearDown();
        Assets::SetRoot("");
        Templates::ClearCache();
    }

    // Every template under `root`, and every room.
    static std::vector<std::string> TemplateNames(const fs::path& root) {
        std::vector<std::string> names;
        for (const char* dir : {"templates", "rooms"}) {
            if (!fs::exists(root / dir)) continue;
            for (const auto& e : fs::recursive_directory_iterator(root / dir)) {
                const auto ext = e.path().extension();
                if (ext != ".json" && ext != ".tmx") continue;
                fs::path rel = fs::relative(e.path(), ext == ".json" ? root / "templates" : root);
                names.push_back(rel.replace_extension().generic_string());
            }
        }
        return names;
    }

    // Builds one copy as a spawn does, before anything wakes, and writes it down; nullptr JSON when it failed.
    static detail::Json BuildAndWrite(const TemplateAsset* asset) {
        detail::TreeBuilder builder;
        GameObject* root = builder.BuildTemplate(asset, nullptr);
        if (!root) return nullptr;
        builder.ResolveReferences();
        std::vector<RefBase> outside;
        detail::Json tree = detail::WriteTree(root, outside);
        tree["outside"] = outside.size();
        World::Get().DestroyNow(root);
        return tree;
    }
};

TEST_F(TemplateRecord, EveryTemplateAndRoomBuildsAgainAsItsJsonDoes) {
    testutil::LogCapture quiet;  // the fixtures' broken template complains, once
    for (const std::string& root : {Assets::Root(), std::string(BRAZIER_SOURCE_DIR "/tests/fixtures/engine")}) {
        Assets::SetRoot(root);
        Templates::ClearCache();
        const std::vector<std::string> names = TemplateNames(root);
        ASSERT_FALSE(names.empty()) << root;
        for (const std::string& name : names) {
            const TemplateAsset* asset = TemplateRef(name).Get();
            if (!asset) continue;  // does not parse: nothing to build
            const detail::Json first = BuildAndWrite(asset);
            if (first.is_null()) continue;
            ASSERT_TRUE(asset->built) << name << " kept nothing of its first build";
            // The next copy reads nothing of the file: what it builds comes from the record alone.
            const detail::Json json = asset->json;
            const_cast<TemplateAsset*>(asset)->json = detail::Json::object();
            const detail::Json again = BuildAndWrite(asset);
            const_cast<TemplateAsset*>(asset)->json = json;
            const detail::Json differences = detail::Json::diff(first, again);
            EXPECT_TRUE(differences.empty()) << name << ": " << differences.dump().substr(0, 600);
        }
    }
}

}  // namespace
