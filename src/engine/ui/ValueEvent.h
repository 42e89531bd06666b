// An event list that carries a value (a toggle's new state, an input's text).
//
// Authored calls keep their own constant when they have one; a call authored without an argument to an
// operation that takes one receives the value. Code listeners get the value too.
#pragma once

#include <functional>
#include <vector>

#include "engine/Describe.h"
#include "engine/EventList.h"

namespace engine {

// Runs `list` as EventList::Invoke does, handing `value` to calls authored without an argument.
void InvokeWithValue(const EventList& list, const EventArg& value);

template <class T>
class ValueEvent {
public:
    EventList list;

    void AddListener(std::function<void(const T&)> f) { listeners_.push_back(std::move(f)); }
    void RemoveAllListeners() {
        listeners_.clear();
        list.RemoveAllListeners();
    }
    void Invoke(const T& value) const {
        InvokeWithValue(list, ToArg(value));
        auto copy = listeners_;
        for (auto& l : copy) l(value);
    }
    friend void DescribeField(Describer& d, const char* name, ValueEvent& e) { d.Events(name, e.list); }

private:
    static EventArg ToArg(const T& v) {
        if constexpr (std::is_same_v<T, bool>) return EventArg::Bool(v);
        else if constexpr (std::is_same_v<T, int>) return EventArg::Int(v);
        else if constexpr (std::is_same_v<T, float>) return EventArg::Float(v);
        else return EventArg::String(v);
    }
    std::vector<std::function<void(const T&)>> listeners_;
};

}  // namespace engine
