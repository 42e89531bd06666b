// The old king who tells the story: the knight walking into him stops and hears him out, once.
#pragma once

#include <vector>

#include "game/world/Interactable.h"
#include "ui/UIDialogs.h"

namespace game {

class KingStoryteller : public Interactable {
    BRAZIER_COMPONENT(KingStoryteller)
public:
    std::vector<UIDialogs::DialogFrame> dialogs;
    bool hideAfterDialog = false;

    void Describe(engine::Describer& d) override;
    void OnCharacterTrigger() override;
};

}  // namespace game
