// Music, as far as the level uses it: it keeps the name of the track asked for.
#pragma once

#include <string>

namespace game {

class MusicManager {
public:
    static inline std::string currentMusic;
    static void SwitchMusic(const std::string& name) { currentMusic = name; }
};

}  // namespace game
