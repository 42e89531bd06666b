// The host application around the game, seen from the game's side.
//
// On a phone the publisher's application owns the advert network, the age rating, the privacy texts and the
// exit confirmation. The game reaches it in two directions:
//   game -> host   a host object made from a class name, whose methods are called by name without arguments;
//   host -> game   one-string messages addressed to a named receiver and a method, queued from any thread and
//                  delivered on the main thread at the start of the next frame.
// Only built-in host classes can be made (RegisterHostClass): a class name never loads a library, and a message
// only reaches a receiver that registered itself under a fixed name with a fixed table of methods.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"

namespace engine::host {

class HostBridge {
public:
    virtual ~HostBridge() = default;
    // Calls a host method without arguments. A host that fails throws; callers catch and log.
    virtual void Call(std::string_view method) = 0;
};

using HostFactory = std::function<std::unique_ptr<HostBridge>()>;
// Makes `className` available to CreateHostBridge.
void RegisterHostClass(std::string className, HostFactory factory);
// The host object of that class, or nullptr when no such class is built in (no host: calls go nowhere).
std::unique_ptr<HostBridge> CreateHostBridge(std::string_view className);

// The message channel from the host back into the game.
class HostChannel final : public Subsystem {
public:
    static HostChannel& Get();

    // Handles one message; false when the receiver has no such method.
    using Receiver = std::function<bool(std::string_view method, const std::string& argument)>;
    void SetReceiver(std::string name, Receiver receiver);
    void RemoveReceiver(std::string_view name);
    bool HasReceiver(std::string_view name) const;

    // Safe from any thread. The message is delivered in the first frame that starts at least `delaySeconds`
    // real seconds from now.
    void Post(std::string target, std::string method, std::string argument, float delaySeconds = 0);
    // Delivers every message that is due, in the order they were posted.
    void Deliver();
    // Forgets queued messages (the engine's reset).
    void Clear();
    std::size_t pendingCount() const;

    void BeginFrame() override { Deliver(); }
    int Order() const override { return -50; }

private:
    struct Message {
        std::string target, method, argument;
        double due = 0;
    };
    struct Entry {
        std::string name;
        Receiver receiver;
    };
    mutable std::mutex mutex_;  // the host may post from its own thread
    std::vector<Message> queue_;
    std::vector<Entry> receivers_;  // main thread only
};

}  // namespace engine::host
