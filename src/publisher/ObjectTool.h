// Pools of reusable objects, keyed by name. A pooled object is deactivated instead of destroyed and handed out
// again, reactivated, by the next request for that pool. Objects destroyed meanwhile (a scene change took
// them) are dropped from the pool rather than handed out.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Describe.h"
#include "engine/Template.h"
#include "publisher/SingletonMono.h"

namespace game {

class ObjectPools {
public:
    // The first pooled object, activated; else a fresh copy of the template at the origin.
    engine::GameObject* ObjInstantiate(const engine::TemplateRef& name);
    // Deactivates the object and keeps it for reuse.
    void DesObj(engine::GameObject* name);
    std::size_t pooledCount() const { return pools.size(); }

    std::vector<engine::Ref<engine::GameObject>> pools;
};

class ObjectTool : public SingletonMono<ObjectTool> {
    BRAZIER_COMPONENT(ObjectTool)
public:
    engine::GameObject* AddObjectPo(const std::string& numID, const engine::TemplateRef& ga);
    engine::GameObject* AddObjectPo(const std::string& numID, const engine::TemplateRef& ga,
                                    const std::function<void(engine::GameObject*)>& vea);
    // After `time` seconds (when positive) runs `des` and returns the object to its pool; `vea` gets the
    // object's placement node at once.
    engine::GameObject* AddObjectPo(const std::string& numID, const engine::TemplateRef& ga, float time,
                                    const std::function<void(engine::Transform*)>& vea, std::function<void()> des);
    void DesGame(const std::string& numID, engine::GameObject* ga);
    ObjectPools& InstanGame(const std::string& numID) { return ObjecPo[numID]; }

    std::map<std::string, ObjectPools> ObjecPo;
};

}  // namespace game
