// Input scripts (--script): parsed whole; a script that loads holds only waits the run can end.
// Seeds: fuzz/seeds/script
#include <cstdlib>

#include "Common.h"
#include "app/ScriptPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    app::ScriptPlayer player;
    std::string error;
    if (!player.Load(std::string(fuzz::Text(data, size)), error) && error.empty()) std::abort();
    return 0;
}
