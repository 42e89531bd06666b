/*
 * Moves a head by velocity and drags a chain of detached segments after it. The base step calls
 * OnUpdate, which shares the damage countdown with the pieces, while FixedUpdate steers the head
 * and then lets UpdateSegments pull each piece towards the one before it. OnAwake frees the pieces
 * from the head, so code that moves or removes the worm has to handle the head and the segments
 * separately. Damage to a piece comes back through OnSegmentDamage into the worm's own hearts.
 */
#include "game/enemies/Worm.h"

#include "core/MathPlus.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/LogicArea.h"
#include "game/character/Character.h"
#include "game/enemies/Segment.h"
#include "game/flow/GameRules.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Worm)

using engine::Vector2;
using engine::Vector3;

void Worm::Describe(engine::Describer& d) {
    Unit::Describe(d);
    d.Field("segments", segments);
    d.Field("wormMiddleDebris", wormMiddleDebris);
    d.Field("wormTailDebris", wormTailDebris);
    d.Field("motionSpeed", motionSpeed);
    d.Field("crawlingRotationSpeed", crawlingRotationSpeed);
    d.Field("perSegmentDistance", perSegmentDistance);
}

// Measured from the head with z ignored, and false without a knight, so callers that pass this
// check can count on one.
bool Worm::inBlockRange() const {
    Character* knight = Knight();
    return knight && Vector2::Distance(Vector2(knight->transform()->position()), Vector2(position())) < kRange;
}

void Worm::OnAwake() {
    // The pieces move in world space, each drawn over the next.
    for (std::size_t i = 0; i < segments.size(); ++i) {
        Segment* s = segments[i].get();
        if (!s) continue;
        s->parentWorm = this;
        s->transform()->SetParent(nullptr, true);
        // Piece 0 gets 14900 and piece 1 gets 14800; a blink at 14801 covers its own piece yet
        // stays under the one ahead.
        const int order = 14900 - 100 * static_cast<int>(i);
        if (auto* sprite = s->sprite.get()) sprite->sortingOrder = order;
        if (auto* blink = s->damageBlinks.get()) blink->sortingOrder = order + 1;
    }
    // The authored value is a bound until here and the worm's own random offset afterwards: 0.15
    // becomes something from -0.15 to 0.15.
    randomizedRotation = engine::Random::Range(-randomizedRotation, randomizedRotation);
}

void Worm::OnSpawn(Vector2 spawnPoint) {
    unitSpawnPoint = spawnPoint;
    const Vector3 at(spawnPoint.x, spawnPoint.y, 0);
    transform()->SetPosition(at);
    for (auto& s : segments)
        if (Segment* piece = s.get()) piece->transform()->SetPosition(at);
}

void Worm::OnGenerate(GeneratorDifficulty levelDifficulty) {
    if (static_cast<int>(levelDifficulty) >= static_cast<int>(difficulty)) return;
    for (auto& s : segments)
        if (Segment* piece = s.get()) engine::Destroy(piece->gameObject());
    engine::Destroy(gameObject());
}

void Worm::OnCharacterMoved(LevelBox*) {
    hearts = maxHearts;
    // With a spawn height of 10 the head goes to 40 and the pieces to 70.
    const Vector3 head(unitSpawnPoint.x, unitSpawnPoint.y + kBoxChangeDrop, 0);
    transform()->SetPosition(head);
    for (auto& s : segments)
        if (Segment* piece = s.get()) piece->transform()->SetPosition(head + Vector3(0, kBoxChangeDrop, 0));
}

void Worm::OnUpdate() {
    if (!inBlockRange()) {
        SetVelocity({0, 0});
        return;
    }
    // A second run of the flash countdown: a worm's invulnerability is half as long.
    StepDamageFlash();
    for (auto& s : segments)
        if (Segment* piece = s.get()) piece->damagedTime = damagedTime;
}

void Worm::FixedUpdate() {
    if (isDead()) return;
    GameRules* rules = GameRules::gameRules.get();
    if (!inBlockRange() || !rules || !rules->currentLevelBox) {
        SetVelocity({0, 0});
        UpdateSegments();
        return;
    }
    Vector2 v = velocity();
    // A resting head gets an upward unit velocity, since a zero length would leave no direction to
    // turn from.
    if (v.sqrMagnitude() < 1e-10f) v = {0, 1};
    Vector3 knightCentre;
    KnightCentre(knightCentre);
    const Vector3 here = position();
    headDirection_ = Vector2(knightCentre - here).normalized() * v.magnitude();
    const Vector3 cell(engine::Mathf::Round(here.x), engine::Mathf::Round(here.y), engine::Mathf::Round(here.z));
    if (!IsInsideCurrentRoom(cell)) {
        // Underground: turn towards the knight and crawl at the worm's speed. In open air the body flies free.
        headDirection_ = Vector2::Slerp(v, headDirection_,
                                        engine::Time::fixedDeltaTime * crawlingRotationSpeed * (randomizedRotation + 2));
        // The blend may change the length, so it is set back to motionSpeed.
        headDirection_ = headDirection_.normalized() * motionSpeed;
        if (headDirection_.sqrMagnitude() < 1e-10f) headDirection_ = {0, motionSpeed};
        v = headDirection_;
        SetVelocity(v);
    }
    if (engine::GameObject* model = currentModel.get())
        model->transform()->SetLocalRotation(MathPlus::AngleBetweenVector2(Vector2(), v.normalized()) - 90);
    UpdateSegments();
}

void Worm::UpdateSegments() {
    Vector3 previous = position();
    const float step = engine::Time::fixedDeltaTime;
    for (auto& s : segments) {
        Segment* piece = s.get();
        if (!piece) break;
        engine::Transform* t = piece->transform();
        Vector3 p = t->position();
        const float d = Vector2::Distance(Vector2(p), Vector2(previous));
        // The further a piece lags, the larger the share of the gap it closes per step. With a
        // step of 0.02, perSegmentDistance 0.2 and motionSpeed 3, a gap of 1 gives 0.3, and a gap
        // of 2 gives 0.6, cut to 0.5.
        const float k = std::min(d * step / perSegmentDistance * motionSpeed, 0.5f);
        p = Vector3::Slerp(p, {previous.x, previous.y, 0}, k);
        t->SetPosition(p);
        t->SetRotation(MathPlus::AngleBetweenVector2(Vector2(), Vector2(p - previous).normalized()) - 90);
        // The next piece follows the place this one has just moved to, so the order of the list
        // matters.
        previous = p;
    }
}

void Worm::OnSegmentDamage(Segment* damagedSegment, int damage, Vector3 at) {
    if (isDead()) return;
    if (damagedSegment) damagedSegment->ShowDamaged();
    TakeDamage(damage, at, OrbElement::Empty);
}

void Worm::OnDeath() {
    for (std::size_t i = 0; i < segments.size(); ++i) {
        Segment* piece = segments[i].get();
        if (!piece) continue;
        // Of five pieces, the first four leave the middle debris and the fifth the tail debris.
        const engine::TemplateRef& debris = i + 1 == segments.size() ? wormTailDebris : wormMiddleDebris;
        if (!debris.empty()) engine::Spawn(debris, piece->transform()->position());
        if (auto* sprite = piece->sprite.get()) sprite->SetEnabled(false);
        engine::Destroy(piece->gameObject());
    }
    Unit::OnDeath();
}

// Pieces already marked by OnDeath or OnGenerate are passed over, so their removal is not
// requested again.
void Worm::OnDestroy() {
    // The pieces were set free of the head; they go with it however it goes.
    for (auto& s : segments)
        if (Segment* piece = s.get(); piece && !piece->gameObject()->IsDestroyRequested())
            engine::Destroy(piece->gameObject());
}

}  // namespace game
