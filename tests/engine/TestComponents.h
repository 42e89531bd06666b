// Small components that record what the engine does to them.
#pragma once

#include <string>
#include <vector>

#include "engine/Describe.h"
#include "engine/Routine.h"

namespace testutil {

// One list for the whole program: a static in an inline function is shared by all source files and
// built on first use. Entries stay until a caller clears them.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

// Writes its label and the name of the callback or operation to the journal, so a test can check
// which object got which call and in what order.
class Recorder : public engine::Component {
    BRAZIER_COMPONENT(Recorder)
public:
    std::string label = "r";
    int count = 0;
    engine::Ref<Recorder> peer;
    engine::Ref<engine::GameObject> other;
    engine::EventList onPoke;
    std::vector<int> numbers;

    void Describe(engine::Describer& d) override {
        d.Field("label", label);
        d.Field("count", count);
        d.Field("peer", peer);
        d.Field("other", other);
        d.Field("onPoke", onPoke);
        d.Field("numbers", numbers);
        d.Op("Poke", &Recorder::Poke);
        d.Op("Add", &Recorder::Add);
        d.Op("Say", &Recorder::Say);
    }
    void Poke() { Journal().push_back(label + ".Poke"); }
    // The journal gets the argument, not the total: with count at 2, Add(3) leaves 5 and writes
    // "r.Add(3)".
    void Add(int n) {
        count += n;
        Journal().push_back(label + ".Add(" + std::to_string(n) + ")");
    }
    void Say(std::string s) { Journal().push_back(label + ".Say(" + s + ")"); }

    void Awake() override { Journal().push_back(label + ".Awake"); }
    void OnEnable() override { Journal().push_back(label + ".OnEnable"); }
    void Start() override { Journal().push_back(label + ".Start"); }
    void Update() override {
        if (logFrames) Journal().push_back(label + ".Update");
    }
    void FixedUpdate() override {
        if (logFrames) Journal().push_back(label + ".FixedUpdate");
    }
    void LateUpdate() override {
        if (logFrames) Journal().push_back(label + ".LateUpdate");
    }
    void OnDisable() override { Journal().push_back(label + ".OnDisable"); }
    void OnDestroy() override { Journal().push_back(label + ".OnDestroy"); }
    // Only the three update callbacks look at this; the others write in any case. It is not among
    // the fields Describe lists.
    bool logFrames = false;
};

// A component that does nothing itself: an owner for routines.
class Plain : public engine::Component {
    BRAZIER_COMPONENT(Plain)
};

}  // namespace testutil
