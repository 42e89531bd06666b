// The conversation panel. Until the screen itself is built, only its visibility and the speaker's point exist,
// so that the knight can already stand still and the camera turn to the speaker.
#pragma once

#include <optional>

#include "engine/Math.h"

namespace game {

class UIDialogs {
public:
    static bool isVisible() { return visible; }
    static inline bool visible = false;
    // The speaker's position and whether it stands to the right of the knight's view.
    static inline std::optional<engine::Vector3> speakerPosition;
    static inline bool speakerOnRight = true;
};

}  // namespace game
