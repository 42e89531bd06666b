/*
 * Exposes a group's switches to described data and operations, and decides interaction by walking
 * from an object up to its root.
 */
#include "engine/ui/CanvasGroup.h"

namespace engine {

BRAZIER_REGISTER_COMPONENT(CanvasGroup)

void CanvasGroup::Describe(Describer& d) {
    d.Field("alpha", alpha);
    d.Field("interactable", interactable);
    d.Field("blocksRaycasts", blocksRaycasts);
    d.Field("ignoreParentGroups", ignoreParentGroups);
    d.Op("SetAlpha", &CanvasGroup::SetAlpha);
    d.Op("SetInteractable", &CanvasGroup::SetInteractable);
    d.Op("SetBlocksRaycasts", &CanvasGroup::SetBlocksRaycasts);
}

bool CanvasGroup::AllowsInteraction(const GameObject* go) {
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            if (!g->interactable) return false;
            // Tested after interactable, so a group that ignores its parents can still refuse;
            // once it allows, nothing further up is asked. A null object is allowed.
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

}  // namespace engine
