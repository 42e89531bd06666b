// Routines: multi-frame work written as C++20 coroutines that wait and resume.
//
//   Routine Blink(float t) {
//       co_await WaitForSeconds(t);      // scaled seconds
//       co_await NextFrame();            // the next frame's routine phase
//       co_await WaitForEndOfFrame();    // after drawing
//       co_await WaitForFixedUpdate();   // after the next physics step
//       co_await WaitUntil([&] { return done; });
//       co_await OtherRoutine();         // runs nested, resumes here when it ends
//       co_await handle;                 // waits for an independently started routine
//   }
//
// Waits that resume in a phase never resume in the same pass of that phase in which they began.
//
// GCC 12 destroys twice whatever a lambda owns (a shared_ptr or string captured by value), and the owning
// members of a brace-built aggregate, when the lambda or aggregate is made inside a co_await expression, as
// in `co_await Fade([name] {...})`: make it before the co_await, or capture by reference.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

namespace engine {

class Component;
namespace detail {
struct RoutineState;
}

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        detail::RoutineState* state = nullptr;
        std::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    // Awaiting a routine runs it nested inside the awaiting one.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept;
    void await_resume() const noexcept {}

    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    Handle h_;
};

// A weak handle to a started routine.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    void Stop();
    explicit operator bool() const { return IsRunning(); }

    bool await_ready() const noexcept { return !IsRunning(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}

    const std::shared_ptr<detail::RoutineState> state() const { return state_.lock(); }

private:
    std::weak_ptr<detail::RoutineState> state_;
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Checked at once, then in every routine phase until it holds.
//
// A lambda written in the co_await may capture by reference ([&], [this]) and plain values (a float, a
// pointer): the routine's locals live as long as its wait, and a stopped routine's predicate is never asked
// again. One that owns its captures would be destroyed twice (see above) and does not compile here; a
// std::function built before the co_await is taken as it is.
struct WaitUntil {
    std::function<bool()> predicate;
    template <class F>
        requires std::is_invocable_r_v<bool, F&>
    explicit WaitUntil(F p) : predicate(std::move(p)) {
        static_assert(std::is_trivially_destructible_v<F>,
                      "capture by reference in a WaitUntil/WaitWhile lambda: GCC 12 destroys a lambda's owned "
                      "captures twice inside co_await (see engine/Routine.h)");
    }
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitWhile : WaitUntil {
    template <class F>
        requires std::is_invocable_r_v<bool, F&>
    explicit WaitWhile(F p) : WaitUntil([p = std::move(p)] { return !p(); }) {}
    explicit WaitWhile(std::function<bool()> p) : WaitUntil(std::function<bool()>([p = std::move(p)] { return !p(); })) {}
};

// Routines with no owning component (engine services, tests). They run until they end or are stopped.
RoutineHandle StartRoutine(Routine routine, Component* owner = nullptr);

}  // namespace engine
