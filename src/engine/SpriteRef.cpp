/*
 * Reads or writes a SpriteRef as its name, dropping the cached sprite when the name changes.
 */
#include "engine/Describe.h"
#include "engine/Sprite.h"

namespace engine {

void DescribeField(Describer& d, const char* name, SpriteRef& ref) {
    std::string n = ref.name();
    d.Value(name, n);
    if (d.reading() && n != ref.name()) ref.SetName(std::move(n));
}

}  // namespace engine
