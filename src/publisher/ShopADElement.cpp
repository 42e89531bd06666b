#include "publisher/ShopADElement.h"

#include "game/flow/Profiler.h"
#include "publisher/HeaiUI.h"
#include "publisher/UtlisManager.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(ShopADElement)

void ShopADElement::Describe(engine::Describer& d) {
    d.Field("counter", counter);
    d.Field("_crystalCount", _crystalCount);
    d.Op("OnPressed", &ShopADElement::OnPressed);
}

void ShopADElement::Start() { ShowCount(UtlisManager::instance().GetVideoNumInt(VideoEumType::shopVideo)); }

void ShopADElement::ShowCount(int remaining) {
    // Videos watched today of the five.
    if (engine::Text* t = counter.get()) t->SetText(std::to_string(5 - remaining) + "/5");
}

void ShopADElement::OnPressed() {
    HeaiUI* ui = HeaiUI::instance.get();
    engine::Ref<ShopADElement> self(this);
    // The crystals are granted even if the shop closed while the video played.
    auto reward = [crystals = _crystalCount] { Grant(crystals); };
    auto count = [self](int remaining) {
        if (ShopADElement* e = self.get()) e->ShowCount(remaining);
    };
    if (ui) ui->Open_VideoUI(reward, count, VideoEumType::shopVideo);
    else UtlisManager::instance().Play_Video(reward, VideoEumType::shopVideo, count);
}

void ShopADElement::RewardResult() { Grant(_crystalCount); }

void ShopADElement::Grant(int crystals) {
    Profiler::SetCharacterInt("Crystals", Profiler::GetCharacterInt("Crystals", 0) + crystals);
    // Crystals are paid for with a watched video: they must survive a crash right after it.
    Profiler::Save();
}

}  // namespace game
