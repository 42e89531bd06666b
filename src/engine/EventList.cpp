/*
 * Runs a list of calls, each made of a target object, an operation name and one argument, followed
 * by plain listener functions. Invoke looks each name up through FindOperation at the moment of
 * the call, and the operation reads its argument through the EventArg conversions, whatever kind
 * was stored.
 */
#include "engine/EventList.h"

#include <cstdlib>
#include <set>

#include "engine/Describe.h"
#include "engine/Log.h"

namespace engine {

bool EventArg::AsBool() const {
    switch (kind) {
        case Kind::Bool: return b;
        case Kind::Int: return i != 0;
        case Kind::Float: return f != 0;
        // Only these three spellings are true; "TRUE" or "yes" counts as false.
        case Kind::String: return s == "true" || s == "True" || s == "1";
        case Kind::Object: return object.valid();
        case Kind::None: return false;
    }
    return false;
}

int EventArg::AsInt() const {
    switch (kind) {
        case Kind::Bool: return b ? 1 : 0;
        case Kind::Int: return i;
        case Kind::Float: return Mathf::SaturatingInt(f);
        // Reads leading digits and stops at the rest: "12px" gives 12, "abc" gives 0.
        case Kind::String: return std::atoi(s.c_str());
        default: return 0;
    }
}

float EventArg::AsFloat() const {
    switch (kind) {
        case Kind::Bool: return b ? 1.0f : 0.0f;
        case Kind::Int: return static_cast<float>(i);
        case Kind::Float: return f;
        case Kind::String: return std::strtof(s.c_str(), nullptr);
        default: return 0;
    }
}

std::string EventArg::AsString() const {
    switch (kind) {
        case Kind::Bool: return b ? "true" : "false";
        case Kind::Int: return std::to_string(i);
        // Writes six decimals, so 0.5 becomes "0.500000".
        case Kind::Float: return std::to_string(f);
        case Kind::String: return s;
        default: return {};
    }
}

namespace {
// Operations every game object offers.
const OpInfo* GameObjectOp(std::string_view name) {
    // Built once and not changed afterwards, so the pointers handed out stay valid.
    static const std::vector<OpInfo> ops = {
        {"SetActive", EventArg::Kind::Bool,
         [](Object* t, const EventArg& a) { static_cast<GameObject*>(t)->SetActive(a.AsBool()); }},
        {"Destroy", EventArg::Kind::None, [](Object* t, const EventArg&) { engine::Destroy(t); }},
    };
    for (auto& o : ops)
        if (o.name == name) return &o;
    return nullptr;
}

// Each distinct message is logged once per run, so an event fired every frame does not flood the
// log.
void LogUnknownOnce(const std::string& what) {
    static std::set<std::string> seen;
    if (seen.insert(what).second) Log::Error("[Events] " + what);
}
}  // namespace

// Returns null for an unknown name, a null target, or an object that is neither a game object nor
// a component. SetEnabled is answered before the registry is asked, so it works on every component
// type.
const OpInfo* EventList::FindOperation(Object* target, std::string_view name) {
    if (dynamic_cast<GameObject*>(target)) return GameObjectOp(name);
    if (auto* c = dynamic_cast<Component*>(target)) {
        if (name == "SetEnabled") {
            static const OpInfo enable{"SetEnabled", EventArg::Kind::Bool, [](Object* t, const EventArg& a) {
                                           static_cast<Component*>(t)->SetEnabled(a.AsBool());
                                       }};
            return &enable;
        }
        return ComponentRegistry::FindOp(c->TypeName(), name);
    }
    return nullptr;
}

void EventList::Invoke() const {
    // Index loop: a call may add calls to this very list.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        Object* target = calls[i].target.get();
        // A call whose target is gone is skipped without a message, and the rest still run.
        if (!target) continue;
        const OpInfo* op = FindOperation(target, calls[i].operation);
        if (!op) {
            std::string type = dynamic_cast<GameObject*>(target) ? "GameObject"
                                                                  : static_cast<Component*>(target)->TypeName();
            LogUnknownOnce("unknown operation '" + calls[i].operation + "' on " + type);
            continue;
        }
        // Copied because the operation may add calls to this list, and a growing vector would move
        // the original away under the reference.
        EventArg arg = calls[i].arg;
        op->invoke(target, arg);
    }
    // Run on a copy, so a listener added meanwhile waits for the next Invoke, whereas a call added
    // by an operation above still runs in this one.
    auto listeners = listeners_;
    for (auto& l : listeners) l();
}

void EventList::AddCall(Object* target, std::string operation, EventArg arg) {
    calls.push_back(EventCall{Ref<Object>(target), std::move(operation), std::move(arg)});
}

}  // namespace engine
