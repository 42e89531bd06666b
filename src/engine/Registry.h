// Fixed-size static registries: an object takes the first slot that is empty or holds a destroyed object;
// when every slot is taken it stays unregistered. Walks go in slot order and skip empty slots.
#pragma once

#include <array>
#include <cstddef>

#include "engine/Object.h"

namespace engine {

template <class T, std::size_t N>
class Registry {
public:
    static constexpr std::size_t capacity = N;

    // The slot index, or -1 when the registry is full.
    int Register(T* object) {
        for (std::size_t i = 0; i < N; ++i) {
            if (!slots_[i]) {
                slots_[i] = object;
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    void Unregister(const T* object) {
        for (auto& s : slots_)
            if (s.get() == object) s.reset();
    }
    bool Contains(const T* object) const {
        for (auto& s : slots_)
            if (s && s.get() == object) return true;
        return false;
    }
    // The live object in slot i, or nullptr.
    T* operator[](std::size_t i) const { return i < N ? slots_[i].get() : nullptr; }
    std::size_t size() const { return N; }
    std::size_t Count() const {
        std::size_t n = 0;
        for (auto& s : slots_) n += s ? 1 : 0;
        return n;
    }
    void Clear() {
        for (auto& s : slots_) s.reset();
    }
    // f(T*) for every live object in slot order; stops early when f returns false (if it returns bool).
    template <class F>
    void ForEach(F&& f) const {
        for (std::size_t i = 0; i < N; ++i) {
            T* p = slots_[i].get();
            if (!p) continue;
            if constexpr (std::is_same_v<decltype(f(p)), bool>) {
                if (!f(p)) return;
            } else {
                f(p);
            }
        }
    }

private:
    std::array<Ref<T>, N> slots_{};
};

}  // namespace engine
