/*
 * Registers the two test components with the engine from one source file.
 */
#include "engine/TestComponents.h"

namespace testutil {
BRAZIER_REGISTER_COMPONENT(Recorder)
BRAZIER_REGISTER_COMPONENT(Plain)
}
