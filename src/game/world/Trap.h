// An interactable that hurts the knight; kept in a registry of its own.
#pragma once

#include "game/world/Interactable.h"

namespace game {

class Trap : public Interactable {
public:
    static constexpr int TRAP_ARRAY_SIZE = 50;
    static inline engine::Registry<Trap, TRAP_ARRAY_SIZE> traps;

protected:
    void RegisterBases() override { traps.Register(this); }
};

}  // namespace game
