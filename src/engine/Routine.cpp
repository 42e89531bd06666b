/*
 * Drives coroutines across frames: each started routine has one RoutineState, shared by the
 * coroutines nested inside it, and the scheduler's list owns those states. A co_await on a wait
 * type goes through BeginWait, which records in the state what is awaited and which coroutine to
 * resume. RunPhase then tests each state once per pass and resumes those that are ready. Ending,
 * stopping or throwing only sets a flag; Collect destroys the frames later, when no coroutine is
 * executing.
 */
#include "engine/Routine.h"

#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/detail/RoutineScheduler.h"

namespace engine {

using detail::Phase;
using detail::RoutineScheduler;
using detail::RoutineState;
using detail::WaitKind;

namespace {
RoutineState* StateOf(Routine::Handle h) { return h.promise().state; }

// Shared first half of the wait types' await_suspend. It clears what the previous wait left in
// until and predicate, so callers must set their own values after this call. Storing h as leaf
// makes the next resume enter the innermost coroutine, not the root.
void BeginWait(Routine::Handle h, WaitKind kind, Phase phase) {
    RoutineState* s = StateOf(h);
    if (!s) return;
    s->leaf = h;
    s->wait = kind;
    s->pass = RoutineScheduler::Get().CurrentPass(phase);
    s->until = 0;
    s->predicate = nullptr;
}
}  // namespace

// An exception does not travel to the awaiting routine. It is logged here and stops the whole
// chain, because nested routines share one state.
void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    // owner is a raw pointer and may outlive its object, so ownerLife is asked before the name is
    // read.
    std::string owner = state && state->owner && state->ownerLife && state->ownerLife->alive
                            ? state->owner->name()
                            : std::string("(no owner)");
    Log::Error("[Engine] routine of '" + owner + "' stopped by an exception: " + what);
    if (state) state->stopped = true;
}

// Runs when a coroutine reaches its end. A nested one hands control straight back to its parent,
// which becomes the leaf again; the root has no continuation and marks the state finished. After a
// stop the parent is not resumed, and control returns to the scheduler.
std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation && !(p.state && p.state->stopped)) {
        if (p.state) p.state->leaf = p.continuation;
        return p.continuation;
    }
    if (p.state && !p.continuation) p.state->finished = true;
    return std::noop_coroutine();
}

// Starts the child by returning its handle, so it runs at once within the same resume. It must
// receive the parent's state first, since its own waits are recorded there.
std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    auto& child = h_.promise();
    child.state = parent.promise().state;
    child.continuation = parent;
    if (child.state) child.state->leaf = h_;
    return h_;
}

bool RoutineHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->finished && !s->stopped;
}

void RoutineHandle::Stop() {
    if (auto s = state_.lock()) RoutineScheduler::Get().Stop(s.get());
}

// Keeps only a weak reference, so waiting on a routine does not prolong the life of its state.
void RoutineHandle::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, WaitKind::Other, Phase::Update);
    if (RoutineState* s = StateOf(h)) s->other = state_;
}

// Frame-phase waits also remember their start frame: they never resume in the frame they began.
void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, WaitKind::Seconds, Phase::Update);
    if (RoutineState* s = StateOf(h)) {
        // With time at 10.0 and seconds at 0.5, until is 10.5 and the first Update pass at or past
        // 10.5 resumes. With seconds at 0 the time test already holds, and the frame check alone
        // delays it to a later frame.
        s->until = Time::time + seconds;
        s->predicate = [frame = Time::frameCount] { return Time::frameCount > frame; };
    }
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, WaitKind::Realtime, Phase::Update);
    if (RoutineState* s = StateOf(h)) {
        s->until = Time::unscaledTime + seconds;
        s->predicate = [frame = Time::frameCount] { return Time::frameCount > frame; };
    }
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, WaitKind::NextFrame, Phase::Update);
    if (RoutineState* s = StateOf(h)) s->predicate = [frame = Time::frameCount] { return Time::frameCount > frame; };
}

// Begun during Update, this ends in the same frame's EndOfFrame pass; begun inside that pass, it
// waits for the next one.
void WaitForEndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, WaitKind::EndOfFrame, Phase::EndOfFrame);
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, WaitKind::FixedUpdate, Phase::FixedUpdate);
}

void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
    BeginWait(h, WaitKind::Until, Phase::Update);
    if (RoutineState* s = StateOf(h)) s->predicate = predicate;
}

RoutineHandle StartRoutine(Routine routine, Component* owner) {
    return RoutineScheduler::Get().Start(std::move(routine), owner);
}

namespace detail {

// Destroying the root frame also destroys the awaited Routine objects living in it, and with them
// the nested frames. Whoever destroys root earlier must set it to null.
RoutineState::~RoutineState() {
    if (root) root.destroy();
}

RoutineScheduler& RoutineScheduler::Get() {
    static RoutineScheduler s;
    return s;
}

// Runs the routine up to its first wait before returning. The state is listed before that, so code
// in the routine can already stop it through its owner, and the local s keeps it alive if Clear
// empties the list meanwhile.
RoutineHandle RoutineScheduler::Start(Routine routine, Component* owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    auto s = std::make_shared<RoutineState>();
    s->root = h;
    s->leaf = h;
    s->owner = owner;
    if (owner) s->ownerLife = owner->life();
    h.promise().state = s.get();
    routines_.push_back(s);
    Resume(*s);
    return RoutineHandle(s);
}

// running protects this frame from being destroyed while it executes, and depth_ does the same for
// routines that resume or start others.
void RoutineScheduler::Resume(RoutineState& s) {
    if (s.finished || s.stopped || !s.leaf) return;
    s.wait = WaitKind::None;
    s.running = true;
    ++depth_;
    s.leaf.resume();
    --depth_;
    s.running = false;
    if (s.root.done()) s.finished = true;
}

void RoutineScheduler::RunPhase(Phase phase) {
    uint64_t pass = ++passes_[static_cast<int>(phase)];
    // Routines started during this pass are appended; they began their waits in this pass and are skipped.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        // The list may grow or be emptied while a routine runs, hence the index loop and this
        // owning copy.
        std::shared_ptr<RoutineState> s = routines_[i];
        if (s->finished || s->stopped || s->running) continue;
        if (s->owner && (!s->ownerLife || !s->ownerLife->alive)) {
            s->stopped = true;
            continue;
        }
        // A wait begun in pass 7 is skipped while pass is 7 and becomes eligible at 8.
        if (s->pass >= pass) continue;
        bool ready = false;
        switch (s->wait) {
            case WaitKind::Seconds:
                ready = phase == Phase::Update && s->predicate() && Time::time >= s->until;
                break;
            case WaitKind::Realtime:
                ready = phase == Phase::Update && s->predicate() && Time::unscaledTime >= s->until;
                break;
            case WaitKind::NextFrame:
                ready = phase == Phase::Update && s->predicate();
                break;
            case WaitKind::Until:
                ready = phase == Phase::Update && s->predicate && s->predicate();
                break;
            case WaitKind::Other: {
                auto o = s->other.lock();
                // An expired reference means the other routine was already collected, which counts
                // as ended. A waiter placed later in the list than the routine it awaits can
                // resume in the same pass.
                ready = phase == Phase::Update && (!o || o->finished || o->stopped);
                break;
            }
            case WaitKind::EndOfFrame:
                ready = phase == Phase::EndOfFrame;
                break;
            case WaitKind::FixedUpdate:
                ready = phase == Phase::FixedUpdate;
                break;
            case WaitKind::None:
                break;
        }
        if (ready) Resume(*s);
    }
    if (depth_ == 0) Collect();
}

// Skips running routines even when they are flagged; a later call removes them.
void RoutineScheduler::Collect() {
    std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) {
        if (s->running) return false;
        if (!s->finished && !s->stopped) return false;
        if (s->root) {
            s->root.destroy();
            s->root = {};
        }
        return true;
    });
}

void RoutineScheduler::Stop(RoutineState* state) {
    if (!state) return;
    state->stopped = true;
    // A running routine is destroyed once it suspends; others at once, unless we are inside a resume.
    if (!state->running && depth_ == 0) Collect();
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    bool any = false;
    for (auto& s : routines_)
        if (s->owner == owner && !s->finished && !s->stopped) {
            s->stopped = true;
            any = true;
        }
    if (any && depth_ == 0) Collect();
}

void RoutineScheduler::Clear() {
    for (auto& s : routines_) s->stopped = true;
    // The list is emptied before any frame is destroyed, because that runs destructors of the
    // routines' locals. A running routine is left alone here; its frame goes with the last
    // reference to its state, held by the caller that resumed it.
    auto all = std::move(routines_);
    routines_.clear();
    for (auto& s : all)
        if (s->root && !s->running) {
            s->root.destroy();
            s->root = {};
        }
}

}  // namespace detail
}  // namespace engine
