// Event lists: ordered (target, operation, optional constant) calls stored with scene data and invoked at once,
// in order. Destroyed targets are skipped.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Object.h"

namespace engine {

struct OpInfo;

// The optional constant argument of a call: bool, int, float, string or object.
struct EventArg {
    enum class Kind { None, Bool, Int, Float, String, Object };
    Kind kind = Kind::None;
    bool b = false;
    int i = 0;
    float f = 0;
    std::string s;
    Ref<Object> object;

    static EventArg Bool(bool v) { EventArg a; a.kind = Kind::Bool; a.b = v; return a; }
    static EventArg Int(int v) { EventArg a; a.kind = Kind::Int; a.i = v; return a; }
    static EventArg Float(float v) { EventArg a; a.kind = Kind::Float; a.f = v; return a; }
    static EventArg String(std::string v) { EventArg a; a.kind = Kind::String; a.s = std::move(v); return a; }
    static EventArg ObjectRef(Object* o) { EventArg a; a.kind = Kind::Object; a.object = o; return a; }

    // Conversions are lenient, so an authored 1 works for a bool parameter.
    bool AsBool() const;
    int AsInt() const;
    float AsFloat() const;
    std::string AsString() const;
    Object* AsObject() const { return object.get(); }
};

struct EventCall {
    Ref<Object> target;     // a game object or one of its components
    std::string operation;  // e.g. "OnToggle"; "SetActive" on a game object
    EventArg arg;
};

class EventList {
public:
    std::vector<EventCall> calls;

    // Runs every call in order, skipping destroyed targets and unknown operations (logged once), then the
    // listeners added from code.
    void Invoke() const;
    void AddCall(Object* target, std::string operation, EventArg arg = {});
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    bool empty() const { return calls.empty() && listeners_.empty(); }
    std::size_t size() const { return calls.size(); }

    // The operation `name` offered by `target` (a component's described ops, or the game object's own).
    static const OpInfo* FindOperation(Object* target, std::string_view name);

private:
    std::vector<std::function<void()>> listeners_;
};

}  // namespace engine
