/*
 * Runs the king's dialog on first contact, with isShutdown as the latch that keeps later contacts
 * out.
 */
#include "game/world/KingStoryteller.h"

#include "game/character/Character.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(KingStoryteller)

void KingStoryteller::Describe(engine::Describer& d) {
    Interactable::Describe(d);
    d.Field("dialogs", dialogs);
    d.Field("hideAfterDialog", hideAfterDialog);
}

void KingStoryteller::OnCharacterTrigger() {
    if (isShutdown) return;
    isShutdown = true;
    if (Character* knight = Character::active.get()) knight->SetVelocity({0, knight->velocity().y});
    // The callback captures a Ref and tests it, because the king may be gone when the dialog ends.
    engine::Ref<KingStoryteller> self(this);
    UIDialogs::ShowDialog(dialogs, [self] {
        KingStoryteller* king = self.get();
        if (king && king->hideAfterDialog) king->gameObject()->SetActive(false);
    });
}

}  // namespace game
