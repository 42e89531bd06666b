/*
 * Keeps the knight's hearts, gold, spell levels, orbs and status effects, and carries him through
 * damage, respawns, room moves and saving. The static RespawnCharacter sets him up from saved
 * values; after that a hit costs a charge or hearts, and a hit on the hearts sends him back to the
 * last lit brazier, with a revival or the game-over panel at zero. Room moves and respawns in
 * another room both freeze him, start a black slide and place him in its callback, and two pending
 * flags keep these from getting in each other's way.
 */
#include "game/character/Character.h"

#include "engine/ui/UISystem.h"

#include <algorithm>

#include "audio/SoundObject.h"
#include "data/Lexicon.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "fx/CameraManager.h"
#include "game/bosses/Boss.h"
#include "game/character/GroundCheck.h"
#include "game/character/InventoryManager.h"
#include "game/character/OrbElementHolder.h"
#include "game/character/SaveString.h"
#include "game/enemies/Unit.h"
#include "game/flow/GameMetrics.h"
#include "game/flow/GameRules.h"
#include "game/flow/PositionsSaver.h"
#include "game/flow/Profiler.h"
#include "game/level/LevelBox.h"
#include "game/level/LevelGenerator.h"
#include "game/progression/AchievementsManager.h"
#include "game/world/BrazierCheckpoint.h"
#include "game/world/StoneOfLife.h"
#include "online/TorvelService.h"
#include "publisher/UtlisManager.h"
#include "ui/UIBlackslides.h"
#include "ui/UIItemsRow.h"
#include "ui/UILevelDeath.h"
#include "ui/UIObtainingTitles.h"
#include "ui/UISplashTitle.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(Character)

namespace {

engine::Vector3 Flat(engine::Vector3 p) { return {p.x, p.y, 0}; }

// Stores the hearts at once, so a hit is on record before the next full SaveCharacter.
void WriteHearts(int hearts) {
    Profiler::SetCharacterInt("Hearts", hearts);
    Profiler::Save();
}

}  // namespace

void Character::Describe(engine::Describer& d) {
    StateBody::Describe(d);
    d.Field("speed", speed);
    d.Field("animateExit", animateExit);
    d.Field("orbsBase", orbsBase);
    d.Field("immortalBlinks", immortalBlinks);
    d.Field("slowGravityScale", slowGravityScale);
    d.Field("baseKnifeReloadingTime", baseKnifeReloadingTime);
    d.Field("characterBullet", characterBullet);
    d.Field("jumpEffect", jumpEffect);
    d.Field("doubleJumpEffect", doubleJumpEffect);
    d.Field("footsteps", footsteps);
    d.Field("outOfKnives", outOfKnives);
    d.Field("characterDebris", characterDebris);
    d.Field("jumpPlatform", jumpPlatform);
    d.Field("GameOverUI", GameOverUI);
    d.Field("groundCheck", groundCheck);
    d.Field("physics", physics);
    d.Op("GameOverEndStartGame", &Character::GameOverEndStartGame);
    d.Op("VideoHpOld", &Character::VideoHpOld);
    d.Op("VideoYesHuHuo", &Character::VideoYesHuHuo);
}

void Character::Awake() {
    StateBody::Awake();
    // The static functions and other objects reach the knight through this; the last one to awake
    // takes it over.
    active = this;
    // The arrows and the pad move between buttons only while they do not play the knight.
    if (!engine::UISystem::Get().navigationAllowed)
        engine::UISystem::Get().navigationAllowed = [] {
            // Looks up the active knight at each call instead of capturing this one, because the
            // rule is installed once and outlives him.
            const Character* knight = active.get();
            return !(knight && knight->IsKeyboardAllowed());
        };
    if (!physics) physics = GetComponent<engine::Rigidbody2D>();
    if (!physics) {
        // The rules move the knight through his body; a template without one still gets a falling body.
        physics = gameObject()->AddComponent<engine::Rigidbody2D>();
        physics->SetFreezeRotation(true);
        physics->SetGravityScale(2);
    }
    ShowGameOver(false);
    // A position saved earlier would otherwise be taken up by the first respawn of this knight.
    PositionsSaver::Clear();
}

// ---- properties

engine::Vector2 Character::velocity() const { return physics ? physics->velocity() : engine::Vector2(); }
void Character::SetVelocity(engine::Vector2 v) {
    if (physics) physics->SetVelocity(v);
}
float Character::gravityScale() const { return physics ? physics->gravityScale() : 0.0f; }
void Character::SetGravityScale(float scale) {
    if (physics) physics->SetGravityScale(scale);
}

void Character::SetTurnedLeft(bool left) {
    isTurnedLeft_ = left;
    if (engine::GameObject* model = currentModel.get())
        if (auto* r = model->GetComponent<engine::SpriteRenderer>()) r->flipX = left;
}

// Charges cannot exceed the spell level, so at level 0 there are none.
void Character::SetImmortals(int n) { immortals_ = std::clamp(n, 0, immortalsLevel_); }
// One knife comes without any level: level 2 allows up to 3.
void Character::SetMaxKnives(int n) { maxKnives_ = std::clamp(n, 0, knivesLevel_ + 1); }
// Lowering the maximum does not trim the current count, so the maximum has to be set first and
// this after it, as UpdateSpells does.
void Character::SetCurKnives(int n) { curKnives_ = std::clamp(n, 0, maxKnives_); }

// ---- level start and exit

void Character::RespawnCharacter(engine::Vector3 position, int hearts, int gold, int knivesLevel, int immortalsLevel,
                                 int jumpsLevel, const std::string& orbsSaveString,
                                 const std::string& statusEffectsSaveString) {
    Character* c = active.get();
    if (!c) return;
    c->SetVelocity({});
    c->transform()->SetPosition(Flat(position));
    // The levels must be in range before UpdateSpells runs, since it uses the knives level as a
    // table index.
    c->knivesLevel_ = std::clamp(knivesLevel, 0, kMaxSpellLevel);
    c->immortalsLevel_ = std::clamp(immortalsLevel, 0, kMaxSpellLevel);
    c->jumpsLevel_ = std::clamp(jumpsLevel, 0, kMaxSpellLevel);
    c->isDead = false;
    c->isMotionStopped = false;
    c->ShowSprites(true);
    c->SetGravityScale(2);
    c->gold_ = std::max(gold, 0);
    c->hearts_ = std::clamp(hearts, 0, kMaxHearts);
    c->maxHeartsForLevel_ = std::max(c->maxHeartsForLevel_, c->hearts_);
    c->statusEffects.clear();
    c->UpdateSpells();
    // The list is still empty here, so Overlord never shortens the first reload of a level.
    c->knifeReloadingDelay = c->knifeReloadingTime_ * (c->HasStatusEffect(StatusEffect::Overlord) ? 0.5f : 1.0f);
    c->SetOrbsString(orbsSaveString);
    // Comes after UpdateSpells and the first reload delay, so restored effects have no influence
    // on either.
    c->SetStatusEffectsString(statusEffectsSaveString);
    UIItemsRow::Redraw();
}

void Character::PlayVictory() {
    if (Character* c = active.get()) c->StartRoutine(c->VictoryRoutine());
}

engine::Routine Character::VictoryRoutine() {
    // A knight behind the game-over panel has 0 hearts: reaching the door must not win the level.
    if (isDead || isGameOver_) co_return;
    isVictory = true;
    if (engine::Component* exit = animateExit.get()) exit->SetEnabled(true);
    isBlinkShown = false;
    if (engine::GameObject* blink = immortalBlinks.get()) blink->SetActive(false);
    GameRules::Victory();
}

// ---- counters

void Character::ChangeHearts(int count) {
    hearts_ = std::clamp(hearts_ + count, 0, kMaxHearts);
    // The peak only rises: after reaching 5, losing 2 hearts leaves it at 5.
    maxHeartsForLevel_ = std::max(maxHeartsForLevel_, hearts_);
    if (count > 0) AchievementsManager::SolidCondition(AchievementID::HeartOfGold, count);
}

// Sets the count outright and, unlike ChangeHearts, credits no achievement.
void Character::SetHearts(int count) {
    hearts_ = std::clamp(count, 0, kMaxHearts);
    maxHeartsForLevel_ = std::max(maxHeartsForLevel_, hearts_);
}

void Character::ChangeGold(int count, bool isShop) {
    // The bonus is a fifth, cut to whole coins: 10 become 12, but 4 stay 4. Spending and shop
    // money are left as they are.
    if (count > 0 && !isShop && HasStatusEffect(StatusEffect::GiftOfMidas))
        count = static_cast<int>(static_cast<float>(count) * 1.2f);
    gold_ = std::max(gold_ + count, 0);
    // Spending ends here. The sound, achievements and metrics are for gains, and they count the
    // amount after the bonus.
    if (count <= 0) return;
    SoundObject::SingletonPlay("CoinCollect", transform()->position());
    for (AchievementID id : {AchievementID::Wealth1, AchievementID::Wealth2, AchievementID::Wealth3,
                             AchievementID::Wealth4})
        AchievementsManager::SolidCondition(id, count);
    GameMetrics::AddValue("Gold", count);
}

// These three change the level only. Charges, knives, jump abilities and reload time follow when
// UpdateSpells is next called.
void Character::AddKnivesLevel(int n) { knivesLevel_ = std::clamp(knivesLevel_ + n, 0, kMaxSpellLevel); }
void Character::AddImmortalsLevel(int n) { immortalsLevel_ = std::clamp(immortalsLevel_ + n, 0, kMaxSpellLevel); }
void Character::AddJumpsLevel(int n) { jumpsLevel_ = std::clamp(jumpsLevel_ + n, 0, kMaxSpellLevel); }

void Character::UpdateSpells() {
    // Besides applying the levels this refills charges and knives to the full, so a call also
    // gives back what was spent.
    SetImmortals(immortalsLevel_);
    SetMaxKnives(knivesLevel_ + 1);
    SetCurKnives(maxKnives_);
    // Abilities are only ever granted here, never taken back.
    if (jumpsLevel_ >= 1) isTourchJumpEnabled = true;
    if (jumpsLevel_ >= 2) isDoubleJumpEnabled = true;
    if (jumpsLevel_ >= 3) isJumpPlatformEnabled = true;
    // Indexed by the knives level, 0 to 3, so raising kMaxSpellLevel needs more entries here. A
    // base time of 2 seconds becomes 1 at level 2.
    static constexpr float kReloadFactor[] = {1.0f, 0.8f, 0.5f, 0.2f};
    knifeReloadingTime_ = baseKnifeReloadingTime * kReloadFactor[knivesLevel_];
}

void Character::AddStatusEffect(StatusEffect effect, bool showObtaining) {
    // Duplicates are refused, so each effect is in the list at most once and RemoveStatusEffect
    // can stop at the first match.
    if (effect == StatusEffect::Empty || HasStatusEffect(effect)) return;
    statusEffects.push_back(effect);
    if (!showObtaining) return;
    std::string name = Lexicon::GetDef("Enum.StatusEffect." + engine::EnumName(effect));
    UIObtainingTitles::ShowTitle({}, Lexicon::GetDef("UI.Game.StatusEffectObt", name));
    SoundObject::SingletonPlay(effect == StatusEffect::StoneOfLife ? "CharacterStoneBlessing" : "CharacterBlessing",
                               transform()->position());
}

bool Character::HasStatusEffect(StatusEffect effect) const {
    return std::find(statusEffects.begin(), statusEffects.end(), effect) != statusEffects.end();
}

void Character::RemoveStatusEffect(StatusEffect effect) {
    auto it = std::find(statusEffects.begin(), statusEffects.end(), effect);
    if (it != statusEffects.end()) statusEffects.erase(it);
}

void Character::AddOrb(OrbElement element, bool showObtaining) {
    // Elements 1 to 5 become slots 0 to 4, used for orbsBase and kLords alike, so both must keep
    // the order of the enum. Any other value is refused below.
    int index = static_cast<int>(element) - 1;
    if (index < 0 || index >= 5) {
        engine::Log::Warning("[Character] No orb of element " + std::to_string(static_cast<int>(element)));
        return;
    }
    engine::GameObject* orb = nullptr;
    if (index < static_cast<int>(orbsBase.size()) && !orbsBase[index].empty())
        orb = engine::Spawn(orbsBase[index], transform()->position());
    OrbElementHolder* holder = orb ? orb->GetComponent<OrbElementHolder>() : nullptr;
    if (!holder) {
        // The run must not lose an orb to a missing template: keep a bare holder that still charges knives.
        engine::Log::Warning("[Character] No orb template for " + engine::EnumName(element) + "; using a bare orb");
        if (!orb) orb = engine::GameObject::Create("Orb" + engine::EnumName(element));
        holder = orb->AddComponent<OrbElementHolder>();
    }
    holder->orbElement = element;
    // The list may hold several orbs of one element; nothing here looks for duplicates.
    orbs.emplace_back(holder);

    static constexpr AchievementID kLords[] = {AchievementID::LordOfTheFire, AchievementID::LordOfTheStorm,
                                               AchievementID::LordOfTheWater, AchievementID::LordOfTheStone,
                                               AchievementID::LordOfTheElements};
    AchievementsManager::SolidCondition(kLords[index], 1);
    if (!showObtaining) return;
    std::string name = engine::EnumName(element);
    SoundObject::SingletonPlay("Orb" + name, transform()->position());
    UIObtainingTitles::ShowTitle({},
                                 Lexicon::GetDef("UI.Game.OrbObt", Lexicon::GetDef("Enum.OrbElement." + name)));
}

// An orb destroyed elsewhere leaves an empty reference in the list, hence the check before its
// element is read.
bool Character::HasOrb(OrbElement element) const {
    for (const auto& orb : orbs)
        if (orb && orb->orbElement == element) return true;
    return false;
}

void Character::RemoveOrb(OrbElement element) {
    for (auto it = orbs.begin(); it != orbs.end(); ++it) {
        if (*it && (*it)->orbElement == element) {
            // Destroys the orb's object and drops its entry, for the first match only. The return
            // is needed because erasing invalidates the iterator.
            engine::Destroy((*it)->gameObject());
            orbs.erase(it);
            return;
        }
    }
}

void Character::AddItem(ItemID itemID, Item* /*item*/, bool showObtaining) {
    // Gold never reaches the inventory: a piece becomes 10 coins, or 12 with GiftOfMidas, and is
    // not counted as an item.
    if (itemID == ItemID::Gold) {
        ChangeGold(10, false);
        return;
    }
    GameMetrics::AddValue("Items", 1);
    // A potion is counted as an item in the metrics, but it is used up at once as a heart and
    // skips the collector achievements and the inventory.
    if (itemID == ItemID::HeartPotion) {
        ChangeHearts(1);
        return;
    }
    for (AchievementID id : {AchievementID::Collector1, AchievementID::Collector2, AchievementID::Collector3,
                             AchievementID::Collector4})
        AchievementsManager::SolidCondition(id, 1);
    if (itemID == ItemID::GoldenCrown) AchievementsManager::SolidCondition(AchievementID::AlmostAKing, 1);
    if (showObtaining) {
        ItemData* data = InventoryManager::FindItem(itemID);
        UIObtainingTitles::ShowTitle(
            data ? data->icon : engine::SpriteRef(),
            Lexicon::GetDef("UI.Game.ItemObt", Lexicon::GetDef("Items." + engine::EnumName(itemID) + ".Title")));
        SoundObject::SingletonPlay("CharacterCollectItem", transform()->position());
    }
    InventoryManager::AddItem(itemID);
    UIItemsRow::Redraw();
}

// ---- damage, death, respawn

void Character::TakeDamage(engine::Vector3 position) {
    // The two timers set by an earlier hit make the knight untouchable for a while, so standing in
    // a hazard does not cost a heart every frame. During a title, a victory or a motion stop
    // nothing hurts him either.
    if (UISplashTitle::isVisible() || isVictory || isDead || isMotionStopped || damagedTime > 0 ||
        immortalTime > 0)
        return;
    float s = isSlowed() ? slowGravityScale : 1.0f;
    // A source right at the knight gives no direction, hence no knock-back (never a NaN).
    engine::Vector2 away = engine::Vector2(transform()->position() - position).normalized() * 5.0f * s;
    // Keeps the push at 5 even if slowGravityScale is above 1.
    if (away.magnitude() > 5.0f) away = away.normalized() * 5.0f;
    SetVelocity(away);

    // Protector turns away about 11 hits in 100.
    bool protectorHit = HasStatusEffect(StatusEffect::Protector) && engine::Random::Range(0, 100) < 11;
    if (protectorHit || immortals_ > 0) {
        CameraManager::ShockCamera();
        // A lucky Protector hit leaves the charges alone; otherwise one is spent. With 2 charges,
        // the third hit is the first to reach the hearts.
        if (!protectorHit) SetImmortals(immortals_ - 1);
        SoundObject::SingletonPlay("ImmortalSpell", transform()->position());
        isDoubleJump = true;
        damagedTime = 0.1f;
        immortalTime = 1;
        return;
    }

    // With DeathBet a single unshielded hit takes all the hearts, however many there were.
    hearts_ = HasStatusEffect(StatusEffect::DeathBet) ? 0 : std::clamp(hearts_ - 1, 0, kMaxHearts);
    SoundObject::SingletonPlay("CharacterKilled", transform()->position());
    AchievementsManager::SolidCondition(AchievementID::Blink, 1);
    WriteHearts(hearts_);

    // Tested before the panel is shown, so a knight with the stone never sees the game-over panel
    // from this hit, not even under DeathBet.
    if (HasStatusEffect(StatusEffect::StoneOfLife) && hearts_ == 0) {
        Revive();
        return;
    }
    if (hearts_ == 0) ShowGameOver(true);
    stopMotionByTime = 0.5f;
    damagedTime = 0.1f;
    immortalTime = 1;
    isDoubleJump = true;
    // Runs at 0 hearts too, so the knight is already being taken back to the brazier while the
    // panel waits for a choice.
    RespawnCharacter();
}

// Serves both the stone and the video. The knight gets 3 hearts whatever he had before, and the
// timers protect him from a hit right on arrival.
void Character::Revive() {
    stopMotionByTime = 0.5f;
    damagedTime = 0.1f;
    immortalTime = 1;
    hearts_ = 3;
    WriteHearts(3);
    RespawnCharacter();
    StoneOfLife::ShutdownStone();
    // The effect must go, or TakeDamage would find it at every 0 hearts and revive him without
    // end. Without the effect this does nothing.
    RemoveStatusEffect(StatusEffect::StoneOfLife);
    SoundObject::SingletonPlay("StoneOfLifeRevive", transform()->position());
    UIObtainingTitles::ShowTitle({}, Lexicon::GetDef("UI.Game.StoneOfLifeUsed"));
}

void Character::RespawnCharacter() {
    // A respawn slide is already on its way; a second one would place the knight twice.
    if (respawnSlidePending_) return;
    if (Boss* boss = Boss::currentBoss.get()) boss->OnCharacterDefeat();
    BrazierCheckpoint* checkpoint = BrazierCheckpoint::GetLastActiveCheckpoint();
    SetVelocity({});
    UIItemsRow::Redraw();
    // A brazier in another room means changing rooms, which is done behind a slide; one in the
    // same room is reached at once further down.
    if (checkpoint && checkpoint->levelBoxID != currentLevelBoxID) {
        // Until the slide's callback he must neither fall, move nor be seen. RespawnAfterSlide
        // undoes all three.
        SetGravityScale(0);
        isMotionStopped = true;
        ShowSprites(false);
        respawnSlidePending_ = true;
        // This slide cancels a room move under way, whose middle never comes: the respawn decides where he goes.
        transitionPending_ = false;
        // The slide may outlast the knight, so its callback holds a reference that can turn empty
        // and checks it.
        engine::Ref<Character> self(this);
        UIBlackslides::Slide(UIBlackslides::SlidingType::DownToTop, [self] {
            if (Character* c = self.get()) c->RespawnAfterSlide();
        });
        return;
    }
    isDead = false;
    SetGravityScale(2);
    SetVelocity({});
    SetState(AnimatorStates::Idle);
    stunTime = 0;
    FreeMotion();
    ShowSprites(true);
    stopMotionByTime = 0.5f;
    if (!checkpoint) {
        // A level without a lit brazier: stay where the hit happened rather than vanish.
        engine::Log::Warning("[Character] No lit brazier to respawn at; the knight stays in place");
        return;
    }
    engine::Vector3 point = Flat(checkpoint->transform()->position());
    transform()->SetPosition(point);
    // A saved position counts only if it is level with the brazier or to its right. With the
    // brazier at x 10, a save at 14 is restored, while one at 8 leaves him at the brazier.
    if (PositionsSaver::IsSaved() && PositionsSaver::SavedPosition().x >= point.x) PositionsSaver::Restore();
}

void Character::RespawnAfterSlide() {
    // Cleared before any return, since both later respawns and room moves are refused while it is
    // set.
    respawnSlidePending_ = false;
    isDead = false;
    SetGravityScale(2);
    SetVelocity({});
    UIItemsRow::Redraw();
    SetState(AnimatorStates::Idle);
    stunTime = 0;
    FreeMotion();
    ShowSprites(true);
    stopMotionByTime = 0.5f;
    // Looked up again, because the brazier found before the slide may be gone or no longer the
    // last one.
    BrazierCheckpoint* checkpoint = BrazierCheckpoint::GetLastActiveCheckpoint();
    if (!checkpoint) {
        engine::Log::Warning("[Character] The respawn brazier is gone; the knight stays in place");
        return;
    }
    // The room is switched along with the knight: his room number, the generator's current box and
    // the units must agree before he is placed.
    currentLevelBoxID = checkpoint->levelBoxID;
    LevelBox* box = LevelGenerator::GetLevelBox(currentLevelBoxID);
    LevelGenerator::SetCurrentBox(box);
    Unit::CharacterMovedEvent(box);
    engine::Vector3 point = Flat(checkpoint->transform()->position());
    transform()->SetPosition(point);
    if (PositionsSaver::IsSaved() && PositionsSaver::SavedPosition().x >= point.x) PositionsSaver::Restore();
    // Uses the knight's actual position and not the brazier's, as Restore may just have moved him.
    CameraManager::SetCameraPosition(transform()->position());
}

void Character::TransitionToLevelLocation(LevelBox* levelBox, engine::Transform* exit, bool backWay) {
    if (!levelBox || !exit) {
        // A missing passage must not strand the knight frozen or hidden: he stays where he is.
        engine::Log::Warning("[Character] A room move without a target room or arrival point; the knight stays");
        return;
    }
    // A respawn slide is on its way and places the knight itself; a room move now would cancel it.
    if (transitionPending_ || respawnSlidePending_) return;
    // He is stopped and frozen here and stays where he is until the slide calls WarpExitPoint, so
    // the rooms change out of sight.
    SetVelocity({});
    targetLevelBox = levelBox;
    exitPoint = exit;
    isBackWay = backWay;
    isMotionStopped = true;
    currentLevelBoxID = levelBox->levelBoxID;
    using Type = UIBlackslides::SlidingType;
    // Wells slide vertically and other passages sideways, and going back reverses the direction: a
    // well entered forwards slides from top to bottom.
    bool well = levelBox->enterTransition() == TransitionType::VerticalWell;
    Type type = well ? (backWay ? Type::DownToTop : Type::TopToDown) : (backWay ? Type::RightToLeft : Type::LeftToRight);
    transitionPending_ = true;
    engine::Ref<Character> self(this);
    UIBlackslides::Slide(type, [self] {
        if (Character* c = self.get()) c->WarpExitPoint();
    });
}

void Character::WarpExitPoint() {
    // Cleared first, so that the next room move is accepted even if the arrival point turns out to
    // be gone.
    transitionPending_ = false;
    SetState(AnimatorStates::Idle);
    stopMotionByTime = 0.5f;
    LevelBox* box = targetLevelBox.get();
    LevelGenerator::SetCurrentBox(box);
    Unit::CharacterMovedEvent(box);
    if (engine::Transform* exit = exitPoint.get()) {
        // He arrives half a unit further the way he faces: facing left at an exit at x 20, he
        // stands at 19.5.
        engine::Vector3 at = Flat(exit->position()) + engine::Vector3(isTurnedLeft_ ? -0.5f : 0.5f, 0, 0);
        transform()->SetPosition(at);
        CameraManager::SetCameraPosition(at);
    } else {
        engine::Log::Warning("[Character] The arrival point vanished during the room move; the knight stays");
    }
    // Ends the motion stop of the room move on both branches; without it a knight whose arrival
    // point vanished would stay frozen.
    FreeMotion();
}

void Character::SpawnQuestion() {
    if (!outOfKnives.empty()) engine::Spawn(outOfKnives, transform()->position() + engine::Vector3(0, 1.1f, 0));
}

void Character::test() { TorvelService::ReportRun(); }

void Character::GameOverEndStartGame() {
    AchievementsManager::ClearRecords();
    SetGravityScale(0);
    SetVelocity({});
    isMotionStopped = true;
    ShowSprites(false);
    // Marks the run as given up, so that a video answer arriving later finds him dead and does not
    // revive him.
    isDead = true;
    UILevelDeath::TorvelRespawn();
    PositionsSaver::Clear();
    ShowGameOver(false);
}

void Character::VideoHpOld() {
    // One revival per request: a repeated or late answer to an older request is dropped.
    int request = ++videoRequest_;
    engine::Ref<Character> self(this);
    // Shared by all copies of the success callback, so a second call for the same request does
    // nothing. The request number alone would not catch that, as it has not changed.
    auto granted = std::make_shared<bool>(false);
    UtlisManager::Play_Video(
        [self, request, granted] {
            Character* c = self.get();
            if (!c || *granted || request != c->videoRequest_) return;
            *granted = true;
            c->VideoYesHuHuo();
        },
        [self, request] {
            // The panel offers the video again.
            if (Character* c = self.get(); c && request == c->videoRequest_) ++c->videoFailures_;
        });
}

void Character::VideoYesHuHuo() {
    // A knight who gave up is already on the way to the replay.
    if (isDead || isVictory) return;
    ShowGameOver(false);
    Revive();
}

// ---- save strings

void Character::SetOrbsString(const std::string& s) {
    // The orbs' objects are destroyed, not just dropped from the list, or they would remain in the
    // scene beside the restored ones.
    for (auto& orb : orbs)
        if (orb) engine::Destroy(orb->gameObject());
    orbs.clear();
    for (int value : SaveString::Parse(s, static_cast<int>(OrbElement::Fire), static_cast<int>(OrbElement::King), "orb"))
        AddOrb(static_cast<OrbElement>(value), false);
}

void Character::SetStatusEffectsString(const std::string& s) {
    statusEffects.clear();
    // Empty lies within the accepted range, but AddStatusEffect ignores it along with duplicates.
    // Restored effects show no title and play no sound.
    for (int value : SaveString::Parse(s, static_cast<int>(StatusEffect::Empty),
                                       static_cast<int>(StatusEffect::StoneOfLife), "status effect"))
        AddStatusEffect(static_cast<StatusEffect>(value), false);
}

std::string Character::GetOrbsSaveString() const {
    std::vector<int> values;
    // Orbs whose object is gone are left out of the save.
    for (const auto& orb : orbs)
        if (orb) values.push_back(static_cast<int>(orb->orbElement));
    return SaveString::Join(values);
}

std::string Character::GetStatusEffectsSaveString() const {
    std::vector<int> values;
    for (StatusEffect e : statusEffects) values.push_back(static_cast<int>(e));
    return SaveString::Join(values);
}

// Only the spell levels are written, not the knives or charges left; setting the knight up again
// refills those through UpdateSpells. The profile is saved once, after all values are set.
void Character::SaveCharacter() {
    Profiler::SetCharacterInt("Hearts", hearts_);
    Profiler::SetCharacterInt("Gold", gold_);
    Profiler::SetCharacterInt("KnivesLevel", knivesLevel_);
    Profiler::SetCharacterInt("ImmortalsLevel", immortalsLevel_);
    Profiler::SetCharacterInt("JumpsLevel", jumpsLevel_);
    Profiler::SetCharacterString("Orbs", GetOrbsSaveString());
    Profiler::SetCharacterString("StatusEffects", GetStatusEffectsSaveString());
    Profiler::SetCharacterString("Inventory", InventoryManager::GetItemsSaveString());
    Profiler::Save();
}

// ---- StateBody

void Character::OverrideState(AnimatorStates states) {
    // While damagedTime runs, the damaged pose wins over any state asked for, so walking or
    // jumping cannot cut it short.
    StateBody::OverrideState(damagedTime > 0 ? AnimatorStates::Damaged : states);
}

// A speed of 5 walks at 3, and at 1.5 when slowed with a slowGravityScale of 0.5.
float Character::GetWalkSpeed() { return speed * 0.6f * (isSlowed() ? slowGravityScale : 1.0f); }

// ---- helpers

void Character::ShowSprites(bool shown) {
    // Body and blink are switched together, and the flags are kept even when the model or the
    // blink object is missing.
    isBodyShown_ = isBlinkShown = shown;
    if (engine::GameObject* model = currentModel.get())
        if (auto* r = model->GetComponent<engine::SpriteRenderer>()) r->SetEnabled(shown);
    if (engine::GameObject* blink = immortalBlinks.get()) blink->SetActive(shown);
}

// The blink has a renderer of its own, so the picture and mirroring must be copied for it to match
// the body's pose.
void Character::CopyBodyToBlink() {
    engine::GameObject* model = currentModel.get();
    engine::GameObject* blink = immortalBlinks.get();
    auto* from = model ? model->GetComponent<engine::SpriteRenderer>() : nullptr;
    auto* to = blink ? blink->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (!from || !to) return;
    to->sprite = from->sprite;
    to->flipX = from->flipX;
}

void Character::ShowGameOver(bool shown) {
    isGameOver_ = shown;
    // Opening the panel stops the knight, but closing it does not release him: that is left to the
    // respawn that follows.
    if (shown) isMotionStopped = true;
    if (engine::GameObject* panel = GameOverUI.get()) panel->SetActive(shown);
}

}  // namespace game
