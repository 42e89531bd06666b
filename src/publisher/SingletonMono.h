// A behaviour that exists once: the first read of `instance()` finds it among the loaded objects, or creates
// it on an object named "MonoSingleton".
#pragma once

#include "engine/Describe.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace game {

template <class T>
class SingletonMono : public engine::Component {
public:
    static T* instance() {
        if (T* known = instance_.get()) return known;
        T* found = engine::FindObjectOfType<T>(true);
        if (!found) {
            // An inactive host would leave the new behaviour asleep, so only an active one is taken.
            engine::GameObject* host = engine::GameObject::Find("MonoSingleton");
            if (!host) host = engine::GameObject::Create("MonoSingleton");
            found = host->AddComponent<T>();
        }
        instance_ = found;
        return found;
    }

private:
    static inline engine::Ref<T> instance_;
};

}  // namespace game
