// Base of everything that lives in a scene, and Ref<T>, the only way to hold another object across frames.
#pragma once

#include <memory>
#include <string>
#include <type_traits>

namespace engine {

// Shared between an object and every Ref to it; cleared when the object is really destroyed.
struct Life {
    bool alive = true;
};

class Object {
public:
    Object() : life_(std::make_shared<Life>()) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { life_->alive = false; }

    const std::shared_ptr<Life>& life() const { return life_; }
    // True once Destroy was called; the object still exists until the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

private:
    friend class World;
    std::shared_ptr<Life> life_;
    bool destroyRequested_ = false;
};

// Type-erased part of Ref<T>, so that loaders and copiers can fill any Ref.
class RefBase {
public:
    bool valid() const { return life_ && life_->alive && ptr_; }
    void* raw() const { return valid() ? ptr_ : nullptr; }
    void ResetBase() {
        life_.reset();
        ptr_ = nullptr;
    }
    void SetBase(void* p, std::shared_ptr<Life> life) {
        ptr_ = p;
        life_ = p ? std::move(life) : nullptr;
    }
    const std::shared_ptr<Life>& lifeBase() const { return life_; }

protected:
    std::shared_ptr<Life> life_;
    void* ptr_ = nullptr;
};

// A weak reference that reads empty once its target is destroyed.
template <class T>
class Ref : public RefBase {
public:
    using element_type = T;
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) { Set(p); }
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& o) {
        Set(o.get());
    }
    Ref& operator=(T* p) {
        Set(p);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        ResetBase();
        return *this;
    }

    T* get() const { return static_cast<T*>(raw()); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return valid(); }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return !valid(); }
    void reset() { ResetBase(); }

private:
    void Set(T* p) {
        if (!p) {
            ResetBase();
            return;
        }
        // Every T here derives from Object; reach its life through the Object base.
        const Object* o = p;
        SetBase(p, o->life());
    }
};

}  // namespace engine
