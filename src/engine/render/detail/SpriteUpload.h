// Engine-private: sprites found before the display opened get their textures once it has.
#pragma once

namespace engine::detail {
// Uploads the textures of every loaded atlas that has none yet; cheap when there is nothing to do.
void UploadPendingSprites();
}  // namespace engine::detail
