#include "engine/ui/ValueEvent.h"

#include "engine/Log.h"

namespace engine {

void InvokeWithValue(const EventList& list, const EventArg& value) {
    // Authored calls with their own constant, and code listeners, behave exactly as in a plain list.
    EventList fixed;
    for (std::size_t i = 0; i < list.calls.size(); ++i) {
        const EventCall& call = list.calls[i];
        Object* target = call.target.get();
        if (!target) continue;
        const OpInfo* op = EventList::FindOperation(target, call.operation);
        if (op && call.arg.kind == EventArg::Kind::None && op->arg != EventArg::Kind::None) {
            op->invoke(target, value);
            continue;
        }
        fixed.calls = {call};
        fixed.Invoke();
    }
    // The list's own code listeners.
    EventList listenersOnly = list;
    listenersOnly.calls.clear();
    listenersOnly.Invoke();
}

}  // namespace engine
