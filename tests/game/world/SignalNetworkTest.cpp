/*
 * Drives small networks of level elements built in code and checks which signals arrive, in what
 * order and after how many frames. A test creates components through Make, wires their event lists
 * to probes or counters, then sends signals by direct calls and lets time pass with Frames. The
 * timing checks count on about sixty frames to a second. Probes write to one shared trace, which
 * SetUp clears, so each test starts with an empty record.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/World.h"
#include "game/character/Character.h"
#include "game/level/LevelBox.h"
#include "game/world/LogicElements.h"
#include "game/world/PressurePlates.h"
#include "game/world/Trap.h"
#include "game/world/TriggerRelays.h"
#include "game/world/UsableGroup.h"
#include "game/world/Valve.h"
#include "game/world/WoodenTrigger.h"

using namespace game;
using engine::EventArg;
using engine::GameObject;

namespace {

// The static is built on the first call and handed out by reference, so probes and test bodies
// work on the same vector. It outlives a single test, hence the clear in SetUp.
std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

// An interactable that writes every signal it receives into the trace.
class SignalProbe : public Interactable {
    BRAZIER_COMPONENT(SignalProbe)
public:
    std::string label = "p";
    // The suffix reflects the argument, not whether the element is running: true gives ".on"
    // although it sets isShutdown. A timer that sends false to the probe "door" therefore leaves
    // "door.off".
    void OnToggle(bool toggle) override {
        isShutdown = toggle;
        Trace().push_back(label + (toggle ? ".on" : ".off"));
    }
};
BRAZIER_REGISTER_COMPONENT(SignalProbe)

// A usable whose progress the test sets.
class ProgressUsable : public Usable {
    BRAZIER_COMPONENT(ProgressUsable)
public:
    float progress = 0;
    float GetProgress() override { return progress; }
};
BRAZIER_REGISTER_COMPONENT(ProgressUsable)

class SpikeTrap : public Trap {
    BRAZIER_COMPONENT(SpikeTrap)
};
BRAZIER_REGISTER_COMPONENT(SpikeTrap)

class SignalNetwork : public testutil::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Trace().clear();
    }
    // Builds the component on an inactive object so that fields are set before its creation hook.
    template <class T, class F>
    static T* Make(const char* name, F&& setup) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        T* c = go->AddComponent<T>();
        // The callback runs here and is not kept, so it may capture the caller's locals by
        // reference. Listeners it adds do stay in the component, so whatever they refer to must
        // live until the last signal or frame of the test.
        setup(*c);
        go->SetActive(true);
        return c;
    }
    template <class T>
    static T* Make(const char* name) {
        return Make<T>(name, [](T&) {});
    }
    static SignalProbe* Probe(const char* label) {
        return Make<SignalProbe>(label, [&](SignalProbe& p) { p.label = label; });
    }
};

TEST_F(SignalNetwork, ChainsRunDepthFirstInListOrderWithinTheCall) {
    SignalProbe* a = Probe("a");
    SignalProbe* b = Probe("b");
    SignalProbe* c = Probe("c");
    // Plates pressed by a signal fire their own list, so they serve as relays here.
    auto* inner = Make<PressurePlate>("inner", [&](PressurePlate& p) {
        p.plateEvent.AddCall(b, "OnToggle", EventArg::Bool(true));
    });
    auto* outer = Make<PressurePlate>("outer", [&](PressurePlate& p) {
        p.plateEvent.AddCall(a, "OnToggle", EventArg::Bool(true));
        // Placed between a and c on purpose: b.on can land in the middle of the trace only if the
        // inner plate finishes its own list before the outer one goes on to c.
        p.plateEvent.AddCall(inner, "OnToggle", EventArg::Bool(true));
        // The probe overrides OnToggle alone, so the c.on entry shows that OnSwitch ends up there,
        // with true for an element that is not shut down.
        p.plateEvent.AddCall(c, "OnSwitch");
    });
    outer->OnCharacterTrigger();
    std::vector<std::string> expected = {"a.on", "b.on", "c.on"};
    EXPECT_EQ(Trace(), expected);
    EXPECT_TRUE(outer->isShutdown);
    outer->OnCharacterTrigger();
    EXPECT_EQ(Trace().size(), 3u) << "a fired plate stays pressed";
}

TEST_F(SignalNetwork, LogicElementsCombineIntoOneChain) {
    // lever -> AND(lever thrown, plate pressed) -> timer (0.5 s) -> probe
    SignalProbe* probe = Probe("door");
    auto* timer = Make<LogicTimer>("timer", [&](LogicTimer& t) {
        // Starting shut down keeps the timer idle until OnToggle(false) arrives from the element
        // below.
        t.isShutdown = true;
        t.timerTime = 0.5f;
        t.logicEvents.AddCall(probe, "OnToggle", EventArg::Bool(false));
    });
    auto* plate = Make<PressurePlate>("plate");
    auto* lever = Make<WoodenTrigger>("lever");
    Make<LogicEqualStatus>("and", [&](LogicEqualStatus& e) {
        // The second value is the isShutdown state the entry must have; true stands for a thrown
        // lever or a pressed plate.
        e.equalsDatas.push_back({lever, true});
        e.equalsDatas.push_back({plate, true});
        e.logicEvents.AddCall(timer, "OnToggle", EventArg::Bool(false));
    });
    Frames(3);
    EXPECT_FALSE(timer->timer.IsRunning());
    plate->OnCharacterTrigger();
    // The field is written directly, so no signal leaves the lever. The combining element has to
    // notice the state by itself during the next frame.
    lever->isShutdown = true;
    Frames(1);
    EXPECT_TRUE(timer->timer.IsRunning());
    // The delay of 0.5 s is about 30 frames. After 25 the probe must still be silent; the 10 that
    // follow bring the total to 35, past the deadline.
    Frames(25);
    EXPECT_TRUE(Trace().empty());
    Frames(10);
    EXPECT_EQ(Trace(), std::vector<std::string>{"door.off"});
}

TEST_F(SignalNetwork, LogicTimerFiresOnceAndIgnoresSwitchOff) {
    int fired = 0;
    auto* t = Make<LogicTimer>("t", [&](LogicTimer& t) {
        t.isShutdown = true;
        t.timerTime = 1;
        t.logicEvents.AddListener([&] { ++fired; });
    });
    t->OnToggle(false);
    Frames(20);
    t->OnToggle(false);  // ignored while waiting
    t->OnToggle(true);   // does not cancel
    // With the earlier 20 frames this makes 70, beyond the 60 that one second takes. Had the
    // second OnToggle(false) restarted the wait, only 50 would have passed and fired would still
    // be 0.
    Frames(50);
    EXPECT_EQ(fired, 1);
    t->OnToggle(false);
    Frames(70);
    EXPECT_EQ(fired, 2) << "it can be started again";
    EXPECT_FALSE(t->timer.IsRunning());
}

TEST_F(SignalNetwork, RepeaterPulsesFromTheSwitchUntilSwitchedOff) {
    int fired = 0;
    auto* r = Make<LogicRepeater>("r", [&](LogicRepeater& r) {
        r.isShutdown = true;
        r.repeatTimeOut = 0.5f;
        r.logicEvents.AddListener([&] { ++fired; });
    });
    r->OnToggle(false);
    EXPECT_EQ(fired, 1) << "with no delay the first pulse comes inside the call";
    // Pulses fall at 0, 0.5 and 1 s, which makes three. The extra frame past 60 leaves room for
    // rounding, and the next pulse would not come before about frame 90.
    Frames(61);  // just over a second
    EXPECT_EQ(fired, 3);
    r->OnToggle(true);
    Frames(120);
    EXPECT_EQ(fired, 3);
}

TEST_F(SignalNetwork, CircleTimerFiresItsListsInTurn) {
    std::vector<int> order;
    auto* c = Make<LogicCircleTimer>("c", [&](LogicCircleTimer& c) {
        c.isShutdown = true;
        c.delayBeforeTrigger = 0.5f;
        c.timerPerObject = 0.25f;
        c.logicEvents.resize(3);
        // The index is captured by value because the loop variable is gone when the listener runs,
        // while order is shared by reference. The resize has to come first so that the three lists
        // exist.
        for (int i = 0; i < 3; ++i) c.logicEvents[i].AddListener([&order, i] { order.push_back(i); });
    });
    Frames(60);
    EXPECT_TRUE(order.empty()) << "authored off, it waits for a signal";
    c->OnToggle(false);
    // The lists are due at 0.5, 0.75 and 1 s, or about frames 30, 45 and 60. The checks come at
    // 29, 31 and 62 frames, giving none, the first, and all three.
    Frames(29);
    EXPECT_TRUE(order.empty());
    Frames(2);
    EXPECT_EQ(order, std::vector<int>{0});
    Frames(31);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(c->isShutdown);
    // Another second without a signal adds nothing: after the last list the element shuts itself
    // down instead of starting over.
    Frames(60);
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(SignalNetwork, EqualStatusWithoutEntriesFiresInItsFirstFrame) {
    int fired = 0;
    Make<LogicEqualStatus>("e", [&](LogicEqualStatus& e) {
        e.equalsDatas.push_back({});  // unset entries are skipped
        e.logicEvents.AddListener([&] { ++fired; });
    });
    // The condition holds in all three frames, yet the count stays at one, so a match that
    // persists does not fire again.
    Frames(3);
    EXPECT_EQ(fired, 1);
}

TEST_F(SignalNetwork, UsableToTriggerIsALatchOnExactZeroAndOne) {
    auto* u = Make<ProgressUsable>("u");
    int minEvents = 0, maxEvents = 0;
    Make<UsableToTrigger>("latch", [&](UsableToTrigger& t) {
        t.targetUsable = u;
        t.onUsableMinProgress.AddListener([&] { ++minEvents; });
        t.onUsableMaxProgress.AddListener([&] { ++maxEvents; });
    });
    Frames(1);
    EXPECT_EQ(minEvents, 1) << "starts on with progress 0";
    // 0.99 is not 1, so the latch does not flip, and the return to 0 is no new minimum. Only after
    // progress has been exactly 1 does a later 0 count, which takes minEvents from 1 to 2.
    u->progress = 0.99f;
    Frames(2);
    u->progress = 0;
    Frames(2);
    EXPECT_EQ(maxEvents, 0);
    EXPECT_EQ(minEvents, 1);
    u->progress = 1;
    Frames(1);
    EXPECT_EQ(maxEvents, 1);
    u->progress = 0.5f;
    Frames(1);
    u->progress = 0;
    Frames(1);
    EXPECT_EQ(minEvents, 2);
}

TEST_F(SignalNetwork, PressurePlateSwitchRearmsThenPresses) {
    int fired = 0;
    auto* p = Make<PressurePlate>("p", [&](PressurePlate& p) {
        p.plateNormal = "props/plate_up";
        p.plateActive = "props/plate_down";
        p.plateEvent.AddListener([&] { ++fired; });
    });
    p->OnCharacterTrigger();
    EXPECT_EQ(fired, 1);
    // OnSwitch inverts the state. On a pressed plate it restores the raised sprite silently; the
    // next call presses it again and runs the list.
    p->OnSwitch();
    EXPECT_FALSE(p->isShutdown);
    EXPECT_EQ(p->shownSprite.name(), "props/plate_up");
    EXPECT_EQ(fired, 1) << "re-arming fires nothing";
    p->OnSwitch();
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(p->shownSprite.name(), "props/plate_down");
}

TEST_F(SignalNetwork, CharacterTriggerForwardsOnlyTheKnight) {
    GameObject* knight = GameObject::Create("Knight");
    knight->AddComponent<Character>();
    GameObject* crate = GameObject::Create("Crate");
    auto* zone = Make<LogicEnterZone>("zone", [&](LogicEnterZone& z) {
        z.logicEvents.AddListener([] { Trace().push_back("zone"); });
    });
    GameObject* relayNode = GameObject::Create("Relay", zone->transform());
    auto* relay = relayNode->AddComponent<CharacterTrigger>();
    relay->CharacterEnter(crate);
    EXPECT_TRUE(Trace().empty()) << "no parent set yet";
    relay->parentInteractable = zone;
    // The target is set now, so the silence comes from the crate itself, which carries no
    // Character.
    relay->CharacterEnter(crate);
    EXPECT_TRUE(Trace().empty());
    relay->CharacterEnter(knight);
    relay->CharacterEnter(knight);
    EXPECT_EQ(Trace(), std::vector<std::string>{"zone"}) << "a zone fires once";
}

TEST_F(SignalNetwork, CratePlateReleasesWhenItsCrateIsDestroyedOnlyIfEndless) {
    GameObject* crateA = GameObject::Create("CrateA");
    GameObject* crateB = GameObject::Create("CrateB");
    int on = 0, off = 0;
    auto setup = [&](bool endless) {
        // The flag is captured by value because the parameter ends when setup returns; the
        // counters belong to the test and are shared by reference.
        return [&, endless](CratePressurePlate& p) {
            p.isEndless = endless;
            p.onActivePlateEvent.AddListener([&] { ++on; });
            p.onDisablePlateEvent.AddListener([&] { ++off; });
        };
    };
    auto* endless = Make<CratePressurePlate>("endless", setup(true));
    auto* once = Make<CratePressurePlate>("once", setup(false));
    // Each plate records one crate: crateA for the endless plate and crateB for the other, so on
    // reaches 2. Counting the ignored second entry would make it 3.
    endless->ObjectEnter(crateA, false);
    endless->ObjectEnter(crateB, false);  // ignored: a crate is already recorded
    once->ObjectEnter(crateB, false);
    EXPECT_EQ(on, 2);
    once->ObjectExit(crateB, false);
    EXPECT_TRUE(once->isShutdown) << "a non-endless plate stays pressed";
    engine::Destroy(crateA);
    Frames(1);  // destroyed at the end of this frame
    EXPECT_EQ(off, 0);
    // The crate still exists while the previous frame runs, so the endless plate can find it
    // missing only in this one.
    Frames(1);
    EXPECT_EQ(off, 1);
    EXPECT_FALSE(endless->isShutdown);
}

TEST_F(SignalNetwork, GoldenPlateTracksItsFirstObjectOnly) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    auto* p = Make<GoldenPressurePlate>("gold");
    p->ObjectEnter(a, false);
    p->ObjectEnter(b, false);
    Frames(60);
    EXPECT_NEAR(p->GetProgress(), 0.1f, 0.01f);
    // A is the recorded object, so its exit starts the drain, and B is not taken over in its
    // place. Progress rises by 0.1 in 60 frames and falls by 0.05 in 30, the same rate both ways.
    p->ObjectExit(a, false);
    Frames(30);
    EXPECT_NEAR(p->GetProgress(), 0.05f, 0.01f) << "drains though B is still on it";
}

TEST_F(SignalNetwork, FrozenLeverIsThawedByUseAndThrownAfterAboutASecondAndAQuarter) {
    int fired = 0;
    auto* lever = Make<WoodenTrigger>("lever", [&](WoodenTrigger& l) {
        l.activationEvent.AddListener([&] { ++fired; });
    });
    lever->OnFreeze();
    ASSERT_TRUE(lever->isFrozen());
    // Simulates holding use for one second, with the passed progress climbing from 0 to 59/60.
    // That time goes into thawing, so no event has fired by the end.
    for (int i = 0; i < 60; ++i) {
        lever->OnCharacterUse(i / 60.0f);
        Frames(1);
    }
    EXPECT_FALSE(lever->isFrozen());
    EXPECT_EQ(fired, 0);
    // The limit of 30 frames lets the test fail rather than hang if the lever is never thrown.
    for (int i = 0; i < 30 && !lever->isShutdown; ++i) {
        lever->OnCharacterUse(1);
        Frames(1);
    }
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(lever->isShutdown);
}

TEST_F(SignalNetwork, ValveAtFullTurnReleasesTheKnightAndReopensUnwound) {
    GameObject* knight = GameObject::Create("Knight");
    auto* c = knight->AddComponent<Character>();
    auto* valve = Make<Valve>("valve", [](Valve& v) { v.rechargeTime = 0.5f; });
    // No character logic picks the valve here, so the link is set by hand; reaching the full turn
    // must clear it.
    c->lastUsable = valve;
    for (int i = 0; i < 120 && !valve->isShutdown; ++i) {
        valve->OnCharacterUse(0);
        Frames(1);
    }
    ASSERT_TRUE(valve->isShutdown);
    EXPECT_FALSE(c->lastUsable);
    EXPECT_FLOAT_EQ(valve->GetProgress(), 1);
    Frames(33);  // just over the recharge time
    EXPECT_FALSE(valve->isShutdown);
    // The valve reopens a little below the full turn, not back at 0.
    EXPECT_NEAR(valve->GetProgress(), 0.9f, 0.02f);
}

TEST_F(SignalNetwork, RegistriesFillFirstFreeSlotsAndSearchInSlotOrder) {
    // Takes every slot, so the extra probe is still created but finds no place in the registry.
    for (int i = 0; i < Interactable::INTERACTABLE_ARRAY_SIZE; ++i) Make<SignalProbe>("filler");
    auto* extra = Make<SignalProbe>("extra");
    EXPECT_FALSE(Interactable::interactables.Contains(extra));

    engine::World::Get().Reset();
    // Creation order decides the slots: far gets 0, nearA 1 and nearB 2. NearA sits exactly at the
    // 0.4 search limit and still counts.
    auto* far = Make<ProgressUsable>("far");
    auto* nearA = Make<ProgressUsable>("nearA");
    auto* nearB = Make<ProgressUsable>("nearB");
    far->transform()->SetPosition({5, 0, 0});
    nearA->transform()->SetPosition({0.4f, 0, 0});
    nearB->transform()->SetPosition({0.1f, 0, 0});
    EXPECT_EQ(Usable::FindUsableByDistance({0, 0, 0}, 0.4f), nearA) << "the lower slot wins, not the nearest";
    nearA->isForceIgnoredByCharacter = true;
    EXPECT_EQ(Usable::FindUsableByDistance({0, 0, 0}, 0.4f), nearB);
    engine::Destroy(far->gameObject());
    // Destruction is deferred, so slot 0 becomes free only once this frame has run.
    Frames(1);
    auto* reuse = Make<ProgressUsable>("reuse");
    EXPECT_EQ(Usable::usables[0], reuse) << "a destroyed usable's slot is reused";
    auto* trap = Make<SpikeTrap>("trap");
    EXPECT_TRUE(Trap::traps.Contains(trap));
    // NearA at 0.4 is closer to the point than the origin is, but the lower slot decides here too.
    EXPECT_EQ(Interactable::GetInteractableAtPoint({0.5f, 0, 0}), reuse) << "slot 0, at the origin";
    EXPECT_EQ(Interactable::GetInteractableAtPoint({3, 0, 0}), nullptr);
}

TEST_F(SignalNetwork, DifficultyCullRemovesTheWholeNode) {
    auto* hard = Make<SignalProbe>("hard", [](SignalProbe& p) { p.difficulty = GeneratorDifficulty::Hard; });
    GameObject* child = GameObject::Create("child", hard->transform());
    // The Ref turns empty when the object is destroyed, so it can be tested afterwards, unlike the
    // raw pointer.
    engine::Ref<GameObject> childRef(child);
    hard->OnGenerate(GeneratorDifficulty::Hard);
    // Gives a deferred removal time to happen, so that the child's survival means something.
    Frames(1);
    EXPECT_TRUE(childRef);
    hard->OnGenerate(GeneratorDifficulty::Average);
    Frames(1);
    EXPECT_FALSE(childRef);
}

TEST_F(SignalNetwork, RootLevelBoxIsFoundUpTheParents) {
    GameObject* room = GameObject::Create("Room");
    auto* box = room->AddComponent<LevelBox>();
    GameObject* mid = GameObject::Create("Mid", room->transform());
    GameObject* leaf = GameObject::Create("Leaf", mid->transform());
    // The search climbs from Leaf through Mid to Room; an object with no box above it yields null.
    EXPECT_EQ(Interactable::GetRootLevelBox(leaf->transform()), box);
    EXPECT_EQ(Interactable::GetRootLevelBox(GameObject::Create("Loose")->transform()), nullptr);
}

TEST_F(SignalNetwork, EventListsReachOperationsDeclaredByTheBases) {
    auto* lever = Make<WoodenTrigger>("lever");
    engine::EventList list;
    list.AddCall(lever, "OnFreeze");
    // By now the lever is frozen, and the signal still shuts it down: ice holds up use by a
    // character, not signals.
    list.AddCall(lever, "OnToggle", EventArg::Bool(true));
    list.Invoke();
    EXPECT_TRUE(lever->isFrozen());
    EXPECT_TRUE(lever->isShutdown);
}

}  // namespace
