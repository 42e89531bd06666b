// A position and room kept in memory for one respawn after the advert help button.
#pragma once

#include "engine/Math.h"
#include "engine/Object.h"

namespace game {

class LevelBox;

class PositionsSaver {
public:
    static bool IsSaved() { return isSaved_; }
    static engine::Vector3 SavedPosition() { return savedPosition_; }
    static LevelBox* SavedBox() { return savedBox_.get(); }

    // Keeps the knight's position and the room it is in now.
    static void Save();
    static void Clear() { isSaved_ = false; }
    // Puts the knight back at the saved position and makes the saved room current.
    static void Restore();

private:
    static inline bool isSaved_ = false;
    static inline engine::Vector3 savedPosition_;
    static inline engine::Ref<LevelBox> savedBox_;
};

}  // namespace game
