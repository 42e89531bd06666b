/*
 * Keeps the table of host factories and the queue that carries host messages into the game. Post
 * stamps a message with its due time under the lock; Deliver, run from BeginFrame, takes out what
 * is due and hands it to the receiver registered under the target name.
 */
#include "engine/host/HostBridge.h"

#include <algorithm>
#include <map>

#include "engine/Log.h"
#include "engine/Time.h"

namespace engine::host {

namespace {
// A function-local static, because other files register their classes during static
// initialisation, possibly before this file's globals exist.
std::map<std::string, HostFactory, std::less<>>& Classes() {
    static std::map<std::string, HostFactory, std::less<>> classes;
    return classes;
}
const bool kInstalled = (Engine::Get().AddSubsystem(&HostChannel::Get()), true);
}  // namespace

// Registering a name again replaces its earlier factory.
void RegisterHostClass(std::string className, HostFactory factory) { Classes()[std::move(className)] = std::move(factory); }

std::unique_ptr<HostBridge> CreateHostBridge(std::string_view className) {
    auto it = Classes().find(className);
    if (it == Classes().end() || !it->second) return nullptr;
    return it->second();
}

HostChannel& HostChannel::Get() {
    static HostChannel channel;
    (void)kInstalled;
    return channel;
}

void HostChannel::SetReceiver(std::string name, Receiver receiver) {
    for (Entry& e : receivers_)
        if (e.name == name) {
            e.receiver = std::move(receiver);
            return;
        }
    receivers_.push_back({std::move(name), std::move(receiver)});
}

void HostChannel::RemoveReceiver(std::string_view name) {
    std::erase_if(receivers_, [&](const Entry& e) { return e.name == name; });
}

bool HostChannel::HasReceiver(std::string_view name) const {
    return std::any_of(receivers_.begin(), receivers_.end(), [&](const Entry& e) { return e.name == name; });
}

void HostChannel::Post(std::string target, std::string method, std::string argument, float delaySeconds) {
    std::lock_guard lock(mutex_);
    // A negative delay counts as zero. Posted at 5.0 s with a delay of 1, a message is due at 6.0
    // s.
    queue_.push_back({std::move(target), std::move(method), std::move(argument),
                      Time::realtimeSinceStartup + std::max(0.0f, delaySeconds)});
}

void HostChannel::Deliver() {
    std::vector<Message> due;
    {
        // The lock covers only the move out of the queue. Handlers run without it, so they can
        // Post without deadlock, and what they post waits for a later Deliver.
        std::lock_guard lock(mutex_);
        const double now = Time::realtimeSinceStartup + 1e-6;
        // The stable partition keeps posting order both among the due messages and among those
        // left waiting.
        auto split = std::stable_partition(queue_.begin(), queue_.end(), [&](const Message& m) { return m.due <= now; });
        due.assign(std::make_move_iterator(queue_.begin()), std::make_move_iterator(split));
        queue_.erase(queue_.begin(), split);
    }
    for (Message& m : due) {
        // Looked up per message: a handler may add or remove receivers.
        auto it = std::find_if(receivers_.begin(), receivers_.end(), [&](const Entry& e) { return e.name == m.target; });
        if (it == receivers_.end()) {
            Log::Warning("[Host] message " + m.method + " for an unknown receiver '" + m.target + "' dropped");
            continue;
        }
        // A copy, because the handler may replace or remove its own entry, which would destroy the
        // function while it runs.
        Receiver receiver = it->receiver;
        if (!receiver(m.method, m.argument))
            Log::Warning("[Host] " + m.target + " has no method '" + m.method + "'; message dropped");
    }
}

void HostChannel::Clear() {
    std::lock_guard lock(mutex_);
    queue_.clear();
}

std::size_t HostChannel::pendingCount() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

}  // namespace engine::host
