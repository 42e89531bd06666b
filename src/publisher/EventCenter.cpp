/*
 * Holds the non-template half of the event hub: the one table of subscriptions, the formatter for
 * its error texts, and the send without arguments. The header's templates reach their entries
 * through table() as well, so handlers of different shapes share one map and are told apart by the
 * shape in their entry.
 */
#include "publisher/EventCenter.h"

#include "engine/Log.h"

namespace game {

const char* EventTypeName(EventTypes type) {
    switch (type) {
        case EventTypes::rewardGaSet: return "rewardGaSet";
        case EventTypes::rewardTx: return "rewardTx";
    }
    return "unknown";
}

namespace detail {
std::string Format(std::string text, std::initializer_list<std::string> args) {
    int i = 0;
    for (const std::string& a : args) {
        const std::string mark = "{" + std::to_string(i++) + "}";
        // The search resumes behind the inserted text; otherwise an argument that itself contains
        // "{0}" would be replaced without end.
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + a.size()))
            text.replace(at, mark.size(), a);
    }
    return text;
}
void LogSend(const std::string& line) { engine::Log::Info(line); }
}  // namespace detail

std::map<EventTypes, EventCenter::Entry>& EventCenter::table() {
    static std::map<EventTypes, Entry> t;
    return t;
}

void EventCenter::send(EventTypes type) {
    detail::LogSend(std::string("发射事件：") + EventTypeName(type));
    auto it = table().find(type);
    if (it == table().end()) return;
    detail::LogSend(std::string("发射事件1：") + EventTypeName(type));
    Entry& e = it->second;
    if (!e.list) detail::LogSend(std::string("事件类型为空  被杀了：") + EventTypeName(type));
    if (!e.list || e.shape != std::type_index(typeid(CallBack<>)))
        throw EventCenterError(detail::Format("广播事件错误：事件{0}对应委托具有不同的类型", {EventTypeName(type)}));
    // Keeps the list alive when a handler unsubscribes and so erases the entry.
    std::shared_ptr<void> keep = e.list;
    for (const auto& h : *static_cast<std::vector<CallBack<>>*>(keep.get())) h();
}

}  // namespace game
