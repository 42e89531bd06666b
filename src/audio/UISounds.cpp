/*
 * Connects a button's click to the sound named by the enumeration's text.
 */
#include "audio/UISounds.h"

#include "audio/SoundObject.h"

#include "engine/ui/Button.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UISounds)

void UISounds::Describe(engine::Describer& d) {
    d.Field("soundType", soundType);
    d.Op("OnClick", &UISounds::OnClick);
}

void UISounds::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener([self = engine::Ref<UISounds>(this)] {
            // The Ref is checked on each click, so nothing plays once it no longer yields the
            // component.
            if (UISounds* s = self.get()) s->OnClick();
        });
}

void UISounds::OnClick() { SoundObject::SingletonPlay(engine::EnumName(soundType)); }

}  // namespace game
