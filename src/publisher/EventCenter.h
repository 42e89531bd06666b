// The publisher layer's publish-and-subscribe hub: handlers are subscribed per event type, and every type keeps
// the handler shape (the argument types) of its first subscription. Mixing shapes, removing what is not there
// and sending with the wrong arguments raise EventCenterError with the layer's own (Chinese) texts.
//
//   EventCenter::AddListener(EventTypes::rewardTx, CallBack<std::string>::Of(this, &Label::SetTx));
//   EventCenter::send(EventTypes::rewardTx, std::string("剩余00分59秒"));
#pragma once

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

namespace game {

enum class EventTypes { rewardGaSet = 0, rewardTx = 1 };
const char* EventTypeName(EventTypes type);

// Codes kept for the host's death events; nothing reads them.
struct EventDef {
    static constexpr int moDeath = 101;
    static constexpr int heroDeath = 102;
};

class EventCenterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One handler of the CallBack family: a callable plus the identity that makes two handlers equal (the same
// target object and the same method), so that a handler built again from them removes the first.
template <class... A>
class CallBack {
public:
    CallBack() = default;
    // A handler without an identity equals only copies of itself.
    explicit CallBack(std::function<void(A...)> fn) : fn_(std::move(fn)), target_(nullptr) {
        static int counter = 0;
        method_ = "anonymous#" + std::to_string(++counter);
    }
    template <class C>
    static CallBack Of(C* target, void (C::*method)(A...)) {
        CallBack c;
        c.fn_ = [target, method](A... a) { (target->*method)(a...); };
        c.target_ = target;
        c.method_.assign(reinterpret_cast<const char*>(&method), sizeof method);
        return c;
    }
    void operator()(A... a) const {
        if (fn_) fn_(a...);
    }
    bool operator==(const CallBack& o) const { return target_ == o.target_ && method_ == o.method_; }

private:
    std::function<void(A...)> fn_;
    const void* target_ = nullptr;
    std::string method_;
};

namespace detail {
template <class T>
const char* ArgName() {
    if constexpr (std::is_same_v<T, bool>) return "bool";
    else if constexpr (std::is_same_v<T, int>) return "int";
    else if constexpr (std::is_same_v<T, float>) return "float";
    else if constexpr (std::is_same_v<T, std::string>) return "string";
    else return typeid(T).name();
}
template <class... A>
std::string ShapeName() {
    std::string s = "CallBack";
    if constexpr (sizeof...(A) > 0) {
        s += "<";
        bool first = true;
        ((s += (first ? "" : ", "), s += ArgName<A>(), first = false), ...);
        s += ">";
    }
    return s;
}
std::string Format(std::string text, std::initializer_list<std::string> args);
void LogSend(const std::string& line);
}  // namespace detail

class EventCenter {
public:
    template <class... A>
    static void AddListener(EventTypes type, CallBack<A...> handler) {
        Entry& e = table()[type];  // a missing entry starts as an empty value
        if (e.list && e.shape != std::type_index(typeid(CallBack<A...>)))
            throw EventCenterError(detail::Format("尝试为事件{0}添加不同类型的委托，当前事件所对应的委托是{1}，要添加的委托类型为{2}",
                                                  {EventTypeName(type), e.shapeName, detail::ShapeName<A...>()}));
        using List = std::vector<CallBack<A...>>;
        // Copied on write: a send in progress keeps walking the list it began with.
        auto list = e.list ? std::make_shared<List>(*static_cast<List*>(e.list.get())) : std::make_shared<List>();
        list->push_back(std::move(handler));
        e.list = std::move(list);
        e.shape = typeid(CallBack<A...>);
        e.shapeName = detail::ShapeName<A...>();
    }

    template <class... A>
    static void RemoveListener(EventTypes type, const CallBack<A...>& handler) {
        auto it = table().find(type);
        if (it == table().end())
            throw std::out_of_range(std::string("no listeners for event ") + EventTypeName(type));
        Entry& e = it->second;
        if (!e.list) throw EventCenterError(detail::Format("移除监听错误：事件{0}没有对应的委托", {EventTypeName(type)}));
        if (e.shape != std::type_index(typeid(CallBack<A...>)))
            throw EventCenterError(detail::Format("移除监听错误：尝试为事件{0}移除不同类型的委托，当前委托类型为{1}，要移除的委托类型为{2}",
                                                  {EventTypeName(type), e.shapeName, detail::ShapeName<A...>()}));
        // Copied on write, as in AddListener.
        auto list = std::make_shared<std::vector<CallBack<A...>>>(*static_cast<std::vector<CallBack<A...>>*>(e.list.get()));
        for (auto h = list->rbegin(); h != list->rend(); ++h)
            if (*h == handler) {
                list->erase(std::next(h).base());
                break;
            }
        if (list->empty()) table().erase(it);
        else e.list = std::move(list);
    }

    static void send(EventTypes type);

    template <class... A>
    static void send(EventTypes type, A... args) {
        auto it = table().find(type);
        if (it == table().end()) return;
        Entry& e = it->second;
        if (!e.list || e.shape != std::type_index(typeid(CallBack<A...>)))
            throw EventCenterError(detail::Format("广播事件错误：事件{0}对应委托具有不同的类型", {EventTypeName(type)}));
        // The handlers subscribed when the send began, even if one of them changes the subscriptions.
        std::shared_ptr<void> keep = e.list;
        for (const auto& h : *static_cast<std::vector<CallBack<A...>>*>(keep.get())) h(args...);
    }

    static bool HasListeners(EventTypes type) { return table().count(type) > 0; }
    // Forgets every subscription (tests).
    static void Clear() { table().clear(); }

private:
    struct Entry {
        std::shared_ptr<void> list;  // a std::vector<CallBack<A...>>; null for an empty value
        std::type_index shape = typeid(void);
        std::string shapeName;
    };
    static std::map<EventTypes, Entry>& table();
};

}  // namespace game
