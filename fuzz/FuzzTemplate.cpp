// Template JSON: parsed and built into an object tree with every component's fields read, references and
// event lists resolved, then destroyed. Nothing is awakened: what is fuzzed is the reading, not the game.
// Seeds: assets/templates tests/fixtures/*/templates
#include "Common.h"
#include "engine/World.h"
#include "engine/detail/Build.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    engine::detail::Json json;
    if (!engine::detail::ParseJson(std::string(fuzz::Text(data, size)), "fuzz", json)) return 0;
    engine::detail::TreeBuilder builder;
    engine::detail::Scope* scope = builder.NewScope("templates/Fuzz.json", false);
    engine::GameObject* root = builder.BuildObject(json, nullptr, scope, engine::detail::NameOf(json, "Fuzz"));
    if (root) scope->roots = {root};
    builder.ResolveReferences();
    engine::World::Get().Reset();
    return 0;
}
