/*
 * Keeps a level's braziers in a shared registry, lights them, and finds the first one or the next
 * one ahead of the knight. Standing at an unlit brazier only opens an explaining panel; the
 * lighting comes through OnToggle, which makes the brazier LastCheckPoint and commits achievement
 * progress. RegisterBases has to run before the searches, as they see only registered braziers.
 */
#include "game/world/BrazierCheckpoint.h"

#include <limits>

#include "data/Lexicon.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "game/character/Character.h"
#include "game/level/LevelBox.h"
#include "game/progression/AchievementsManager.h"
#include "ui/UIModalPanelsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(BrazierCheckpoint)

void BrazierCheckpoint::Describe(engine::Describer& d) {
    Usable::Describe(d);
    d.Field("lightGlow", lightGlow);
    d.Field("orbElementHolder", orbElementHolder);
    d.Field("orbElementFireEffector", orbElementFireEffector);
    d.Field("awakeFireSound", awakeFireSound);
    d.Field("loopFireSound", loopFireSound);
}

void BrazierCheckpoint::RegisterBases() {
    engine::Transform* parent = transform()->parent();
    // The direct parent is tried first, then GetRootLevelBox. If neither gives a room, levelBoxID
    // keeps its value and the brazier is registered all the same.
    LevelBox* room = parent ? parent->gameObject()->GetComponent<LevelBox>() : nullptr;
    if (!room) room = GetRootLevelBox(parent);
    if (room) levelBoxID = room->levelBoxID;
    else engine::Log::Warning("[Generator] Brazier " + gameObject()->name + " is not inside a level box");
    checkpoints.Register(this);
    // Shows the starting state without going through OnToggle, so a brazier that begins lit plays
    // no sound and does not become LastCheckPoint.
    ShowLit(isShutdown);
    Usable::RegisterBases();
}

void BrazierCheckpoint::ShowLit(bool lit) {
    if (auto* g = lightGlow.get()) g->SetActive(lit);
    if (auto* g = orbElementHolder.get()) g->SetActive(lit);
    if (auto* g = orbElementFireEffector.get()) g->SetActive(!lit);
}

void BrazierCheckpoint::Update() {
    ignoreTime -= engine::Time::deltaTime;
    // While the countdown is positive the knight passes the brazier by; an answer to the panel
    // sets it to 2.5 seconds.
    isForceIgnoredByCharacter = ignoreTime > 0;
}

void BrazierCheckpoint::OnCharacterUse(float time) {
    if (isShutdown || time <= kUseTime) return;
    if (Character* knight = Character::active.get()) knight->usableTime = 0;
    // The answer may come after the brazier is gone, so the callback holds a reference it can
    // check instead of this.
    engine::Ref<BrazierCheckpoint> self(this);
    UIModalPanelsManager::ShowModal(Lexicon::GetDef("UI.Modal.BrazierLightTitle"),
                                    Lexicon::GetDef("UI.Modal.BrazierLightDesc"), [self](bool) {
                                        // The panel only informs; any answer keeps it from reopening at once.
                                        if (BrazierCheckpoint* b = self.get()) b->ignoreTime = 2.5f;
                                    },
                                    this);
}

void BrazierCheckpoint::OnToggle(bool toggle) {
    isShutdown = toggle;
    ShowLit(toggle);
    // Putting a brazier out ends here: LastCheckPoint and the achievements stay as they were.
    if (!toggle) return;
    if (auto* s = loopFireSound.get()) {
        s->isLerpMuteEnabled = false;
        s->Play();
    }
    if (auto* s = awakeFireSound.get()) s->Play();
    LastCheckPoint = this;
    // The first brazier misses only the Saved count; the two calls below run for it as well. The
    // count comes before the save so that this lighting is part of what is committed.
    if (GetFirstCheckpoint() != this) AchievementsManager::SolidCondition(AchievementID::Saved, 1);
    AchievementsManager::SaveTempAchievements();
    AchievementsManager::ClearRecords();
}

BrazierCheckpoint* BrazierCheckpoint::GetFirstCheckpoint() {
    BrazierCheckpoint* best = nullptr;
    bool bestInMain = false;
    checkpoints.ForEach([&](BrazierCheckpoint* b) {
        LevelBox* room = GetRootLevelBox(b->transform()->parent());
        // A brazier without a room counts as main, a negative room ID as a side room. A side
        // brazier at x 5 loses to a main one at x 40, which in turn loses to a main one at x 12.
        bool inMain = !room || room->levelBoxID >= 0;
        float x = b->transform()->position().x;
        // Nested locations share the x range of the main rooms, so they only count when nothing else exists.
        if (!best || (inMain && !bestInMain) || (inMain == bestInMain && x < best->transform()->position().x)) {
            best = b;
            bestInMain = inMain;
        }
    });
    return best;
}

BrazierCheckpoint* BrazierCheckpoint::GetNextCheckpoint() {
    Character* knight = Character::active.get();
    if (!knight) return GetLastActiveCheckpoint();
    engine::Vector3 k = knight->transform()->position();
    BrazierCheckpoint* best = nullptr;
    float bestDist = std::numeric_limits<float>::infinity();
    checkpoints.ForEach([&](BrazierCheckpoint* b) {
        engine::Vector3 p = b->transform()->position();
        // Only x decides what lies ahead, and an equal x still counts. The distance uses all axes:
        // with the knight at (0, 0), a brazier at (3, 4) is 5 away and loses to one at (4, 0).
        if (b->isShutdown || p.x < k.x) return;
        float dist = engine::Vector3::Distance(p, k);
        if (dist < bestDist) {
            bestDist = dist;
            best = b;
        }
    });
    // Null if nothing unlit lies ahead and no brazier has been lit yet, so callers must check.
    return best ? best : GetLastActiveCheckpoint();
}

}  // namespace game
