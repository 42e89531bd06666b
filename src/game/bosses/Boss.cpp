/*
 * Keeps track of the one current boss and routes the end of a fight. Victory and the knight's
 * defeat both go to the parent room, which calls back into DestroyBoss; without a room the boss
 * removes itself.
 */
#include "game/bosses/Boss.h"

#include "engine/Log.h"
#include "game/bosses/BossPart.h"
#include "game/bosses/BossRoom.h"
#include "game/character/Character.h"

namespace game {

void Boss::Describe(engine::Describer& d) {
    d.Field("bossTag", bossTag);
}

void Boss::Awake() {
    currentBoss = this;
    OnAwake();
}

void Boss::OnDestroy() {
    // A newer boss may have registered already, and its entry must survive the old one's
    // destruction.
    if (currentBoss.get() == this) currentBoss.reset();
}

// Losing a part does not defeat the boss by itself; OnDefeat has to be called separately.
void Boss::PartDeath(BossPart* source) {
    if (source) source->DestroyPart();
}

void Boss::OnDefeat() {
    isDefeated_ = true;
    if (BossRoom* room = parentBossRoom.get()) {
        room->OnBossDefeated();
    } else {
        engine::Log::Error("[Boss] " + bossTag + " was defeated outside a boss room");
        DestroyBoss();
    }
}

void Boss::OnCharacterDefeat() {
    if (isDefeated_) return;
    if (BossRoom* room = parentBossRoom.get()) room->OnCharacterDefeated();
    else DestroyBoss();
}

engine::Vector3 Boss::GetBossDeathPoint() { return transform()->position(); }

void Boss::DestroyBoss() {
    if (Character* knight = Character::active.get()) {
        engine::Transform* k = knight->transform();
        if (k->IsChildOf(transform())) k->SetParent(nullptr, true);
    }
    if (currentBoss.get() == this) currentBoss.reset();
    engine::Destroy(gameObject());
}

}  // namespace game
