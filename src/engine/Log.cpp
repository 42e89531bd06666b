/*
 * Writes lines to stderr and hands them to registered sinks. The functions share one State behind
 * a mutex; Write prints under the lock, copies the sink list, then calls the sinks in the order
 * they were added.
 */
#include "engine/Log.h"

#include <cstdio>
#include <mutex>
#include <vector>

namespace engine::Log {
namespace {
struct State {
    std::mutex mutex;  // the score server's worker thread may log too
    std::vector<std::pair<int, Sink>> sinks;
    int nextId = 1;
    bool toStderr = true;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void Write(Level level, std::string_view text) {
    State& s = state();
    std::vector<std::pair<int, Sink>> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (s.toStderr) {
            const char* prefix = level == Level::Error ? "error: " : (level == Level::Warning ? "warning: " : "");
            std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(text.size()), text.data());
        }
        sinks = s.sinks;
    }
    // Called without the lock, since a sink may itself log or remove sinks and the mutex is not
    // recursive; a sink removed meanwhile can still get this line.
    for (auto& [id, sink] : sinks) sink(level, text);
}

int AddSink(Sink sink) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void RemoveSink(int id) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](auto& p) { return p.first == id; });
}

void SetStderr(bool enabled) {
    State& s = state();
    std::lock_guard lock(s.mutex);
    s.toStderr = enabled;
}

}  // namespace engine::Log
