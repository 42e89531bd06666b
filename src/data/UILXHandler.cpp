/*
 * Looks up the lexicon's text under the object's own name, frames it with `space` and optional
 * line breaks, and sets it on the object's Text, if present.
 */
#include "data/UILXHandler.h"

#include "data/Lexicon.h"
#include "engine/ui/Text.h"

namespace game {

BRAZIER_REGISTER_COMPONENT(UILXHandler)

void UILXHandler::Describe(engine::Describer& d) {
    d.Field("space", space);
    d.Field("useMargin", useMargin);
}

std::string UILXHandler::Compose() const {
    std::string text = space + Lexicon::GetDef(gameObject()->name) + space;
    if (useMargin) text = "\n" + text + "\n";
    return text;
}

void UILXHandler::Refresh() {
    if (auto* label = GetComponent<engine::Text>()) label->SetText(Compose());
}

}  // namespace game
