/*
 * Polls the active knight's gold each frame, rewrites the text when the amount differs from
 * lastGoldCount, and swells the number briefly on a rise.
 */
#include "ui/UIGoldCounter.h"

#include <algorithm>
#include <string>

#include "engine/Input.h"
#include "engine/LaunchOptions.h"
#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "game/character/Character.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UIGoldCounter)

void UIGoldCounter::Describe(engine::Describer& d) {
    d.Field("goldCounter", goldCounter);
    d.Field("lastGoldCount", lastGoldCount);
}

void UIGoldCounter::Update() {
    Character* knight = Character::active.get();
    if (!knight) return;
    if (engine::LaunchOptions::Get().dev && engine::Input::GetKeyDown(engine::Key::P)) knight->ChangeGold(100, false);
    engine::Text* text = goldCounter.get();
    if (!text) return;
    int gold = knight->gold();
    if (gold != lastGoldCount) {
        // The starting -1 keeps the first write from swelling; a loss changes the number without a
        // swell.
        if (lastGoldCount >= 0 && gold > lastGoldCount) swell_ = 1;
        lastGoldCount = gold;
        text->SetText(std::to_string(gold));
    }
    if (swell_ > 0) {
        // Drains from 1 to 0 in 0.2 seconds; the clamp at 0 makes the last scale written exactly
        // 1.
        swell_ = std::max(0.0f, swell_ - engine::Time::unscaledDeltaTime * 5);
        float k = 1 + 0.25f * swell_;
        text->transform()->SetLocalScale({k, k, 1});
    }
}

}  // namespace game
