// The stored lists of orbs, status effects and carried items: decimal enumeration values joined by ";".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game::SaveString {

// The values of the pieces that are decimal integers within [min, max], in order. The stored text is outside
// input: empty, unparsable and out-of-range pieces are skipped, each with a log line naming `what`.
// "" is the empty list and logs nothing.
std::vector<int> Parse(std::string_view text, int min, int max, std::string_view what);
// "1;3" for {1, 3}; "" for none.
std::string Join(const std::vector<int>& values);

}  // namespace game::SaveString
