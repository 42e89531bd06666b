// Alpha and input switches for a whole subtree: fading a screen in, or making it ignore the pointer.
#pragma once

#include "engine/Describe.h"
#include "engine/GameObject.h"

namespace engine {

class CanvasGroup final : public Component {
    BRAZIER_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Starts afresh instead of combining with the groups above.
    bool ignoreParentGroups = false;

    void Describe(Describer& d) override;
    void SetAlpha(float a) { alpha = a; }
    void SetInteractable(bool v) { interactable = v; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts = v; }

    // Whether every enabled group at or above `go` lets its selectables be used.
    static bool AllowsInteraction(const GameObject* go);
};

}  // namespace engine
