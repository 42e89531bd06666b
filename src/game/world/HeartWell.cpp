/*
 * Sells a heart in two steps. OnCharacterUse waits out the standing time, checks CanBuy and opens
 * the pop-up; its yes leads to YesQueDi, which checks again and takes the gold. IsUIToog is true
 * while the question is open and keeps a second one from opening.
 */
#include "game/world/HeartWell.h"

#include "audio/SoundObject.h"
#include "engine/Log.h"
#include "game/character/Character.h"
#include "publisher/UtlisTipsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(HeartWell)

void HeartWell::Describe(engine::Describer& d) {
    Usable::Describe(d);
    d.Field("buyDebris", buyDebris);
    d.Op("YesQueDi", &HeartWell::YesQueDi);
}

bool HeartWell::CanBuy() const {
    Character* knight = Character::active.get();
    if (!knight) return false;
    // Both limits are inclusive: 5 hearts and exactly 75 gold will do, while 6 hearts are refused
    // whatever the gold.
    if (knight->hearts() <= 5 && knight->gold() >= kPrice) return true;
    UtlisTipsManager::instance()->Creat_Tips(kNoGoldTip);
    knight->SpawnQuestion();
    return false;
}

void HeartWell::OnCharacterUse(float time) {
    // An open question passes this test at any time, so the next line keeps the standing time at
    // zero until it is answered.
    if (time <= kUseTime && !IsUIToog) return;
    if (Character* knight = Character::active.get()) knight->usableTime = 0;
    if (IsUIToog || !CanBuy()) return;
    UtlisTipsManager* tips = UtlisTipsManager::instance();
    if (!tips->GeneralPop) {
        // Without the pop-up nobody could answer, and the well would wait for good.
        engine::Log::Warning("[World] No pop-up to ask at the heart well");
        return;
    }
    IsUIToog = true;
    // The callbacks hold a Ref and test it, because the well may be gone by the time the knight
    // answers.
    engine::Ref<HeartWell> self(this);
    tips->Pop_OnInit(
        kQuestion,
        [self] {
            if (HeartWell* well = self.get()) well->YesQueDi();
        },
        [self] {
            if (HeartWell* well = self.get()) well->IsUIToog = false;
        },
        "确定", "取消");
}

void HeartWell::YesQueDi() {
    // Cleared before the checks, so a refused purchase still leaves the well able to ask again.
    IsUIToog = false;
    // The pop-up does not pause the game: hearts or gold may have changed while it was open.
    Character* knight = Character::active.get();
    if (!knight || !CanBuy()) return;
    SoundObject::SingletonPlay("HeartWellUse", transform()->position());
    knight->ChangeHearts(1);
    knight->ChangeGold(-kPrice, false);
    if (!buyDebris.empty()) engine::Spawn(buyDebris, transform()->position() + engine::Vector3(0, 0.8f, 0));
}

}  // namespace game
