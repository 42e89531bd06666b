/*
 * Reuses game objects through pools looked up by a string key. AddObjectPo takes an object from
 * the key's pool, and DesGame puts it back deactivated; the timed overload starts a routine that
 * does this by itself. The template matters only when the pool has nothing to give, so a key
 * should go with a single template.
 */
#include "publisher/ObjectTool.h"

#include "engine/Describe.h"
#include "engine/GameObject.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(ObjectTool)

engine::GameObject* ObjectPools::ObjInstantiate(const engine::TemplateRef& name) {
    // Objects leave at the front and return at the back, so the one pooled longest is reused
    // first.
    while (!pools.empty()) {
        engine::GameObject* reused = pools.front().get();
        pools.erase(pools.begin());
        if (!reused) continue;  // destroyed while pooled
        reused->SetActive(true);
        return reused;
    }
    return engine::Spawn(name, engine::Vector3{}, 0);
}

void ObjectPools::DesObj(engine::GameObject* name) {
    if (!name || name->IsDestroyRequested()) return;
    name->SetActive(false);
    pools.emplace_back(name);
}

engine::GameObject* ObjectTool::AddObjectPo(const std::string& numID, const engine::TemplateRef& ga) {
    return InstanGame(numID).ObjInstantiate(ga);
}

engine::GameObject* ObjectTool::AddObjectPo(const std::string& numID, const engine::TemplateRef& ga,
                                            const std::function<void(engine::GameObject*)>& vea) {
    engine::GameObject* go = AddObjectPo(numID, ga);
    if (go && vea) vea(go);
    return go;
}

namespace {
// Parameters are taken by value because the routine outlives the call that starts it. The Ref lets
// it notice an object destroyed during the wait; `des` runs even then.
engine::Routine ReleaseLater(ObjectTool* tool, std::string numID, engine::Ref<engine::GameObject> go, float time,
                             std::function<void()> des) {
    co_await engine::WaitForSeconds(time);
    if (des) des();
    if (engine::GameObject* alive = go.get()) tool->DesGame(numID, alive);
}
}  // namespace

engine::GameObject* ObjectTool::AddObjectPo(const std::string& numID, const engine::TemplateRef& ga, float time,
                                            const std::function<void(engine::Transform*)>& vea, std::function<void()> des) {
    engine::GameObject* go = AddObjectPo(numID, ga);
    if (!go) return nullptr;
    if (vea) vea(go->transform());
    // With a `time` of zero or less, `des` is dropped without running and the caller must return
    // the object through DesGame.
    if (time > 0) StartRoutine(ReleaseLater(this, numID, engine::Ref<engine::GameObject>(go), time, std::move(des)));
    return go;
}

void ObjectTool::DesGame(const std::string& numID, engine::GameObject* ga) {
    auto it = ObjecPo.find(numID);
    // An unknown key makes no new pool, and the object stays as it is.
    if (it != ObjecPo.end()) it->second.DesObj(ga);
}

}  // namespace game
