#include "audio/UISounds.h"

#include "audio/SoundObject.h"

#if __has_include("engine/ui/Button.h")
#include "engine/ui/Button.h"
#define BRAZIER_UISOUNDS_HAS_BUTTON 1
#endif

namespace game {

BRAZIER_REGISTER_COMPONENT(UISounds)

void UISounds::Describe(engine::Describer& d) {
    d.Field("soundType", soundType);
    d.Op("OnClick", &UISounds::OnClick);
}

void UISounds::Awake() {
#ifdef BRAZIER_UISOUNDS_HAS_BUTTON
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.AddListener([self = engine::Ref<UISounds>(this)] {
            if (UISounds* s = self.get()) s->OnClick();
        });
#endif
}

void UISounds::OnClick() { SoundObject::SingletonPlay(engine::EnumName(soundType)); }

}  // namespace game
