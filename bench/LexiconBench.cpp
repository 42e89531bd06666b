// The cost of one lexicon look-up in the shipped English table: the HUD's level counter (a three-part key,
// markup pass and one argument, as it runs every physics step), a plain title, and a missing key.
#include <benchmark/benchmark.h>

#include "data/Lexicon.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SettingsStore.h"
#include "game/flow/Profiler.h"

namespace {

class LexiconScene {
public:
    LexiconScene() {
        engine::Engine::Get().Reset();
        game::Profiler::SetSettingStringValue("Language", "english");
        game::Profiler::SetSettingBoolValue("SettingsDetected", true);
        auto* lx = engine::GameObject::Create("Lexicon")->AddComponent<game::Lexicon>();
        game::Lexicon::Translation en;
        en.translationTitle = "English";
        en.textAsset = "lang/english.xml";
        lx->translations = {en};
        engine::Engine::Get().Frame(1.0f / 60);
    }
    ~LexiconScene() {
        engine::Engine::Get().Reset();
        engine::SettingsStore::Get().DeleteAll();
    }
};

void BM_LexiconLevelCounter(benchmark::State& state) {
    LexiconScene scene;
    int level = 0;
    for (auto _ : state) benchmark::DoNotOptimize(game::Lexicon::GetDef("UI.Game.Lvl", ++level));
}
BENCHMARK(BM_LexiconLevelCounter);

void BM_LexiconPlainTitle(benchmark::State& state) {
    LexiconScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(game::Lexicon::GetDef("UI.Modal.RestartTitle"));
}
BENCHMARK(BM_LexiconPlainTitle);

void BM_LexiconIntegerForm(benchmark::State& state) {
    LexiconScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(game::Lexicon::GetDef("UI.Menu.UnlockedCount", {12, 40}));
}
BENCHMARK(BM_LexiconIntegerForm);

void BM_LexiconMissingKey(benchmark::State& state) {
    LexiconScene scene;
    engine::Log::SetStderr(false);  // logged once; the look-ups after that are the cost of interest
    for (auto _ : state) benchmark::DoNotOptimize(game::Lexicon::GetDef("UI.Modal.NoSuchKey"));
    engine::Log::SetStderr(true);
}
BENCHMARK(BM_LexiconMissingKey);

}  // namespace
