// The animated title of the loading overlays: it fades in, gains one to three dots as the seconds of a 3-s
// cycle begin, and changes to a second text after 1.5 s; a random loading hint goes with it. All on unscaled
// time, since the overlays count as a pause.
#pragma once

#include <string>

#include "engine/Routine.h"
#include "engine/ui/Text.h"

namespace game {

// "Title" plus one to three dots: as many as the whole seconds begun in the current 3-s cycle of `clock`.
std::string WithRunningDots(const std::string& title, float clock);

class RunningTitle {
public:
    // Restarts the title from `firstKey`, with a new hint; `secondKey` follows after 1.5 s.
    engine::Routine Run(engine::Ref<engine::Text> title, engine::Ref<engine::Text> desc, std::string firstKey,
                        std::string secondKey);
    // Each frame while the overlay shows.
    void Tick(engine::Text* title) const;

private:
    std::string current_;
};

}  // namespace game
