/*
 * Runs a boss fight from the gate's trigger to the reward. Entering starts a timed introduction
 * that closes the gates, spawns the boss and unlocks it; the fight then ends in OnBossDefeated or
 * OnCharacterDefeated, both reached through the boss. The flags for a started fight, a beaten boss
 * and a broken room decide whether entering does anything. For gates and toggled objects alike,
 * OnToggle(true) is the state outside a fight and OnToggle(false) the one during it.
 */
#include "game/bosses/BossRoom.h"

#include <cmath>

#include "audio/MusicManager.h"
#include "audio/SoundObject.h"
#include "data/Lexicon.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "fx/SmartAnimator.h"
#include "game/bosses/Boss.h"
#include "game/character/Character.h"
#include "game/character/InventoryManager.h"
#include "game/character/Item.h"
#include "game/flow/GameRules.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelBox.h"
#include "game/level/LevelGenerator.h"
#include "ui/UIBlackmask.h"
#include "ui/UISplashTitle.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(BossRoomGate)
BRAZIER_REGISTER_COMPONENT(BossRoom)

// ---- BossRoomGate

void BossRoomGate::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("parentBossRoom", parentBossRoom);
    d.Field("gateAnimator", gateAnimator);
    d.Field("gateCollider", gateCollider);
    d.Op("OnCharacterTrigger", &BossRoomGate::OnCharacterTrigger);
}

// Gives -1 without an animator, which matches none of the looks.
int BossRoomGate::Look() const { return gateAnimator ? gateAnimator->ID : -1; }

void BossRoomGate::OnAwake() {
    // Looks 1 and 3 are set directly at the start, while OnToggle goes through 0 and 2.
    if (SmartAnimator* a = gateAnimator.get()) a->SetAnimation(isShutdown ? 1 : 3);
    if (engine::Component* c = gateCollider.get()) c->SetEnabled(!isShutdown);
}

void BossRoomGate::Update() { enterDelay_ -= engine::Time::deltaTime; }

// Looks 0 and 1 belong to the open gate, 2 and 3 to the closed one. An animation starts only when
// the gate changes sides, so a repeated toggle does not replay it. The collider is set either way
// and blocks only while the gate is not shut down.
void BossRoomGate::OnToggle(bool toggle) {
    isShutdown = toggle;
    const int look = Look();
    SmartAnimator* a = gateAnimator.get();
    if (toggle) {
        if (a && (look == 2 || look == 3)) a->SetAnimation(0);
    } else if (a && look != 2 && look != 3) {
        a->SetAnimation(2);
    }
    if (engine::Component* c = gateCollider.get()) c->SetEnabled(!toggle);
}

void BossRoomGate::OnCharacterTrigger() {
    if (enterDelay_ > 0) return;
    // The delay keeps repeated triggers from entering the room again until Update has counted it
    // down.
    enterDelay_ = kEnterDelay;
    if (BossRoom* room = parentBossRoom.get()) room->OnRoomEnter();
}

// ---- BossRoom

void BossRoom::Describe(engine::Describer& d) {
    d.Field("bossTag", bossTag);
    d.Field("bossPreff", bossPreff);
    d.Field("bossAwakePoint", bossAwakePoint);
    d.Field("characterAwakePoint", characterAwakePoint);
    d.Field("bossDefeatGoldCount", bossDefeatGoldCount);
    d.Field("roomPoints", roomPoints);
    d.Field("roomGates", roomGates);
    d.Field("toggleList", toggleList);
    d.Field("OnBossDefeatedEvent", OnBossDefeatedEvent);
    d.Op("OnRoomEnter", &BossRoom::OnRoomEnter);
}

// An index out of range or an empty point gives the origin, so callers cannot tell it from a point
// placed there.
engine::Vector3 BossRoom::GetPosition(int ID) const {
    if (ID < 0 || ID >= pointCount()) return {};
    const engine::GameObject* p = roomPoints[static_cast<std::size_t>(ID)].get();
    return p ? p->transform()->position() : engine::Vector3{};
}

// Splits the gold without losing any: if the chunk were 10, 25 gold would give 10, 10 and 5. Zero
// or less gives no chunks. The chunk must be at least 1 as an integer, or the loop would not end.
std::vector<int> BossRoom::RewardChunks(int gold) {
    std::vector<int> chunks;
    const int chunk = static_cast<int>(kChunk);
    for (; gold >= chunk; gold -= chunk) chunks.push_back(chunk);
    if (gold > 0) chunks.push_back(gold);
    return chunks;
}

void BossRoom::OpenRoom() {
    for (auto& t : toggleList)
        if (Interactable* i = t.get()) i->OnToggle(true);
    for (auto& g : roomGates)
        if (BossRoomGate* gate = g.get()) gate->OnToggle(true);
}

void BossRoom::OnRoomEnter() {
    if (isBossDefeated_ || fightStarted_ || broken_) return;
    // A room that cannot hold a fight never shuts: the knight is not locked in with nothing to beat.
    if (bossPreff.empty() || !engine::Templates::Exists(bossPreff.name)) {
        engine::Log::Error("[Boss] Boss room " + gameObject()->name + " (" + bossTag + ") has no boss template '" +
                           bossPreff.name + "'; its gates stay open");
        broken_ = true;
        OpenRoom();
        return;
    }
    // A boss left over from an earlier attempt goes first.
    if (Boss* old = Boss::currentBoss.get()) old->OnCharacterDefeat();
    // These steps follow the old boss's removal because that may reset this very room, which hides
    // the mask, switches the music back and clears fightStarted_.
    UIBlackmask::ShowBlackMask(4);
    MusicManager::SwitchMusic(bossTag);
    fightStarted_ = true;
    introduction_ = StartRoutine(Introduction());
}

// Half a second after entering, the gates close and the boss appears locked; half a second later
// its introduction plays, and one more second later it is unlocked and the toggled objects switch.
// Each wait may outlive the fight, so the boss is checked again after both later ones.
engine::Routine BossRoom::Introduction() {
    co_await engine::WaitForSeconds(0.5f);
    for (auto& g : roomGates)
        if (BossRoomGate* gate = g.get()) gate->OnToggle(false);
    const engine::Vector3 at = bossAwakePoint ? bossAwakePoint->transform()->position() : transform()->position();
    engine::GameObject* spawned = engine::Spawn(bossPreff, at);
    Boss* boss = spawned ? spawned->GetComponentInChildren<Boss>(true) : nullptr;
    if (!boss) {
        engine::Log::Error("[Boss] " + bossPreff.name + " holds no boss; the room opens again");
        if (spawned) engine::Destroy(spawned);
        OpenRoom();
        UIBlackmask::HideBlackMask(2);
        MusicManager::SwitchMusic("Level");
        fightStarted_ = false;
        // Clearing fightStarted_ alone would let each entry repeat the failed spawn; the broken
        // flag stops that.
        broken_ = true;
        co_return;
    }
    // A reference rather than the bare pointer, because the boss may be destroyed during the waits
    // below.
    engine::Ref<Boss> mine(boss);
    boss->SetLockByIntroduction(true);
    // The room is known only after the spawn, so a boss should not rely on it in OnAwake.
    boss->parentBossRoom = this;
    SoundObject::SingletonPlay("BossAwaken");
    if (Character* knight = Character::active.get()) {
        knight->SetVelocity({});
        if (characterAwakePoint) {
            engine::Vector3 p = characterAwakePoint->transform()->position();
            knight->transform()->SetPosition({p.x, p.y, 0});
        }
    }
    UISplashTitle::Show(Lexicon::GetDef("Enum.Bosses." + bossTag), LevelGenerator::difficulty);
    UIBlackmask::HideBlackMask(2);
    co_await engine::WaitForSeconds(0.5f);
    // The knight may have lost a heart meanwhile: that fight is over, and a new one has its own introduction.
    if (!mine || Boss::currentBoss.get() != mine.get()) co_return;
    mine->OnBossIntroduction();
    co_await engine::WaitForSeconds(1);
    if (!mine || Boss::currentBoss.get() != mine.get()) co_return;
    mine->SetLockByIntroduction(false);
    for (auto& t : toggleList)
        if (Interactable* i = t.get()) i->OnToggle(false);
}

void BossRoom::OnCharacterDefeated() {
    // Stopped first: a routine still in its opening wait would otherwise close the gates and spawn
    // a boss after the reset.
    introduction_.Stop();
    introduction_ = {};
    if (Boss* boss = Boss::currentBoss.get()) boss->DestroyBoss();
    Boss::currentBoss.reset();
    OpenRoom();
    // A reset in the first half second of the introduction leaves the mask up: nothing else would lift it.
    if (UIBlackmask::isShown()) UIBlackmask::HideBlackMask(2);
    MusicManager::SwitchMusic("Level");
    fightStarted_ = false;
}

// Drops each chunk as a coin with a random push. Where no coin can be spawned, because the
// template is missing or the cell is not active, the chunk goes straight to the knight.
void BossRoom::PayReward(engine::Vector3 at) {
    const ItemData* gold = InventoryManager::FindItem(ItemID::Gold);
    const engine::TemplateRef coin = gold ? gold->itemPreff : engine::TemplateRef{};
    LevelBox* box = Interactable::GetRootLevelBox(transform());
    Character* knight = Character::active.get();
    for (int chunk : RewardChunks(bossDefeatGoldCount)) {
        engine::Vector3 p = at + engine::Vector3(engine::Random::Range(-0.3f, 0.3f), 1, 0);
        // Floor, not a cast, so that negative positions find their cell: -0.2 lies in cell -1,
        // while a cast would give 0.
        const engine::Vector3 cell(std::floor(p.x), std::floor(p.y), 0);
        engine::GameObject* copy = nullptr;
        if (box && !coin.empty() && box->IsLogicEnabled(cell)) copy = engine::Spawn(coin, p, 0, nullptr);
        if (copy) {
            if (auto* c = copy->GetComponent<Coin>()) c->count = chunk;
            const engine::Vector2 v(engine::Random::Range(-2.0f, 2.0f), engine::Random::Range(1.0f, 6.0f));
            if (auto* body = copy->GetComponent<engine::Rigidbody2D>()) body->SetVelocity(v);
        } else if (knight) {
            knight->ChangeGold(chunk, false);
        }
    }
}

void BossRoom::OnBossDefeated() {
    // Pays only once, however often the defeat is reported.
    if (isBossDefeated_) return;
    isBossDefeated_ = true;
    SoundObject::SingletonPlay("BossDefeated");
    if (Character* knight = Character::active.get()) knight->immortalTime = 5;
    UISplashTitle::Show(Lexicon::GetDef("UI.Game.BossDefeated"), LevelGenerator::difficulty);
    Boss* boss = Boss::currentBoss.get();
    // The death point has to be read while the boss still exists; without a boss the room's own
    // position serves.
    PayReward(boss ? boss->GetBossDeathPoint() : transform()->position());
    if (boss) boss->DestroyBoss();
    // An introduction still waiting finds this reference empty and ends by itself.
    Boss::currentBoss.reset();
    OpenRoom();
    Profiler::SetCharacterInt(bossTag, GameRules::currentLevelID());
    Profiler::Save();
    MusicManager::SwitchMusic("Level");
    fightStarted_ = false;
    // Listeners run last, when the gates are open, the reward is paid and the win is saved.
    OnBossDefeatedEvent.Invoke();
}

}  // namespace game
