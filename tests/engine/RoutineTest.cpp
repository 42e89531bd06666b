/*
 * Checks when the engine's coroutines start, resume and end. Tests start routines on a component
 * made in SetUp, drive the engine with Frames, and read the journal, a list shared by the whole
 * program, or counters the routines change. StartRoutine runs a body at once up to its first wait
 * that is not already met; later steps happen inside frames. The expected counts rest on 60 frames
 * per second, so 0.1 s is 6 frames.
 */
#include "EngineFixture.h"
#include "engine/TestComponents.h"
#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;
using testutil::Journal;

namespace {

class Routines : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The journal outlives a test, so entries left from before would break the exact
        // comparisons below.
        Journal().clear();
        owner = GameObject::Create("Owner")->AddComponent<testutil::Plain>();
        Journal().clear();
    }
    static void Mark(const std::string& s) { Journal().push_back(s + "@" + std::to_string(Time::frameCount)); }
    testutil::Plain* owner = nullptr;
};

Routine Seconds(float s) {
    co_await WaitForSeconds(s);
    Journal().push_back("seconds@" + std::to_string(Time::frameCount));
}

TEST_F(Routines, RunToTheFirstWaitAtOnceThenResumeAfterScaledSeconds) {
    // The lambda takes s as a parameter because parameters are copied into the coroutine frame,
    // while captures would stay in the lambda object, which a waiting routine could outlive.
    auto body = [](float s) -> Routine {
        Journal().push_back("begin");
        co_await WaitForSeconds(s);
        Journal().push_back("after " + std::to_string(Time::frameCount));
    };
    RoutineHandle h = owner->StartRoutine(body(0.5f));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"begin"}));
    EXPECT_TRUE(h.IsRunning());
    Frames(29);
    EXPECT_EQ(Journal().size(), 1u);
    // This runs to frame 31, one more than needed, so the frame number in the entry is what proves
    // the moment of resuming.
    Frames(2);
    ASSERT_EQ(Journal().size(), 2u);
    EXPECT_EQ(Journal()[1], "after 30") << "frame 30 is the first at or past 0.5 s";
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(Routines, ScaledWaitsStopWithTimeScaleButRealtimeWaitsDoNot) {
    Time::timeScale = 0;
    owner->StartRoutine(Seconds(0.1f));
    auto real = [](float s) -> Routine {
        co_await WaitForSecondsRealtime(s);
        Journal().push_back("real");
    };
    owner->StartRoutine(real(0.1f));
    Frames(30);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"real"}));
    Time::timeScale = 1;
    // The scaled wait gained nothing while the scale was 0; ten frames now give it about 0.167 s,
    // enough for its 0.1 s.
    Frames(10);
    EXPECT_EQ(Journal().size(), 2u);
}

TEST_F(Routines, NextFrameEndOfFrameAndFixedUpdateResumeInTheirPhases) {
    struct Probe : Component {
        BRAZIER_COMPONENT(Probe)
        void Update() override { Journal().push_back("Update@" + std::to_string(Time::frameCount)); }
        void LateUpdate() override { Journal().push_back("LateUpdate@" + std::to_string(Time::frameCount)); }
    };
    owner->gameObject()->AddComponent<Probe>();
    // The probe's first frame is run and its entries dropped, so the expected list can begin at
    // frame 2.
    Frames(1);
    Journal().clear();
    auto body = []() -> Routine {
        co_await NextFrame();
        Journal().push_back("next@" + std::to_string(Time::frameCount));
        co_await WaitForEndOfFrame();
        Journal().push_back("end@" + std::to_string(Time::frameCount));
        co_await WaitForFixedUpdate();
        Journal().push_back("fixed@" + std::to_string(Time::frameCount) + (Time::inFixedStep ? " in step" : ""));
    };
    owner->StartRoutine(body());  // started between frames 1 and 2
    Frames(2);
    // In frame 2 the routine resumes after Update and again after LateUpdate. By then that frame's
    // fixed steps are over, so the last wait resumes in a fixed step of frame 3, ahead of its
    // Update.
    std::vector<std::string> expected = {"Update@2", "next@2", "LateUpdate@2", "end@2", "fixed@3 in step",
                                         "Update@3", "LateUpdate@3"};
    EXPECT_EQ(Journal(), expected);
}

TEST_F(Routines, WaitUntilChecksAtOnceAndThenEveryFrame) {
    bool flag = false;
    auto body = [](bool* f) -> Routine {
        // The predicate copies the pointer, not the flag, so it sees the test's later change; the
        // flag must outlive the wait.
        co_await WaitUntil([f] { return *f; });
        Journal().push_back("done");
    };
    owner->StartRoutine(body(&flag));
    Frames(3);
    EXPECT_TRUE(Journal().empty());
    flag = true;
    Frames(1);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"done"}));
    Journal().clear();
    owner->StartRoutine(body(&flag));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"done"})) << "a condition that already holds does not wait";
}

// Waits capture the routine's locals by reference: a stopped wait is never asked again, and whatever its
// routine held is let go once, whether the routine is stopped or the whole engine resets (as at quit).
TEST_F(Routines, AStoppedWaitIsNotAskedAgainAndLetsGoOfWhatItsRoutineHeld) {
    auto held = std::make_shared<int>(0);  // the predicate counts its calls in it
    auto body = [](std::shared_ptr<int> counter) -> Routine {
        // The count rises from zero, so the condition is not met and the wait lasts until it is
        // ended. The capture by reference adds no owner: the use count of 2 is held plus the
        // routine's parameter.
        co_await WaitUntil([&counter] { return ++*counter < 0; });
    };
    // The reset comes second, so no later pass needs owner after it.
    for (bool reset : {false, true}) {
        SCOPED_TRACE(reset ? "engine reset" : "stopped");
        *held = 0;
        RoutineHandle h = owner->StartRoutine(body(held));
        Frames(3);
        const int asked = *held;
        EXPECT_GT(asked, 1);
        EXPECT_EQ(held.use_count(), 2);
        if (reset) Engine::Get().Reset();
        else h.Stop();
        EXPECT_EQ(held.use_count(), 1);
        Frames(3);
        EXPECT_EQ(*held, asked);
    }
}

TEST_F(Routines, NestedRoutinesResumeTheirCallerAndHandlesCanBeAwaited) {
    auto inner = []() -> Routine {
        Journal().push_back("inner begin");
        co_await WaitForSeconds(0.1f);
        Journal().push_back("inner end");
    };
    auto outer = [](decltype(inner) in) -> Routine {
        co_await in();
        Journal().push_back("outer after inner");
    };
    owner->StartRoutine(outer(inner));
    EXPECT_EQ(Journal(), (std::vector<std::string>{"inner begin"}));
    Frames(10);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"inner begin", "inner end", "outer after inner"}));

    Journal().clear();
    RoutineHandle other = owner->StartRoutine(Seconds(0.2f));
    auto waiter = [](RoutineHandle h) -> Routine {
        co_await h;
        Journal().push_back("waited");
    };
    owner->StartRoutine(waiter(other));
    // The awaited routine takes 12 of these 20 frames. Its own entry comes first, and the waiter's
    // follows once it has ended.
    Frames(20);
    ASSERT_EQ(Journal().size(), 2u);
    EXPECT_EQ(Journal()[1], "waited");
}

TEST_F(Routines, StopByHandleByOwnerDestructionAndByDeactivation) {
    struct Counted {
        int* alive;
        explicit Counted(int* a) : alive(a) { ++*alive; }
        ~Counted() { --*alive; }
    };
    int alive = 0;
    auto body = [](int* a) -> Routine {
        Counted c(a);
        // The loop has no exit, so c is destroyed only when the suspended coroutine itself is;
        // alive shows whether that has happened.
        for (;;) co_await NextFrame();
    };
    RoutineHandle h = owner->StartRoutine(body(&alive));
    EXPECT_EQ(alive, 1);
    h.Stop();
    EXPECT_EQ(alive, 0) << "stopping destroys the routine's locals";
    EXPECT_FALSE(h.IsRunning());

    h = owner->StartRoutine(body(&alive));
    owner->gameObject()->SetActive(false);
    EXPECT_EQ(alive, 0) << "deactivating the owner stops its routines";
    // Routines do not start on an inactive object, so the next start needs the owner active again.
    owner->gameObject()->SetActive(true);

    h = owner->StartRoutine(body(&alive));
    RoutineHandle h2 = owner->StartRoutine(Seconds(5));
    Destroy(owner->gameObject());
    Frames(1);
    EXPECT_EQ(alive, 0);
    EXPECT_FALSE(h.IsRunning());
    EXPECT_FALSE(h2.IsRunning());
}

TEST_F(Routines, ARoutineMayStopItselfAndExceptionsEndOnlyThatRoutine) {
    testutil::LogCapture log;
    auto selfStop = [](Component* c) -> Routine {
        Journal().push_back("a");
        // The body still runs on to its next co_await after this call, but is not resumed from
        // there.
        c->StopAllRoutines();
        co_await NextFrame();
        Journal().push_back("never");
    };
    // This routine has to start first: its StopAllRoutines would also end the other two if they
    // were already waiting.
    owner->StartRoutine(selfStop(owner));
    auto thrower = []() -> Routine {
        co_await NextFrame();
        throw std::runtime_error("bad");
    };
    owner->StartRoutine(thrower());
    owner->StartRoutine(Seconds(0.05f));
    Frames(5);
    EXPECT_EQ(Journal().front(), "a");
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "never"), 0);
    EXPECT_TRUE(log.Contains("stopped by an exception: bad"));
    EXPECT_EQ(Journal().back().rfind("seconds@", 0), 0u) << "other routines go on";
}

TEST_F(Routines, InvokeCallsLaterAndRoutinesDoNotStartOnInactiveObjects) {
    int calls = 0;
    owner->Invoke([&] { ++calls; }, 0.25f);
    // 0.25 s is 15 frames: after 14 the call is still due, and after 16 it has been made once.
    Frames(14);
    EXPECT_EQ(calls, 0);
    Frames(2);
    EXPECT_EQ(calls, 1);
    testutil::LogCapture log;
    owner->gameObject()->SetActive(false);
    EXPECT_FALSE(owner->StartRoutine(Seconds(1)).IsRunning());
}

}  // namespace
