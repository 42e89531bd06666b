/*
 * Shows the stored crystal count in a text, reading it each frame but rewriting the text only when
 * the number differs.
 */
#include "ui/UICrystalsCounter.h"

#include <string>

#include "engine/ui/Text.h"
#include "game/flow/Profiler.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UICrystalsCounter)

void UICrystalsCounter::Describe(engine::Describer& d) {
    d.Field("crystalsCounter", crystalsCounter);
    d.Field("lastCrystalsCount", lastCrystalsCount);
}

void UICrystalsCounter::Update() {
    int crystals = Profiler::GetCharacterInt("Crystals", 0);
    if (crystals == lastCrystalsCount) return;
    if (engine::Text* text = crystalsCounter.get()) {
        // Remembered only together with the write, so a missing text gets its number once it is
        // there.
        lastCrystalsCount = crystals;
        text->SetText(std::to_string(crystals));
    }
}

}  // namespace game
