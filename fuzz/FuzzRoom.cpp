// Tiled rooms (.tmx): converted by the room loader, then built into an object tree like a template (not
// awakened), then destroyed.
// Seeds: assets/rooms tests/fixtures/*/rooms
#include "Common.h"
#include "engine/World.h"
#include "engine/detail/Build.h"
#include "engine/tiled/TmxLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    const std::string path = fuzz::WriteScratch("rooms/Fuzz.tmx", fuzz::Text(data, size));
    engine::detail::Json json;
    if (!engine::detail::LoadTmx(path, "rooms/Fuzz", json)) return 0;
    engine::detail::TreeBuilder builder;
    engine::detail::Scope* scope = builder.NewScope("rooms/Fuzz.tmx", false);
    engine::GameObject* root = builder.BuildObject(json, nullptr, scope, "Fuzz");
    if (root) scope->roots = {root};
    builder.ResolveReferences();
    engine::World::Get().Reset();
    return 0;
}
