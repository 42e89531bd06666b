// Engine-private: the routine scheduler the frame loop drives.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace engine::detail {

enum class WaitKind { None, Seconds, Realtime, NextFrame, EndOfFrame, FixedUpdate, Until, Other };
enum class Phase { Update, EndOfFrame, FixedUpdate };

struct RoutineState {
    Routine::Handle root;
    std::coroutine_handle<> leaf;
    Component* owner = nullptr;
    std::shared_ptr<Life> ownerLife;
    WaitKind wait = WaitKind::None;
    float until = 0;
    uint64_t pass = 0;  // the pass of the waited phase during which the wait began
    std::function<bool()> predicate;
    std::weak_ptr<RoutineState> other;
    bool finished = false;
    bool stopped = false;
    bool running = false;
    ~RoutineState();
};

class RoutineScheduler {
public:
    static RoutineScheduler& Get();

    RoutineHandle Start(Routine routine, Component* owner);
    void RunPhase(Phase phase);
    void StopAllOf(const Component* owner);
    void Stop(RoutineState* state);
    void Clear();
    std::size_t Count() const { return routines_.size(); }

    uint64_t PassOf(Phase p) const { return passes_[static_cast<int>(p)]; }
    // The pass a wait begun now belongs to: waits begun during a pass count as that pass.
    uint64_t CurrentPass(Phase p) const { return passes_[static_cast<int>(p)]; }

private:
    void Resume(RoutineState& s);
    void Collect();
    std::vector<std::shared_ptr<RoutineState>> routines_;
    uint64_t passes_[3] = {1, 1, 1};
    int depth_ = 0;
};

}  // namespace engine::detail
