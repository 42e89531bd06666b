// The run counters ("Kills", "Gold", "Items"), as far as the level uses them.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace game {

class GameMetrics {
public:
    static void AwakeMetrics() { created = true; }
    static void SetValue(std::string_view tag, int value) {
        if (created) values[std::string(tag)] = value;
    }
    static int GetValue(std::string_view tag) {
        auto it = values.find(std::string(tag));
        return it == values.end() ? 0 : it->second;
    }
    static inline bool created = false;
    static inline std::map<std::string, int> values;
};

}  // namespace game
