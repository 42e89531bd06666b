// The language tables (XML): read into a tree as the lexicon reads them, and every text passed through the
// markup and the composite formatting the game shows it with.
// Seeds: assets/lang tests/fixtures/data/lang
#include <array>

#include "Common.h"
#include "data/CompositeFormat.h"
#include "data/Lexicon.h"
#include "data/XMLConstructor.h"
#include "engine/GameObject.h"

namespace {
void Visit(const game::XMLZip& node, int depth) {
    if (node.value) {
        const std::string shown = game::Lexicon::FormatBB(*node.value);
        const std::array<game::FormatArg, 3> args{game::FormatArg(12), game::FormatArg(2.5), game::FormatArg("x")};
        std::string out;
        game::CompositeFormat(shown, args, out);
    }
    if (depth > 64) return;
    for (int i = 0; i < node.ChildCount(); ++i)
        if (const game::XMLZip* c = node.GetSafeValue(i)) Visit(*c, depth + 1);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    static engine::GameObject* holder = [] {
        auto* go = engine::GameObject::Create("XML");
        go->AddComponent<game::XMLConstructor>();
        return go;
    }();
    (void)holder;
    game::XMLConstructor::DocResult built = game::XMLConstructor::ExtractText(fuzz::Text(data, size));
    if (built.zip) {
        Visit(*built.zip, 0);
        built.zip->SearchRoot("UI.Game.Lvl");
    }
    return 0;
}
