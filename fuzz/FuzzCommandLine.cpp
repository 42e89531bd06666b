// The command line: the input is split into arguments at line breaks. Whatever is accepted is in range.
// Seeds: fuzz/seeds/commandline
#include <cmath>
#include <cstdlib>
#include <vector>

#include "Common.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Init();
    // The parser starts at index 1, so the first word only fills the place of the program name.
    std::vector<std::string> words{"brazier"};
    std::string word;
    for (char c : fuzz::Text(data, size)) {
        if (c == '\n') {
            // An empty line still counts as an argument: "--frames\n\n" gives the option an empty
            // value. Only an empty word at the very end is left out.
            words.push_back(word);
            word.clear();
        } else {
            word.push_back(c);
        }
    }
    if (!word.empty()) words.push_back(word);
    std::vector<const char*> argv;
    // Taken once the list of words is complete, since growing it could move the strings and leave
    // these pointers dangling.
    for (auto& w : words) argv.push_back(w.c_str());
    app::RunLimits limits;
    engine::LaunchOptions options;
    std::string error;
    app::ParseOutcome outcome = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), limits, options, error);
    if (outcome == app::ParseOutcome::Refused && error.empty()) std::abort();
    if (outcome == app::ParseOutcome::Run) {
        if (limits.frames < -1 || limits.frames > static_cast<long>(app::kMaxFrames)) std::abort();
        if (!std::isfinite(limits.seconds) || limits.seconds < -1 || limits.seconds > app::kMaxSeconds) std::abort();
    }
    return 0;
}
