/*
 * Draws one boon for each card, holds the game in forced pause, and hands the picked boon to the
 * active knight. Control runs from Start to Offer, which gives each card its type and a reference
 * back to the chooser; a card's Click then opens the video screen with a callback into ChooseBuff.
 * Taking a boon and declining with Escape both end in UnblockGame, which runs IsClosed and lifts
 * the pause. The offering_ flag guards that path, so late or repeated calls do nothing.
 */
#include "game/progression/TemporaryBuffUI.h"

#include "data/Lexicon.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/character/Character.h"
#include "game/flow/GameEvents.h"
#include "game/flow/GameRules.h"
#include "publisher/HeaiUI.h"
#include "ui/UIModalPanelsManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(TemporaryBuffElement)
BRAZIER_REGISTER_COMPONENT(TemporaryBuffUI)

void TemporaryBuffs::ApplyBuff(TemporaryBuffType type) {
    // Without an active knight the boon is dropped silently; ChooseBuff still goes on to close the
    // chooser.
    Character* knight = Character::active.get();
    if (!knight) return;
    switch (type) {
        case TemporaryBuffType::TwoHearts: knight->ChangeHearts(2); break;
        case TemporaryBuffType::OneHeart: knight->ChangeHearts(1); break;
        case TemporaryBuffType::OneShield:
        case TemporaryBuffType::TwoShields:
            // Both shield boons share one path and differ in the amount: OneShield adds 1 level,
            // TwoShields adds 2. UpdateSpells follows the level change, as it does after a
            // purchase in the spells window.
            knight->AddImmortalsLevel(type == TemporaryBuffType::OneShield ? 1 : 2);
            knight->UpdateSpells();
            break;
        case TemporaryBuffType::Money100: knight->ChangeGold(100, false); break;
        case TemporaryBuffType::RandomSphere:
            knight->AddOrb(static_cast<OrbElement>(engine::Random::Range(1, 6)), true);
            break;
        default: engine::Log::Error("[TemporaryBuffs] no such buff: " + std::to_string(static_cast<int>(type))); break;
    }
}

void TemporaryBuffData::Describe(engine::Describer& d) {
    d.Field("_lexiconKey", _lexiconKey);
    d.Field("_type", _type);
    d.Field("_icon", _icon);
}

void TemporaryBuffElement::Describe(engine::Describer& d) {
    d.Field("_name", _name);
    d.Field("_icon", _icon);
    d.Field("buffUI", buffUI);
    d.Op("Click", &TemporaryBuffElement::Click);
}

void TemporaryBuffElement::UpdateView(const TemporaryBuffData& data) {
    if (engine::Text* t = _name.get()) t->SetText(Lexicon::GetDef(data.Key()));
    if (engine::Image* i = _icon.get()) i->sprite = data.Icon();
}

void TemporaryBuffElement::Click() {
    HeaiUI* ui = HeaiUI::instance.get();
    if (!ui) {
        engine::Log::Warning("[TemporaryBuffs] no advert screen; the boon cannot be offered");
        return;
    }
    // The callback may run long after the click, so it holds copies of the reference and the type
    // and never touches this card. The reference is resolved again when the video reports back,
    // and nothing happens if the chooser no longer exists.
    engine::Ref<TemporaryBuffUI> chooserRef = buffUI;
    const TemporaryBuffType type = _type;
    ui->Open_VideoUI([chooserRef, type] {
        if (TemporaryBuffUI* c = chooserRef.get()) c->ChooseBuff(type);
    });
}

void TemporaryBuffUI::Describe(engine::Describer& d) {
    d.Field("Panel", Panel);
    d.Field("Buffs", Buffs);
    d.Field("BuffDatas", BuffDatas);
    d.Op("UnblockGame", &TemporaryBuffUI::UnblockGame);
}

bool TemporaryBuffUI::isVisible() {
    TemporaryBuffUI* c = chooser.get();
    // Answers from the flag, not the panel: false between Awake, which sets chooser, and the end
    // of Offer in Start.
    return c && c->offering_;
}

// The first match wins, and the result points into BuffDatas, so it must not be kept across a
// change to that list.
const TemporaryBuffData* TemporaryBuffUI::DataOf(TemporaryBuffType type) const {
    for (const TemporaryBuffData& d : BuffDatas)
        if (d.Type() == type) return &d;
    return nullptr;
}

void TemporaryBuffUI::Start() { Offer(); }

void TemporaryBuffUI::Offer() {
    auto isHeart = [](TemporaryBuffType t) { return t == TemporaryBuffType::TwoHearts || t == TemporaryBuffType::OneHeart; };
    auto isShield = [](TemporaryBuffType t) { return t == TemporaryBuffType::OneShield || t == TemporaryBuffType::TwoShields; };
    std::vector<TemporaryBuffType> offered;
    for (const auto& ref : Buffs) {
        TemporaryBuffElement* card = ref.get();
        if (!card) continue;
        TemporaryBuffType type;
        // Redraws until the type clashes with no earlier card. After TwoHearts, both TwoHearts and
        // OneHeart are refused, while OneShield passes and then blocks TwoShields. The six types
        // thus leave room for four live cards at most; with a fifth the loop would find no free
        // type.
        for (;;) {
            type = static_cast<TemporaryBuffType>(engine::Random::Range(0, 6));
            bool again = false;
            for (TemporaryBuffType o : offered)
                again |= o == type || (isHeart(type) && isHeart(o)) || (isShield(type) && isShield(o));
            if (!again) break;
        }
        offered.push_back(type);
        if (const TemporaryBuffData* data = DataOf(type)) card->UpdateView(*data);
        else engine::Log::Error("[TemporaryBuffs] no card data for " + engine::EnumName(type));
        // Set even when the card data is missing: such a card keeps its old text and icon but
        // still offers the drawn type.
        card->_type = type;
        card->buffUI = this;
    }
    offering_ = true;
    GameRules::isForcedPause = true;
}

void TemporaryBuffUI::ChooseBuff(TemporaryBuffType type) {
    // One boon per chooser, however often the video reports back.
    if (!offering_) return;
    _buffType = type;
    GameEvents::Log("[TemporaryBuffs] " + engine::EnumName(type) + " taken");
    // Applied before UnblockGame, so the knight already has the boon when IsClosed runs.
    TemporaryBuffs::ApplyBuff(type);
    if (engine::GameObject* p = Panel.get()) p->SetActive(false);
    UnblockGame();
}

void TemporaryBuffUI::UnblockGame() {
    if (!offering_) return;
    // Cleared before IsClosed runs, so a call back into UnblockGame from that action returns at
    // once. The pause is lifted after the action, which therefore still runs with isForcedPause
    // set.
    offering_ = false;
    if (engine::GameObject* p = Panel.get()) p->SetActive(false);
    if (IsClosed) IsClosed();
    GameRules::isForcedPause = false;
}

void TemporaryBuffUI::Update() {
    // Escape declines the boons on the desktop, unless the video question over the chooser takes the key.
    if (!offering_ || !engine::Input::GetKeyDown(engine::Key::Escape)) return;
    if (UIModalPanelsManager::isVisible() || UIModalPanelsManager::escapeTakenFrame == engine::Time::frameCount) return;
    if (HeaiUI* ui = HeaiUI::instance.get(); ui && ui->videoQuestionOpen()) return;  // the question takes it
    // Marks this key press as spent, so that other windows comparing escapeTakenFrame with the
    // current frame, such as the spells window, ignore it.
    UIModalPanelsManager::escapeTakenFrame = engine::Time::frameCount;
    UnblockGame();
}

void TemporaryBuffUI::OnDestroy() {
    // Leaving the level while the chooser offers must not leave every later scene paused.
    if (offering_) GameRules::isForcedPause = false;
    // Another chooser may have registered itself in the meantime; its reference must survive the
    // end of this one.
    if (chooser.get() == this) chooser = nullptr;
}

}  // namespace game
