// Scene JSON through the scene manager, as `--load` reads it: loaded, awakened, then unloaded.
// Seeds: assets/scenes tests/fixtures/*/scenes
#include "Common.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    fuzz::WriteScratch("scenes/Fuzz.json", fuzz::Text(data, size));
    engine::Assets::SetOverlay(fuzz::Scratch());
    engine::SceneManager::Get().LoadScene("Fuzz");
    engine::SceneManager::Get().Update();
    engine::Engine::Get().Reset();
    engine::Assets::SetOverlay("");
    return 0;
}
