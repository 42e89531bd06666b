/*
 * Runs two usables that act once the knight has stood at them long enough. The chest asks for a
 * golden key if locked, then shuts itself and pays out once; the mimic starts a timed bite and may
 * do so again after it ends. The standing time arrives from the knight, and both make him start
 * the wait over by zeroing it on him.
 */
#include "game/world/WoodenChest.h"

#include <cmath>

#include "engine/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/SmartAnimator.h"
#include "game/character/Character.h"
#include "game/character/InventoryManager.h"
#include "game/level/LevelGenerator.h"
#include "game/progression/AchievementsManager.h"
#include "game/world/CoinPayout.h"
#include "game/world/SpriteField.h"
#include "ui/UIItemsRow.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(WoodenChest)
BRAZIER_REGISTER_COMPONENT(ChestMimic)

namespace {
void ResetUseTime() {
    if (Character* knight = Character::active.get()) knight->usableTime = 0;
}
}  // namespace

void WoodenChest::Describe(engine::Describer& d) {
    Usable::Describe(d);
    d.Field("chestRenderer", chestRenderer);
    SpriteField(d, "chestOpen", chestOpen);
    d.Field("goldCount", goldCount);
    d.Field("isLocked", isLocked);
    d.Field("isRandomized", isRandomized);
    d.Field("minRandomGold", minRandomGold);
    d.Field("maxRandomGold", maxRandomGold);
    d.Field("goldPreff", goldPreff);
    d.Field("sellingDebris", sellingDebris);
    d.Field("openChestSound", openChestSound);
    d.Field("lockedChestSound", lockedChestSound);
}

void WoodenChest::OnAwakeUsable() {
    // The roll replaces the authored goldCount, which therefore counts only for chests that are
    // not randomized.
    if (isRandomized) goldCount = engine::Random::Range(minRandomGold, maxRandomGold);
}

// Half the gold per difficulty step, counted from one, and four times that when locked. With 10
// gold at difficulty value 1, an open chest pays 1 * 2 * 0.5 * 10 = 10 and a locked one 40.
int WoodenChest::GoldFor(int goldCount, bool isLocked, GeneratorDifficulty difficulty) {
    const float d = static_cast<float>(static_cast<int>(difficulty));
    return static_cast<int>(std::nearbyint((isLocked ? 4.0f : 1.0f) * (d + 1) * 0.5f * static_cast<float>(goldCount)));
}

void WoodenChest::OnCharacterUse(float time) {
    if (time < kUseTime || isShutdown) return;
    Character* knight = Character::active.get();
    if (isLocked) {
        if (!InventoryManager::IsItemEquiped(ItemID::GoldenKey)) {
            if (auto* s = lockedChestSound.get()) s->Play();
            // Without this the time would stay above kUseTime and the locked sound would play on
            // every frame of use; now he must stand the full two seconds again.
            ResetUseTime();
            if (knight) knight->SpawnQuestion();
            return;
        }
        InventoryManager::RemoveItem(ItemID::GoldenKey);
        UIItemsRow::Redraw();
    }
    // Shut first: whatever the payout sets off, the chest gives once.
    isShutdown = true;
    // isLocked is still set after the key is spent, so the fourfold rate applies here.
    PayOutCoins(goldPreff, GoldFor(goldCount, isLocked, LevelGenerator::difficulty),
                transform()->position() + engine::Vector3(0, 0.25f, 0), sellingDebris, transform()->parent());
    if (auto* s = openChestSound.get()) s->Play();
    if (auto* r = chestRenderer.get(); r && !chestOpen.empty()) r->SetSprite(chestOpen.name());
    AchievementsManager::SolidCondition(AchievementID::TreasureHunter, 1);
}

// ---- ChestMimic

void ChestMimic::Describe(engine::Describer& d) {
    Usable::Describe(d);
    d.Field("smartAnimator", smartAnimator);
}

void ChestMimic::OnCharacterUse(float time) {
    // Strikes at 1 s although its ring is scaled to two, so the ring is half full when the attack
    // starts. The running check keeps one attack from starting over another.
    if (time < 1 || attack_.IsRunning()) return;
    ResetUseTime();
    attack_ = StartRoutine(Attack());
}

engine::Routine ChestMimic::Attack() {
    if (auto* a = smartAnimator.get()) a->SetAnimation(2);
    co_await engine::WaitForSeconds(0.65f);
    const engine::Vector3 at = transform()->position();
    SoundObject::SingletonPlay("MimicAttack", at);
    // Looked up and measured after the wait, so a knight who has moved 0.65 or more away in those
    // 0.65 s is not hurt.
    Character* knight = Character::active.get();
    if (knight && engine::Vector2::Distance(engine::Vector2(knight->transform()->position()), engine::Vector2(at)) < 0.65f)
        knight->TakeDamage(at);
    // Reported whether or not the bite landed.
    AchievementsManager::SolidCondition(AchievementID::Twins, 1);
}

}  // namespace game
