// The stored lists of orbs, status effects and items ("1;3;5"): read with their real bounds, and a list that
// was read writes back to a text that reads as the same list.
// Seeds: fuzz/seeds/storedstrings
#include <cstdlib>

#include "Common.h"
#include "game/character/SaveString.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    const std::string_view text = fuzz::Text(data, size);
    for (auto [lo, hi] : {std::pair{0, 12}, std::pair{-1, 9}, std::pair{0, 2147483647}}) {
        std::vector<int> values = game::SaveString::Parse(text, lo, hi, "fuzz");
        for (int v : values)
            if (v < lo || v > hi) std::abort();
        if (game::SaveString::Parse(game::SaveString::Join(values), lo, hi, "fuzz") != values) std::abort();
    }
    return 0;
}
