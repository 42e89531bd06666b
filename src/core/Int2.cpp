#include "core/Int2.h"

#include <climits>
#include <stdexcept>

namespace game {

std::string Int2::ToString() const { return "(" + std::to_string(x) + ", " + std::to_string(y) + ")"; }

Int2 Int2::operator/(int s) const {
    if (s == 0) throw std::domain_error("Int2 divided by zero");
    // INT_MIN / -1 overflows; negation with wrap-around gives the same answer as 32-bit hardware would.
    if (s == -1) return {Wrap(0u - Bits(x)), Wrap(0u - Bits(y))};
    return {x / s, y / s};
}

}  // namespace game
