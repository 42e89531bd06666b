// The language tables. Until they land a key reads as itself, followed by its arguments in brackets, so that
// callers and tests can already see which text and which arguments were asked for.
#pragma once

#include <string>
#include <vector>

namespace game {

class Lexicon {
public:
    static std::string GetDef(const std::string& key, const std::vector<std::string>& args = {}) {
        if (args.empty()) return key;
        std::string out = key + "(";
        for (std::size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + args[i];
        return out + ")";
    }
};

}  // namespace game
