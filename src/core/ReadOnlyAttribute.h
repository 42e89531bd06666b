// Marks an authored field as shown read-only in the editor. It has no effect while the game runs.
#pragma once

namespace game {

struct ReadOnlyAttribute {};

}  // namespace game
