// A plain object that exists once: the first read of `instance()`, on any thread, creates it and calls Init().
#pragma once

#include <atomic>
#include <mutex>

namespace game {

template <class T>
class SingletonNOMo {
public:
    virtual ~SingletonNOMo() = default;
    virtual void Init() {}

    static T& instance() {
        T* known = instance_.load(std::memory_order_acquire);
        if (!known) {
            std::lock_guard lock(threadSafeLock);
            known = instance_.load(std::memory_order_relaxed);
            if (!known) {
                known = new T();
                known->Init();
                instance_.store(known, std::memory_order_release);
            }
        }
        return *known;
    }

private:
    static inline std::atomic<T*> instance_{nullptr};
    static inline std::mutex threadSafeLock;
};

}  // namespace game
