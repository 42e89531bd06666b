// The cost of a profile flush: one Profiler::Save of 100 changed keys on a real file, which is
// one SQLite transaction with a synced commit.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/SettingsStore.h"
#include "game/flow/Profiler.h"

namespace {

void BM_ProfilerSave100ChangedKeys(benchmark::State& state) {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. mkdtemp overwrites the six X characters in
    // place, so the path has to be a writable string.
    std::string dir = std::string(base && *base ? base : "/tmp") + "/brazier-bench-XXXXXX";
    if (!mkdtemp(dir.data())) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    engine::SettingsStore& store = engine::SettingsStore::Get();
    if (!store.Open(dir + "/profile.db")) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::vector<std::string> keys;
    for (int i = 0; i < 100; ++i) keys.push_back("BenchKey" + std::to_string(i));
    // Saving all the keys once as 0 keeps their first write out of the timing.
    for (const auto& k : keys) game::Profiler::SetCharacterInt(k, 0);
    game::Profiler::Save();

    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        // Values never repeat between rounds: round 1 writes 100 to 199, round 2 writes 200 to
        // 299. Every key therefore differs from its last saved value, including the initial 0, and
        // each timed save has 100 changes.
        for (int i = 0; i < 100; ++i) game::Profiler::SetCharacterInt(keys[i], round * 100 + i);
        state.ResumeTiming();
        if (!game::Profiler::Save()) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.counters["keys"] = 100;

    store.Close();
    store.DeleteAll();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

}  // namespace

BENCHMARK(BM_ProfilerSave100ChangedKeys)->Unit(benchmark::kMicrosecond);
