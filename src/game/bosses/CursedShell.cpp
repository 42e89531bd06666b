/*
 * Drives a boss assembled from separate parts, each with its own health. OnUpdate runs one phase
 * method a frame: the opening (0) waits for the dialogue and leads to the whirl (2), which
 * alternates with the defence (1) while the sword lives; once the armour is gone, BreakShell
 * switches to the core phase (3). The phases set targets, and MovePart eases living parts towards
 * them. TakeDamage decides which part a hit really lands on, and PartDeath what the loss sets off:
 * a blast, the breaking of the shell or, for the core, the defeat.
 */
#include "game/bosses/CursedShell.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundObject.h"
#include "core/MathPlus.h"
#include "engine/Random.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "fx/SmartAnimator.h"
#include "game/bosses/BossMotion.h"
#include "game/bosses/BossPart.h"
#include "game/bosses/BossRoom.h"
#include "game/character/Character.h"
#include "game/world/Carriers.h"
#include "ui/UIDialogs.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(CursedShellBullet)
BRAZIER_REGISTER_COMPONENT(CursedShellShieldPlatform)
BRAZIER_REGISTER_COMPONENT(CursedShell)

using engine::Vector2;
using engine::Vector3;

using boss::Flat;

namespace {
// The construct drifts at the knight's chest: his node is at his feet, and aiming there would sink the shell into
// the floor, out of reach of his knives.
Vector3 KnightChest(Vector3 fallback) { return boss::KnightPoint(1, fallback); }
}  // namespace

// ---- CursedShellBullet

void CursedShellBullet::Describe(engine::Describer& d) {
    Bullet::Describe(d);
    d.Field("time", time);
    d.Field("bulletHolder", bulletHolder);
}

void CursedShellBullet::UpdateBullet() {
    const Vector3 at = transform()->position();
    boss::TurnTowards(this, boss::KnightPoint(1, at), 2.5f * engine::Time::deltaTime);
    if (boss::Expire(this, time, "CursedBulletEnd")) return;
    if (engine::GameObject* holder = bulletHolder.get())
        holder->transform()->SetRotation(MathPlus::AngleBetweenVector2(Vector2::zero(), velocity()) - 90);
    Bullet::UpdateBullet();
}

void CursedShellBullet::OnTrigger(engine::GameObject* other) {
    if (!IsKnight(other) || gameObject()->IsDestroyRequested()) return;
    SoundObject::SingletonPlay("CursedBulletEnd", transform()->position());
    Bullet::OnTrigger(other);
}

// ---- CursedShellShieldPlatform

namespace {
engine::GameObject* KnightNode() {
    Character* knight = Character::active.get();
    return knight ? knight->gameObject() : nullptr;
}
}  // namespace

void CursedShellShieldPlatform::OnCharacterTrigger() { Carry(KnightNode(), transform()); }
void CursedShellShieldPlatform::OnCharacterExitTrigger() { Release(); }
// CursedShell calls this directly as well, before it switches the platform off and when the knight
// is defeated.
void CursedShellShieldPlatform::Release() { Drop(KnightNode(), transform(), nullptr); }

// ---- CursedShell

void CursedShell::Describe(engine::Describer& d) {
    Boss::Describe(d);
    d.Field("shieldPlatform", shieldPlatform);
    d.Field("leftBandAnimator", leftBandAnimator);
    d.Field("rightBandAnimator", rightBandAnimator);
    d.Field("cursedBullet", cursedBullet);
    d.Field("parts", parts);
    d.Field("points", points);
    d.Field("swordSwingSound", swordSwingSound);
    d.Field("enterDefenseSound", enterDefenseSound);
    d.Field("spawnBulletsSound", spawnBulletsSound);
}

bool CursedShell::alive(int i) const {
    BossPart* p = part(i);
    return p && !p->isDead();
}

Vector3 CursedShell::pos(int i) const {
    BossPart* p = part(i);
    return p ? p->transform()->position() : transform()->position();
}

// A missing point falls back to the shell's place, so a part without one gathers at the shell.
Vector3 CursedShell::pointAt(int i) const {
    if (i < 0 || i >= static_cast<int>(points.size()) || !points[i]) return pos(Shell);
    return points[i]->transform()->position();
}

bool CursedShell::armourGone() const {
    return !alive(1) && !alive(2) && !alive(3) && !alive(4) && !alive(Sword);
}

// Shell and core count along with the armour, so the fraction falls with damage to whichever part
// takes it. Without parts it is 0 rather than a division by zero.
float CursedShell::GetBossHealth() {
    int current = 0, full = 0;
    for (auto& r : parts)
        if (BossPart* p = r.get()) {
            current += p->currentHealth();
            full += std::max(p->maxHealth, 0);
        }
    return full > 0 ? static_cast<float>(current) / static_cast<float>(full) : 0.0f;
}

void CursedShell::MovePart(int i, Vector3 target, bool bob) {
    BossPart* p = part(i);
    if (!p) return;
    // Dead parts are parked again instead of moved, so the phases can pass an index without
    // checking whether that part still lives.
    if (p->isDead()) {
        p->Park(kPark);
        return;
    }
    if (bob) target += Vector3(0, 0.1f * engine::Mathf::PingPong(engine::Time::time, 1), 0);
    const Vector3 at = p->transform()->position();
    const float k = std::clamp(8 * engine::Time::deltaTime, 0.0f, 1.0f);
    p->transform()->SetPosition(Flat(at + (Flat(target) - Flat(at)) * k));
}

void CursedShell::RotateSword(float target, float rate) {
    BossPart* sword = part(Sword);
    if (!sword || sword->isDead()) return;
    const float r = sword->transform()->rotation();
    const float k = std::clamp(rate * engine::Time::deltaTime, 0.0f, 1.0f);
    // DeltaAngle takes the short way round: from 350 to 10 it gives 20, not -340.
    sword->transform()->SetRotation(r + engine::Mathf::DeltaAngle(r, target) * k);
}

void CursedShell::Shoot(Vector3 at, Vector3 velocity) {
    if (cursedBullet.empty()) return;
    if (engine::GameObject* go = engine::Spawn(cursedBullet, Flat(at)))
        if (Bullet* b = go->GetComponent<Bullet>()) b->SetDirection(velocity);
}

void CursedShell::TotalBlast() {
    if (SoundObject* s = spawnBulletsSound.get()) s->Play();
    // The ring of eight starts at the shell while it lives, afterwards 0.65 above the core.
    const Vector3 from = alive(Shell) ? pos(Shell) : pos(Core) + Vector3(0, 0.65f, 0);
    for (int k = 0; k < 8; ++k) {
        const float a = 45.0f * k * engine::Mathf::Deg2Rad;
        Shoot(from, Vector3(std::cos(a), std::sin(a), 0) * 3);
    }
}

void CursedShell::BlastPart(Vector3 position) {
    if (SoundObject* s = spawnBulletsSound.get()) s->Play();
    for (int k = 0; k < 4; ++k) {
        const float a = 45.0f * k * engine::Mathf::Deg2Rad;
        const Vector3 d(std::cos(a), std::sin(a), 0);
        Shoot(position + d * 0.35f, d * 3);
    }
}

void CursedShell::ParkDeadParts() {
    for (auto& r : parts)
        if (BossPart* p = r.get(); p && p->isDead()) p->Park(kPark);
}

void CursedShell::BreakShell() {
    currentPhase_ = 3;
    if (engine::GameObject* platform = shieldPlatform.get()) {
        // The knight riding it stays where he is instead of vanishing with it.
        if (auto* ride = platform->GetComponentInChildren<CursedShellShieldPlatform>(true)) ride->Release();
        platform->SetActive(false);
    }
    // Fired before DestroyPart, because TotalBlast starts from the shell only while that is alive.
    TotalBlast();
    if (BossPart* shell = part(Shell)) shell->DestroyPart();
    ParkDeadParts();
}

void CursedShell::TakeDamage(BossPart* source, int damage, Vector3 position, OrbElement element) {
    if (isDefeated_ || !source) return;
    int index = -1;
    for (int i = 0; i < static_cast<int>(parts.size()); ++i)
        if (parts[i].get() == source) index = i;
    // Hits from a part outside the list are dropped, and so are hits on the sword while it whirls.
    if (index < 0 || (index == Sword && currentPhase_ == 2)) return;
    BossPart* target = source;
    if (index == Shell) {
        // With the armour gone a single hit breaks the shell, whatever health it has left; before
        // that, the hit is passed on to a living body piece.
        if (armourGone()) {
            if (alive(Shell)) PartDeath(source);
            return;
        }
        source->SetDamageTicks(kHitPause);
        // A living piece takes the hit at once; drawing among the living ones only gives the same odds as
        // drawing again until one lives, and never spins once none is left.
        std::vector<int> living;
        for (int i : kBodyID)
            if (alive(i)) living.push_back(i);
        if (living.empty()) return;
        target = part(living[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(living.size())))]);
    } else if (index == Core) {
        // The core takes damage only after all the other parts are dead.
        for (int i = 0; i < static_cast<int>(parts.size()); ++i)
            if (i != Core && alive(i)) return;
        if (damageTime_ > 0) return;
        damageTime_ = kHitPause;
    } else {
        // damageTime_ is shared, so a hit on one armour piece also shields the others and the core
        // from direct hits for kHitPause.
        if (damageTime_ > 0) return;
        damageTime_ = kHitPause;
    }
    // One hit takes 3 at most: a damage of 5 counts as 3, a negative one as 0.
    target->ReturnDamage(std::clamp(damage, 0, 3), position, element);
    target->SetDamageTicks(kHitPause);
}

// Carries out the loss of a part that is not yet dead; later calls for the same part return at
// once. For the core, the death point is stored before OnDefeat so that it is known when the
// defeat is handled.
void CursedShell::PartDeath(BossPart* source) {
    if (!source || source->isDead() || isDefeated_) return;
    if (source == part(Core)) {
        deathPoint_ = source->transform()->position();
        TotalBlast();
        SoundObject::SingletonPlay("CursedShellDeath", deathPoint_);
        source->DestroyPart();
        OnDefeat();
    } else if (source == part(Shell)) {
        // The shell's own death call, once the armour is gone.
        if (!armourGone()) return;
        // Read now, because BreakShell parks the shell and the sound belongs where it broke.
        const Vector3 at = source->transform()->position();
        BreakShell();
        SoundObject::SingletonPlay("CursedShellDeath", at);
    } else {
        const Vector3 at = source->transform()->position();
        BlastPart(at);
        SoundObject::SingletonPlay("CursedShellDeath", at);
        source->DestroyPart();
    }
}

void CursedShell::OnBossIntroduction() {
    currentPhase_ = 0;
    dialogue_ = StartRoutine(OpeningDialogue());
}

engine::Routine CursedShell::OpeningDialogue() {
    co_await engine::WaitForSeconds(2.35f);
    UIDialogs::DialogFrame frame("CursedShell", 9, false);
    if (BossPart* core = part(Core)) frame.speakerPoint = core->gameObject();
    UIDialogs::ShowDialog({frame}, nullptr);
    while (UIDialogs::isVisible()) co_await engine::WaitForSeconds(1);
}

void CursedShell::OnCharacterDefeat() {
    if (engine::GameObject* platform = shieldPlatform.get())
        if (auto* ride = platform->GetComponentInChildren<CursedShellShieldPlatform>(true)) ride->Release();
    Boss::OnCharacterDefeat();
}

void CursedShell::OnUpdate() {
    damageTime_ -= engine::Time::deltaTime;
    if (SoundObject* s = swordSwingSound.get()) s->isLerpMuteEnabled = currentPhase_ != 2;
    if (isDefeated_) return;
    switch (currentPhase_) {
        case 0: PhaseOpening(); break;
        case 1: PhaseDefence(); break;
        case 2: PhaseWhirl(); break;
        default: PhaseCore(); break;
    }
}

void CursedShell::PhaseOpening() {
    if (alive(Shell)) {
        BossRoom* room = parentBossRoom.get();
        MovePart(Shell, room ? room->GetPosition(0) : transform()->position());
        for (int i = 1; i <= 6; ++i) MovePart(i, pointAt(i - 1));
    }
    // The opening's timer stands still while the dialogue routine runs. That routine looks once a
    // second, so the countdown may begin up to a second after the dialogue closes.
    if (dialogue_.IsRunning()) return;
    phaseTime_ -= engine::Time::deltaTime;
    if (phaseTime_ < 0) {
        currentPhase_ = 2;
        phaseTime_ = 2;
    }
}

void CursedShell::PhaseDefence() {
    const Vector3 shell = pos(Shell);
    attackDirection_ = Flat(KnightChest(shell) - shell).normalized();
    for (int i = 1; i <= 4; ++i) MovePart(i, pointAt(i - 1));
    MovePart(Core, shell - Vector3(0, 1, 0));
    MovePart(Sword, shell);
    RotateSword(225, 10);
    phaseTime_ -= engine::Time::deltaTime;
    if (phaseTime_ < 0) {
        // Without the sword there is no return to the whirl: the boss stays in this phase and the
        // core fires one shot every 2 s until the shell breaks.
        if (!alive(Sword)) {
            const Vector3 core = pos(Core);
            const Vector3 d = Flat(boss::KnightPoint(0.5f, core) - core).normalized();
            Shoot(core + Vector3(0, 0.65f, 0) + d * 0.9f, d * 2.7f);
            phaseTime_ = 2;
        } else {
            attackDirection_ = Flat(KnightChest(shell) - shell).normalized();
            currentPhase_ = 2;
            phaseTime_ = 3.2f;
            swordAngle_ = 265;
        }
    }
    // The whirl has no such check, so armour lost there breaks the shell on the return to this
    // phase, unless the knight hits the shell first.
    if (armourGone() && alive(Shell)) BreakShell();
}

void CursedShell::PhaseWhirl() {
    const float dt = engine::Time::deltaTime;
    // The sword turns 200 degrees a second, a full circle in 1.8 s. Losing both part 2 and part 3
    // halves that to 100 degrees and 3.6 s.
    const float k = !alive(2) && !alive(3) ? 2.0f : 4.0f;
    swordAngle_ = engine::Mathf::Repeat(swordAngle_ - 50 * k * dt, 360);
    const Vector3 shell = pos(Shell);
    // Part 1 does the steering: while it lives the shell is aimed at the knight anew each frame,
    // and without it the drift of 0.75 a second keeps its last direction.
    if (alive(1)) attackDirection_ = Flat(KnightChest(shell) - shell).normalized();
    if (BossPart* s = part(Shell)) s->transform()->Translate(attackDirection_ * (0.75f * dt));
    for (int i = 1; i <= 5; ++i) MovePart(i, pointAt(i - 1));
    if (!alive(Sword)) {
        if (BossPart* sword = part(Sword)) sword->Park(kPark);
        // A dead sword is replaced by a ring of shots every 2 s.
        splashDelay_ -= dt;
        if (splashDelay_ <= 0) {
            splashDelay_ = 2;
            TotalBlast();
        }
    } else {
        // The sword circles the shell at a distance of 1 and is turned to the same angle, so it
        // points outward along its radius: a swordAngle_ of 265 puts it at 220 degrees. Bobbing is
        // off to keep the circle even.
        const float a = (swordAngle_ - 45) * engine::Mathf::Deg2Rad;
        MovePart(Sword, pos(Shell) + Vector3(std::cos(a), std::sin(a), 0), false);
        RotateSword(swordAngle_ - 45, 25);
    }
    phaseTime_ -= dt;
    if (phaseTime_ < 0) {
        TotalBlast();
        if (SoundObject* s = enterDefenseSound.get()) s->Play();
        currentPhase_ = 1;
        phaseTime_ = 5;
    }
}

void CursedShell::PhaseCore() {
    splashDelay_ -= engine::Time::deltaTime;
    if (splashDelay_ <= 0) {
        splashDelay_ = 3;
        TotalBlast();
    }
    // The armour is dead before the shell can break, so for those parts MovePart comes down to
    // keeping them parked. The core is left out and stays where it was.
    for (int i = 0; i < static_cast<int>(parts.size()); ++i)
        if (i != Core) MovePart(i, pos(i));
}

}  // namespace game
