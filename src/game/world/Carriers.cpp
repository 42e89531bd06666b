/*
 * Moves waypoint platforms and elevator cabins in fixed steps and takes riders along by making
 * them children of the moving node. Trigger entries call Carry and exits call Drop; platforms
 * carry the knight and wooden crates, elevators the knight alone. A platform follows its authored
 * points, while an elevator measures its two stops once and then picks a direction each step by
 * whether the knight is aboard.
 */
#include "game/world/Carriers.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "game/character/Character.h"
#include "game/world/TrapParts.h"
#include "game/world/TriggerRelays.h"
#include "game/world/WoodenCrate.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(MovingPlatform)
BRAZIER_REGISTER_COMPONENT(CargoElevator)

void Carry(engine::GameObject* object, engine::Transform* carrier) {
    // A repeated entry changes nothing, and a rider still held by another carrier passes straight
    // to this one.
    if (!object || !carrier || object->transform()->parent() == carrier) return;
    object->transform()->SetParent(carrier, true);
}

void Drop(engine::GameObject* object, engine::Transform* carrier, engine::Transform* home) {
    // Only the present carrier may let go. If the knight steps from platform A to B and B's entry
    // arrives before A's exit, A's late Drop finds him under B and leaves him there.
    if (!object || !carrier || object->transform()->parent() != carrier) return;
    object->transform()->SetParent(home, true);
}

namespace {
engine::GameObject* KnightNode() {
    Character* knight = Character::active.get();
    return knight ? knight->gameObject() : nullptr;
}
// The knight stands in the scene's root; crates go back to their room.
engine::GameObject* CrateNode(engine::Collider2D* collider) {
    engine::GameObject* node = ColliderNode(collider);
    // Anything but a crate gives null, which Carry and Drop ignore, so other objects on a platform
    // are not reparented.
    return node && node->GetComponent<WoodenCrate>() ? node : nullptr;
}
}  // namespace

// ---- MovingPlatform

void MovingPlatform::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("movingPlatform", movingPlatform);
    d.Field("platformSpeed", platformSpeed);
    d.Field("fire", fire);
    d.Field("platformPoints", platformPoints);
    d.Field("isTurnedBack", isTurnedBack);
    d.Field("isCycling", isCycling);
    d.Field("loopFireSound", loopFireSound);
}

void MovingPlatform::OnAwake() {
    // The error is only reported here; FixedUpdate tests the count again and leaves such a
    // platform standing.
    if (platformPoints.size() < 2)
        engine::Log::Error("[World] Moving platform " + gameObject()->Path() + " needs at least two waypoints");
    OnToggle(isShutdown);
}

void MovingPlatform::OnToggle(bool toggle) {
    isShutdown = toggle;
    if (auto* s = loopFireSound.get()) s->isLerpMuteEnabled = toggle;
    trap::Show(fire.get(), !toggle);
}

void MovingPlatform::FixedUpdate() {
    // Set before the early return, so the sound follows isShutdown even when the platform cannot
    // move.
    if (auto* s = loopFireSound.get()) s->isLerpMuteEnabled = isShutdown;
    engine::GameObject* node = movingPlatform.get();
    if (isShutdown || !node || platformPoints.size() < 2) return;
    // Each call covers one fixed step, so the progress along the points has to live in state_
    // between calls.
    FollowWaypoints(*node->transform(), platformPoints, platformSpeed, engine::Time::fixedDeltaTime, isCycling,
                    isTurnedBack, state_);
}

void MovingPlatform::OnCharacterTrigger() {
    if (engine::GameObject* node = movingPlatform.get()) Carry(KnightNode(), node->transform());
}

void MovingPlatform::OnCharacterExitTrigger() {
    if (engine::GameObject* node = movingPlatform.get()) Drop(KnightNode(), node->transform(), nullptr);
}

void MovingPlatform::OnObjectTrigger(engine::Collider2D* collider) {
    if (engine::GameObject* node = movingPlatform.get()) Carry(CrateNode(collider), node->transform());
}

void MovingPlatform::OnObjectExitTrigger(engine::Collider2D* collider) {
    // Home is this platform's own parent, not the crate's former one: a crate brought from
    // elsewhere joins this platform's room.
    if (engine::GameObject* node = movingPlatform.get())
        Drop(CrateNode(collider), node->transform(), transform()->parent());
}

// ---- CargoElevator

void CargoElevator::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("elevatorRope", elevatorRope);
    d.Field("elevatorTransform", elevatorTransform);
    trap::LayerMaskField(d, "groundLayer", "groundLayers", groundLayer);
    d.Field("speed", speed);
    d.Field("platformHandler", platformHandler);
    d.Field("elevatorLoop", elevatorLoop);
}

void CargoElevator::OnAwake() {
    if (!elevatorTransform) engine::Log::Error("[World] Cargo elevator " + gameObject()->Path() + " has no cabin");
}

void CargoElevator::FindStops() {
    engine::GameObject* cabin = elevatorTransform.get();
    // Set even when the search fails, so a missing cabin or missing ground is not looked for again
    // in every step.
    stopsFound_ = true;
    if (!cabin) return;  // said when it was made
    // The top stop is wherever the cabin stands now, so the search must come before its first
    // move.
    basePosition_ = endPosition_ = cabin->transform()->position();
    // The ray starts 1.5 below the cabin and the bottom stop lies 1.5 above the ground hit. A
    // cabin at y 10 looks from 8.5 down to -41.5; ground at y 2 puts the stop at 3.5.
    const engine::Vector3 from = basePosition_ - engine::Vector3(0, 1.5f, 0);
    engine::RaycastHit2D hit = engine::Physics2D::Raycast(engine::Vector2(from), {0, -1}, 50, groundLayer);
    if (!hit.collider) {
        // No ground: the cabin stays at the top rather than heading for the world's origin.
        engine::Log::Error("[World] Cargo elevator " + gameObject()->Path() + " finds no ground below its cabin");
        return;
    }
    endPosition_ = engine::Vector3(basePosition_.x, hit.point.y + 1.5f, basePosition_.z);
}

void CargoElevator::OnGenerate(GeneratorDifficulty levelDifficulty) {
    // Runs whether or not stops were found before, so a generated room gets stops for its present
    // position.
    FindStops();
    Interactable::OnGenerate(levelDifficulty);
}

void CargoElevator::FixedUpdate() {
    if (!stopsFound_) FindStops();  // a room played without a generation (the campaign, tools)
    engine::GameObject* cabin = elevatorTransform.get();
    if (isFrozen() || !cabin) return;
    Character* knight = Character::active.get();
    engine::GameObject* floor = platformHandler.get();
    // Being in the trigger is not enough: the knight must also be above the floor, less a small
    // tolerance. With the floor at y 4, 3.96 counts as aboard and 3.9 does not.
    const bool aboard = isCharacterEnabled_ && knight && floor &&
                        knight->transform()->position().y > floor->transform()->position().y - 0.05f;
    // Normally the cabin sinks with the knight aboard and rises again without him. isShutdown
    // reverses both: it rises with him and otherwise waits at the bottom.
    const bool up = aboard ? isShutdown : !isShutdown;
    engine::Vector3 at = cabin->transform()->position();
    const float step = speed * engine::Time::fixedDeltaTime;
    bool moved = false;
    // The stop is tested before the step, so the cabin can pass it by less than one step: with a
    // step of 0.1 it goes from 9.95 to 10.05 for a stop at 10, then rests.
    if (up && at.y < basePosition_.y) {
        at.y += step;
        moved = true;
    } else if (!up && at.y > endPosition_.y) {
        at.y -= step;
        moved = true;
    }
    if (moved) cabin->transform()->SetPosition(at);
    // A looped sound that plays from creation: only its fade follows the cabin.
    if (auto* s = elevatorLoop.get()) s->isLerpMuteEnabled = !moved;
    if (auto* rope = elevatorRope.get()) {
        // Redrawn after the move, so the rope's lower end matches the cabin's new place. A frozen
        // elevator returns earlier and keeps its last rope.
        rope->SetPositionCount(2);
        rope->SetPosition(0, cabin->transform()->position());
        rope->SetPosition(1, transform()->position());
    }
}

void CargoElevator::OnCharacterTrigger() {
    if (engine::GameObject* cabin = elevatorTransform.get()) Carry(KnightNode(), cabin->transform());
    isCharacterEnabled_ = true;
}

void CargoElevator::OnCharacterExitTrigger() {
    // The knight's leaving ends a freeze at once, so the cabin can move again from the next step.
    if (isFrozen()) OnUnfreeze();
    if (engine::GameObject* cabin = elevatorTransform.get()) Drop(KnightNode(), cabin->transform(), nullptr);
    isCharacterEnabled_ = false;
}

void CargoElevator::OnFreeze() {
    engine::GameObject* cabin = elevatorTransform.get();
    FreezeWithIceAt(cabin ? cabin->transform()->position() : transform()->position());
    engine::GameObject* ice = freezingEffect.get();
    if (!ice || !cabin) return;
    // The ice hangs on the cabin, the part that moves, rather than on this object.
    ice->transform()->SetParent(cabin->transform(), true);
    auto* cabinArt = cabin->GetComponent<engine::Renderer>();
    for (auto* r : ice->GetComponentsInChildren<engine::Renderer>(true)) {
        // Sorting order only compares within one layer, so the ice first takes the cabin's layer;
        // otherwise 1001 would not surely put it in front.
        if (cabinArt) r->sortingLayerName = cabinArt->sortingLayerName;
        r->sortingOrder = 1001;
    }
}

}  // namespace game
