/*
 * Ties the parts of a room together and answers questions about its place, passages and
 * background. Awake gives the passages their link to the room and settles the background map that
 * IsLogicEnabled reads. The level generator compares the transitions to choose fitting rooms, and
 * runs Generate after it has filled them.
 */
#include "game/level/LevelBox.h"

#include <cmath>

#include "engine/Log.h"
#include "game/level/BoxExit.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(LevelBox)

void LevelBox::Describe(engine::Describer& d) {
    d.Field("endlessWorld", endlessWorld);
    d.Field("isCampaignLevel", isCampaignLevel);
    d.Field("isNestedLevel", isNestedLevel);
    d.Field("levelBoxID", levelBoxID);
    d.Field("enterShadow", enterShadow);
    d.Field("exitShadow", exitShadow);
    d.Field("boxSize", boxSize);
    d.Field("tileMapCollider", tileMapCollider);
    d.Field("logicFields", logicFields);
}

void LevelBox::Awake() {
    // BoxExit ignores the knight while this link is unset.
    if (auto* e = enterShadow.get()) e->levelBox = this;
    if (auto* e = exitShadow.get()) e->levelBox = this;
    // The background map is the sibling layer named "TileBack"; without an authored map look in the room.
    engine::Transform* layers = transform();
    if (auto* f = logicFields.get()) layers = f->transform()->parent() ? f->transform()->parent() : layers;
    for (engine::Transform* child : layers->children()) {
        if (child->gameObject()->name.find("TileBack") == std::string::npos) continue;
        // A child with the right name but no Tilemap is passed over, and the first one with a map
        // wins. If none is found, the authored map stays.
        if (auto* map = child->gameObject()->GetComponent<engine::Tilemap>()) {
            logicFields = map;
            break;
        }
    }
    if (!logicFields) engine::Log::Warning("[Generator] Level box " + gameObject()->name + " has no TileBack map");
}

engine::Routine LevelBox::Generate(GeneratorDifficulty) {
    engine::Log::Info("[Generator] Level box #" + std::to_string(levelBoxID));
    engine::GameObject* collider = tileMapCollider.get();
    if (!collider) co_return;
    collider->SetActive(false);
    co_await engine::WaitForEndOfFrame();
    // The link is read again because the object may have gone during the wait.
    if (engine::GameObject* again = tileMapCollider.get()) again->SetActive(true);
}

bool LevelBox::IsLogicEnabled(engine::Vector3 point) const {
    const engine::Tilemap* map = logicFields.get();
    if (!map) return false;
    engine::Vector3 local = map->transform()->InverseTransformPoint(point);
    // With origin -10 and cell size 1, a local x of -3.5 falls in cell 6.
    int x = static_cast<int>(std::floor((local.x - map->origin.x) / map->cellSize));
    int y = static_cast<int>(std::floor((local.y - map->origin.y) / map->cellSize));
    return map->HasTile(x, y);
}

// Reads authored fields and nothing that Awake sets, so GetRoomInfo can ask a copy that has not
// woken.
TransitionType LevelBox::enterTransition() const {
    const BoxExit* e = enterShadow.get();
    return e ? e->transitionType : TransitionType::LevelEnter;
}

TransitionType LevelBox::exitTransition() const {
    const BoxExit* e = exitShadow.get();
    return e ? e->transitionType : TransitionType::LevelExit;
}

// boxSize is half the side: a room at (120, -50) with size 20 spans (100, -70) to (140, -30).
engine::Vector3 LevelBox::leftDown() const {
    return transform()->position() - engine::Vector3(static_cast<float>(boxSize), static_cast<float>(boxSize), 0);
}

engine::Vector3 LevelBox::rightTop() const {
    return transform()->position() + engine::Vector3(static_cast<float>(boxSize), static_cast<float>(boxSize), 0);
}

}  // namespace game
