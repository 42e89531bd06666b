// The language tables, as far as the level uses them: until they land a key reads as itself.
#pragma once

#include <string>

namespace game {

class Lexicon {
public:
    static std::string GetDef(const std::string& key) { return key; }
};

}  // namespace game
